#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# A program of the build as Windows' Explorer and loader read it: German
# version information with the project's version and the program's own
# description, and a manifest that names the supported Windows versions; a
# program with a window also the icon at every size and the DPI awareness Qt
# works with.
#   exe_resources.sh PROGRAM_EXE VERSION DESCRIPTION window|console
set -euo pipefail
exe=$1 version=$2 description=$3 kind=$4
name=$(basename "$exe")
fail() { echo "FAIL: $*" >&2; exit 1; }
resources=$(wrestool -l "$exe")
echo "$resources"
if [ "$kind" = window ]; then
    # Qt's window class takes the icon group IDI_ICON1.
    grep -q -- "--type=14 --name='IDI_ICON1' " <<<"$resources" || fail "no icon group IDI_ICON1"
    # icotool reads an icon from a file it can seek in.
    ico=$(mktemp --suffix=.ico)
    trap 'rm -f "$ico"' EXIT
    wrestool -x -t 14 -n IDI_ICON1 "$exe" >"$ico"
    icons=$(icotool -l "$ico")
    for size in 16 24 32 48 64 128 256; do
        grep -q -- "--width=$size --height=$size --bit-depth=32" <<<"$icons" || fail "the icon lacks $size x $size: $icons"
    done
fi

# The version resource is UTF-16: each key follows three 16-bit numbers, and
# its value comes after it, padded with zeros.
info=$(wrestool -x --raw -t 16 "$exe" | iconv -f UTF-16LE -t UTF-8 | tr '\0' '\n')
value() { LC_ALL=C.UTF-8 sed -n "/^...$1\$/{n;:a;/^\$/{n;ba};p;q}" <<<"$info"; }
[ "$(value ProductName)" = Zettlon ] || fail "ProductName: $(value ProductName)"
[ "$(value InternalName)" = "${name%.exe}" ] || fail "InternalName: $(value InternalName)"
[ "$(value ProductVersion)" = "$version" ] || fail "ProductVersion: $(value ProductVersion)"
[ "$(value FileVersion)" = "$version" ] || fail "FileVersion: $(value FileVersion)"
[ "$(value FileDescription)" = "$description" ] ||
    fail "FileDescription: $(value FileDescription)"
[ "$(value OriginalFilename)" = "$name" ] || fail "OriginalFilename: $(value OriginalFilename)"
grep -q '040704B0$' <<<"$info" || fail "the strings are not German (0407) Unicode (04B0)"
# The fixed part: file and product version as numbers, major.minor.patch.0.
IFS=. read -r major minor patch <<<"$version"
fixed=$(printf '%08x %08x' $(((major << 16) | minor)) $((patch << 16)))
wrestool -x --raw -t 16 "$exe" | od -An -tx4 -v | tr -s ' \n' ' ' | grep -q "feef04bd 00010000 $fixed $fixed " ||
    fail "the fixed file and product version are not $version.0"

manifest=$(wrestool -x --raw -t 24 -n 1 "$exe")
for os in e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
          4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
          8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    grep -q "<supportedOS Id=\"{$os}\"/>" <<<"$manifest" || fail "the manifest lacks supportedOS $os"
done
if [ "$kind" = window ]; then
    grep -q '>PerMonitorV2, PerMonitor</dpiAwareness>' <<<"$manifest" || fail "the manifest's dpiAwareness is not PerMonitorV2"
    grep -q '>true/pm</dpiAware>' <<<"$manifest" || fail "the manifest's dpiAware is not true/pm"
fi
grep -q '<requestedExecutionLevel level="asInvoker"' <<<"$manifest" || fail "the manifest asks for other rights"
grep -q "version=\"$version.0\"" <<<"$manifest" || fail "the manifest's assembly version is not $version.0"
echo "$name: German version information $version, manifest$([ "$kind" = console ] || echo ", icon at 16 to 256 pixels")"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package is the same, byte for byte, wherever and whenever it is
# built: the source as it lies (committed or not) is copied into a folder of
# another name and built there once more, in a build folder of another name,
# with the same options, and its package is compared with the given one.
#   deb_reproducible.sh SOURCE PACKAGE_FOLDER WORK [CMAKE_OPTION...]
set -euo pipefail
source=$(readlink -f "$1") packages=$(readlink -f "$2") work=$(readlink -m "$3")
shift 3
fail() { echo "FAIL: $*" >&2; exit 1; }
debs=("$packages"/zettlon_*.deb)
deb=${debs[0]}

rm -rf "$work"
copy="$work/anderswo/zettlon"
mkdir -p "$copy"
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
    # The files git knows and the new ones it does not ignore: what a clone
    # with these changes would hold.
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf -) | tar -C "$copy" -xf -
else
    tar -C "$source" --exclude=./build -cf - . | tar -C "$copy" -xf -
fi
# Later, so that every file of the copy is newer than the first build's.
sleep 1
again="$copy/bau-2"
cmake -S "$copy" -B "$again" -G Ninja -DZETTLON_TESTS=OFF "$@" >/dev/null
cmake --build "$again" -j "${JOBS:-$(nproc)}" >"$work/build.log" || { tail -n 30 "$work/build.log"; fail "the second build failed"; }
cpack --config "$again/CPackConfig.cmake" -B "$again/package" >/dev/null
seconds=("$again"/package/zettlon_*.deb)
second=${seconds[0]}
[ "$(basename "$second")" = "$(basename "$deb")" ] || fail "the second package is named $(basename "$second")"

if ! cmp -s "$deb" "$second"; then
    # Where they part: the members, then the files inside.
    for d in first second; do
        mkdir -p "$work/$d/data"
        (cd "$work/$d" && ar x "$([ $d = first ] && echo "$deb" || echo "$second")" &&
            tar -C data -xf data.tar.* && tar -tvf data.tar.* >listing)
    done
    diff "$work/first/listing" "$work/second/listing" || true
    diff -r "$work/first/data" "$work/second/data" || true
    fail "$(basename "$deb") differs when built in $again"
fi
echo "deb: $(basename "$deb") built in $source and in $again is the same, byte for byte ($(stat -c %s "$deb") bytes)"
rm -rf "$work"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Nothing is written outside the clone and the build, and nothing started is
# left running: tests of the build, run as from a plain shell (a home folder,
# no XDG folders, no temporary folder named, no session bus), and `tools/dev
# run`, whose window is closed as a person closes it. The system's temporary
# folders are watched as empty folders of their own (a mount namespace of the
# test's, with a network namespace for the X servers' abstract sockets); the
# home folder is one in the build, empty before.
#   nothing_outside.sh BUILD_DIR TEST_REGEX
set -euo pipefail
build=$(readlink -f "$1") tests=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
skip=77

if [ "${ZETTLON_IN_NAMESPACE:-}" != 1 ]; then
    # Needs root, or user namespaces, for a mount namespace of its own.
    unshare --mount --net --propagation private true 2>/dev/null ||
        { echo "SKIP: no mount namespace can be made here (needs root)"; exit $skip; }
    ZETTLON_IN_NAMESPACE=1 exec unshare --mount --net --propagation private "$0" "$@"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
work="$build/nothing-outside"
rm -rf "$work"
mkdir -p "$work/home"
# Each watched folder becomes an empty one; the clone, where it lies in one of
# them (a clone made with mktemp -d), is put back at its place.
watched=(/tmp /var/tmp /dev/shm)
for folder in "${watched[@]}"; do
    if [[ $root/ == "$folder"/* ]]; then
        mount --bind "$folder" /mnt
        mount -t tmpfs -o mode=1777 tmpfs "$folder"
        mkdir -p "$root"
        mount --bind "/mnt/${root#"$folder"/}" "$root"
        umount -l /mnt
    else
        mount -t tmpfs -o mode=1777 tmpfs "$folder"
    fi
done

# Every process started from here carries this mark, whatever it forks.
mark="ZETTLON_NOTHING_OUTSIDE=$$-$RANDOM"
left_running() {
    local p
    for p in /proc/[0-9]*; do
        [ "${p#/proc/}" = $$ ] && continue
        tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "$mark" && echo "${p#/proc/} $(tr '\0' ' ' <"$p/cmdline")"
    done
    true
}
plain=(env -i PATH="$PATH" HOME="$work/home" USER="$(id -un)" LOGNAME="$(id -un)" TERM=dumb "$mark")
[ -n "${JOBS:-}" ] && plain+=(JOBS="$JOBS")

# The tests, as the test command runs them (the package they check is there).
"${plain[@]}" ctest --test-dir "$build" -R "$tests" -FA '.*' --output-on-failure --timeout 600 \
    >"$work/ctest.log" 2>&1 || { cat "$work/ctest.log"; fail "the tests failed"; }
grep -q "tests passed" "$work/ctest.log" && ! grep -q "No tests were found" "$work/ctest.log" ||
    { cat "$work/ctest.log"; fail "no test ran"; }
echo "nothing outside: $(grep -c ' Passed ' "$work/ctest.log") tests of $tests ran"

# tools/dev run, on a desktop of the test's own, without a session bus.
. "$root/tests/e2e/x11.sh"
load_design "$build/ui/zettlon" || exit 1
trap 'stop_desktop' EXIT
start_desktop || fail "no X server with a window manager"
"${plain[@]}" DISPLAY="$DISPLAY" BUILD_DIR="$(dirname "$build")" LANGUAGE=de "$root/tools/dev" run \
    >"$work/run.log" 2>&1 &
app=$!
window=$(wait_main_window 120) || { cat "$work/run.log"; fail "tools/dev run showed no window"; }
xdotool windowactivate --sync "$window" key alt+F4 2>/dev/null || true
for _ in $(seq 40); do kill -0 "$app" 2>/dev/null || break; sleep 0.25; done
kill -0 "$app" 2>/dev/null && { kill "$app"; fail "tools/dev run did not end when its window was closed"; }
wait "$app" || { cat "$work/run.log"; fail "tools/dev run ended with status $?"; }
app=""
stop_desktop
echo "nothing outside: tools/dev run started the program and ended with its window"

# What is left: nothing in the temporary folders but the X servers' socket
# folder, which every X server of the system shares (and the clone, where it
# lies there); nothing in the home folder; no process.
for _ in $(seq 20); do [ -z "$(left_running)" ] && break; sleep 0.25; done
[ -z "$(left_running)" ] || fail "left running: $(left_running)"
found=""
while IFS= read -r path; do
    [ "$path" = /tmp/.X11-unix ] && continue
    # The clone and the folders it lies in.
    [[ $path == "$root" || $path == "$root"/* || $root/ == "$path"/* ]] && continue
    found+="$path "
done < <(find "${watched[@]}" -mindepth 1 2>/dev/null)
[ -z "$found" ] || fail "written outside the build: $found"
[ -z "$(find "$work/home" -mindepth 1)" ] || fail "written into the home folder: $(find "$work/home" -mindepth 1)"
echo "nothing outside: no file in ${watched[*]} or the home folder, no process left running"
rm -rf "$work"

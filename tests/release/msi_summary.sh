#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer's summary information as Windows Installer reads it (under
# wine): German umlauts as they are meant, the product and its version, and
# the template naming the platform and the German language (1031).
#   msi_summary.sh MSI_SUMMARY_EXE MSI VERSION
set -euo pipefail
reader=$1 msi=$(readlink -f "$2") version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
windows_path() { local p="Z:$1"; echo "${p//\//\\}"; }
summary=$("$(dirname "$0")/../../tools/wine-run" "$reader" "$(windows_path "$msi")" | tr -d '\r') ||
    fail "Windows Installer cannot read the summary information: $summary"
echo "$summary"
expect() { # name, value
    grep -qxF "$1=$2" <<<"$summary" || fail "$1 is not \"$2\": $(grep "^$1=" <<<"$summary" || echo none)"
}
expect Comments "Papierfragebögen als Textdateien erfassen"
expect Subject "Zettlon $version"
expect Author "Zettlon contributors"
expect Template "x64;1031"
expect Codepage 1252
echo "msi: the summary information reads right through Windows Installer"

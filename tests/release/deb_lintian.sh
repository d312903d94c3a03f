#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's checks of the package: lintian finds no error and no warning. The
# tags of lower rank and those the package overrides (with the reason it
# gives) are shown too.
#   deb_lintian.sh PACKAGE_FOLDER
set -euo pipefail
deb=$(ls "$1"/zettlon_*.deb | head -n 1)
# lintian leaves files of its own in the temporary folder: it gets one that
# goes with it.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-lintian-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
TMPDIR=$scratch lintian --fail-on error,warning --display-info --pedantic --show-overrides --no-tag-display-limit "$deb"
echo "lintian: no error and no warning in $(basename "$deb")"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 rodheat developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/sheet-1366x768.png, docs/sheet-1280x1024.png and
# docs/sheet-1920x1080-2x.png, the README's pictures of the measurement
# sheet: the widget test of the sheet draws the backdrop with the main window
# after a lesson of five runs (20 to 100 cm) and a sixth paused half-way,
# under a Czech locale, on a 1366 × 768 screen (the sheet beside the window),
# on a 1280 × 1024 one (below it) and on a 1920 × 1080 projector at twice the
# size (the sheet shown over the window).
#
#   bash docs/make-sheet-screenshots.sh BUILD_DIR
# BUILD_DIR holds the built ui_sheet_test and heat-trace.
set -euo pipefail
build=$(realpath "${1:?the build folder}")
out=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
locales=$(mktemp -d)
trap 'rm -rf "$locales"' EXIT
# These machines have only the C locale: build the Czech one privately.
localedef -i cs_CZ -f UTF-8 "$locales/cs_CZ.UTF-8" >/dev/null 2>&1 || true
[ -e "$locales/cs_CZ.UTF-8/LC_NUMERIC" ] || { echo "could not build the cs_CZ.UTF-8 locale" >&2; exit 1; }

for scale in 1 2; do
    env -u LC_ALL -u LC_NUMERIC LANG=cs_CZ.UTF-8 LOCPATH="$locales" RODHEAT_CS_LOCALE=cs_CZ.UTF-8 \
        QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$scale HEAT_TRACE="$build/heat-trace" \
        RODHEAT_SHEET_PICTURES="$out" \
        "$build/tests/ui/ui_sheet_test" --gtest_filter=SheetOnBackdrop.LessonPicture >/dev/null
done
echo "$out/sheet-1366x768.png"
echo "$out/sheet-1280x1024.png"
echo "$out/sheet-1920x1080-2x.png"

#!/bin/bash
# SPDX-FileCopyrightText: 2026 rodheat developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates rodheat's pictures in this folder (resources/pictures/) from
# draw-pictures.cpp. Works from any current directory.
#
# Needs (Debian 12): g++, pkgconf, qt6-base-dev, libjpeg-dev
# (libjpeg62-turbo-dev), fonts-liberation.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
font_dir=/usr/share/fonts/truetype/liberation

missing=()
command -v g++ >/dev/null 2>&1 || missing+=("g++")
if ! command -v pkg-config >/dev/null 2>&1; then
    missing+=("pkgconf")
elif ! pkg-config --exists Qt6Gui; then
    missing+=("qt6-base-dev")
fi
[[ -f /usr/include/jpeglib.h ]] || missing+=("libjpeg-dev")
for f in LiberationSans-Regular.ttf LiberationSans-Bold.ttf; do
    if [[ ! -f "$font_dir/$f" ]]; then
        missing+=("fonts-liberation")
        break
    fi
done
if (( ${#missing[@]} )); then
    echo "make-pictures.sh: missing Debian packages: ${missing[*]}" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
fi

build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT

# shellcheck disable=SC2046  # pkg-config output is meant to be split
g++ -std=c++17 -O1 -Wall -Wextra -fPIC \
    -o "$build/draw-pictures" "$here/draw-pictures.cpp" \
    $(pkg-config --cflags --libs Qt6Gui) -ljpeg

QT_QPA_PLATFORM=offscreen "$build/draw-pictures" "$here" "$font_dir"
echo "pictures written to $here"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 rodheat developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot-finished.png, the picture of a finished run that the
# AppStream data shows beside docs/screenshot.png: the program on a private
# Xvfb under a Czech locale, the lower rod set to 100 cm and the speed to
# ten-fold with the keyboard, Start pressed, and the window with 20 pixels of
# the black backdrop around it captured once both rods are hot.
# Needs xvfb, xdotool and imagemagick (import).
#
#   bash docs/make-screenshot.sh BUILD_DIR/rodheat
set -euo pipefail
program=$(realpath "${1:?the built rodheat}")
out=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/screenshot-finished.png

display=150
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

env -u LC_ALL -u LC_NUMERIC LANG=cs_CZ.UTF-8 PULSE_SERVER=none "$program" >/dev/null 2>&1 &
program_pid=$!
sleep 2
# Start has the focus: Tab past the disabled Pauza to Reset, the length
# slider (End: 100 cm) and the speed slider (End: ten-fold); back to Start.
xdotool key Tab Tab End Tab End shift+Tab shift+Tab shift+Tab space
# A 100 cm rod takes 20 s at normal speed, 2 s at ten-fold.
sleep 4
# On this screen the measurement sheet is shown below the window, its top
# inside the picture's black border: M puts it away for the window alone.
xdotool key m
sleep 0.5
# The 816×450 window is centred on the 1280×1024 screen.
import -window root -crop 856x490+212+267 +repage "$out"
echo "$out"

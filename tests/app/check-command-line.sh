#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 rodheat developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program with the options it answers itself, with neither
# DISPLAY nor WAYLAND_DISPLAY set, and a 10 s limit: a window opened or a
# display looked for would end the run with status 1 or hang it.
#
#   check-command-line.sh PROGRAM VERSION
set -uo pipefail
program=${1:?the program}
version=${2:?the project version}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/rodheat-cli.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# run NAME LOCALE ARGUMENTS...: the program's status, standard output and
# error in $scratch/NAME.{status,out,err}.  LOCALE is one assignment
# (LANG=..., LC_ALL=... or LC_MESSAGES=...), or empty for none: the other
# locale variables are unset.
run() {
    local name=$1; shift
    local locale=$1; shift
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES -u LANG -u QT_QPA_PLATFORM \
        ${locale:+"$locale"} timeout 10 "$program" "$@" \
        >"$scratch/$name.out" 2>"$scratch/$name.err" </dev/null || status=$?
    echo "$status" >"$scratch/$name.status"
}

# name | environment | arguments | status | stdout pattern (grep -E) | stderr: empty or a line pattern
cases=(
    "version|LANG=cs_CZ.UTF-8|--version|0|^rodheat ${version//./\\.}\$|"
    "version-short|LANG=C|-V|0|^rodheat ${version//./\\.}\$|"
    "help-czech|LANG=cs_CZ.UTF-8|--help|0|^Použití: rodheat|"
    "help-czech-unset||--help|0|^Použití: rodheat|"
    "help-english|LANG=en_GB.UTF-8|--help|0|^Usage: rodheat|"
    "help-english-lc-all|LC_ALL=en_US.UTF-8|-h|0|^Usage: rodheat|"
    "help-english-c|LANG=C.UTF-8|--help|0|^Usage: rodheat|"
    "help-czech-lc-messages|LC_MESSAGES=cs_CZ.UTF-8|--help|0|^Použití: rodheat|"
    "help-after-qt-option|LANG=cs_CZ.UTF-8|-platform offscreen --help|0|^Použití: rodheat|"
    "unknown-option|LANG=en_GB.UTF-8|--frobnicate|2||^rodheat: unknown option '--frobnicate' \\(see rodheat --help\\)\$"
    "unknown-option-czech|LANG=cs_CZ.UTF-8|-x|2||^rodheat: neznámá volba „-x“ \\(viz rodheat --help\\)\$"
    "argument|LANG=en_GB.UTF-8|file.txt|2||^rodheat: unexpected argument 'file.txt'"
    "option-before-help|LANG=en_GB.UTF-8|--frobnicate --help|2||^rodheat: unknown option"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name environment arguments want_status want_out want_err <<<"$row"
    read -ra args <<<"$arguments"
    run "$name" "$environment" "${args[@]}"
    got_status=$(cat "$scratch/$name.status")
    [ "$got_status" = "$want_status" ] || fail "$name: status $got_status, not $want_status ($(head -c 300 "$scratch/$name.err"))"
    if [ -n "$want_out" ]; then
        grep -Eq "$want_out" "$scratch/$name.out" || fail "$name: the output does not match '$want_out': $(head -n 3 "$scratch/$name.out")"
    else
        [ ! -s "$scratch/$name.out" ] || fail "$name: printed to standard output: $(head -n 3 "$scratch/$name.out")"
    fi
    if [ -n "$want_err" ]; then
        [ "$(wc -l <"$scratch/$name.err")" = 1 ] || fail "$name: the error is not one line: $(cat "$scratch/$name.err")"
        grep -Eq "$want_err" "$scratch/$name.err" || fail "$name: the error does not match '$want_err': $(cat "$scratch/$name.err")"
    else
        [ ! -s "$scratch/$name.err" ] || fail "$name: wrote to standard error: $(cat "$scratch/$name.err")"
    fi
done

# The usage names the keys, the environment and every exit status, in both
# languages.
for name in help-czech help-english; do
    for word in Tab Enter Home End LC_ALL LC_NUMERIC LANG QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
        QT_QPA_PLATFORM DISPLAY PULSE_SERVER --help --version; do
        grep -qF -- "$word" "$scratch/$name.out" || fail "$name: the usage does not mention $word"
    done
    for status in 0 1 2; do
        grep -Eq "^  $status  " "$scratch/$name.out" || fail "$name: the usage does not explain exit status $status"
    done
done
cmp -s "$scratch/help-czech.out" "$scratch/help-english.out" && fail "the Czech and English usage are the same text"

# Without a display and without an option the program still fails as
# before: one line and status 1, so the checks above did not pass only
# because nothing can start here.
run no-display LANG=C
[ "$(cat "$scratch/no-display.status")" = 1 ] || fail "with no display the program ended with $(cat "$scratch/no-display.status"), not 1"

if [ "$failures" -gt 0 ]; then
    echo "command line: $failures problem(s)" >&2
    exit 1
fi
echo "command line: all checks passed"

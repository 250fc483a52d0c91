#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 rodheat developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that make a Debian root with debootstrap: which
# mirror this machine's own apt sources use.

# The URI of the first Debian archive that this machine's apt sources take
# SUITE from, in the one-line or the deb822 format.
apt_mirror() {
    local suite=$1 file
    local files=()
    [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
    for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && files+=("$file")
    done
    [ ${#files[@]} -gt 0 ] || return 1
    awk -v suite="$suite" '
        function suite_listed(list,   n, i, s) {
            n = split(list, s, /[ \t]+/)
            for (i = 1; i <= n; i++) if (s[i] == suite) return 1
            return 0
        }
        function flush() {
            if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled !~ /^(no|false)$/ && suite_listed(suites) && uris != "") {
                split(uris, u, /[ \t]+/); print u[1]; found = 1; exit
            }
            types = suites = uris = enabled = ""
        }
        FNR == 1 { flush() }
        FILENAME ~ /\.sources$/ {
            if ($0 ~ /^[ \t]*$/) { flush(); next }
            if ($0 ~ /^#/) next
            key = tolower($1); value = $0; sub(/^[^:]*:[ \t]*/, "", value)
            if (key == "types:") types = value
            else if (key == "uris:") uris = value
            else if (key == "suites:") suites = value
            else if (key == "enabled:") enabled = tolower(value)
            next
        }
        $1 == "deb" {
            i = 2
            if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
            if ($(i + 1) == suite) { print $i; found = 1; exit }
        }
        END { if (!found) flush(); if (!found) exit 1 }
    ' "${files[@]}"
}

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 rodheat developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Records the spoken Czech commentary (resources/commentary.wav) from the text
# in resources/commentary/komentar.txt with Festival's Czech diphone voice
# "dita" (made from a real speaker's recordings; see VOICE beside this file),
# then shapes it with sox.
#
# Output: RIFF WAVE, PCM, mono, 44100 Hz, 16-bit, plain 44-byte header; the
# first word from the file's first millisecond, the peak normalised to
# -1 dBFS, pauses of fixed length between phrases and sentences.  Running it
# twice gives the same file, byte for byte.
#
# Debian: apt-get install festival festival-czech festvox-czech-dita sox
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
text="$here/komentar.txt"
out="$root/resources/commentary.wav"

# The pauses the voice leaves out: Festival's Czech voice hardly pauses at
# a comma, so each phrase is spoken on its own and the pauses put in here.
comma_pause=0.30   # seconds, after a comma
sentence_pause=0.60  # seconds, after a full stop

missing=0
for tool in festival sox iconv perl; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "make-recording.sh: required tool '$tool' not found" >&2
        missing=1
    fi
done
[[ -d /usr/share/festival/voices/czech/czech_dita ]] || {
    echo "make-recording.sh: Festival's Czech voice is missing (apt-get install festival-czech festvox-czech-dita)" >&2
    missing=1
}
[[ $missing -eq 0 ]] || exit 1
[[ -r "$text" ]] || { echo "make-recording.sh: cannot read $text" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# 1. The phrases, one a line, each with the pause that follows it.  The
#    text is split after every comma and full stop.
perl -CSD -ne '
    s/\s+/ /g;
    while (/\G\s*([^,.]+[,.])/g) { print "$1\n" }
' "$text" >"$tmp/phrases.txt"

# 2. Festival speaks every phrase into a file of its own.  It reads Czech
#    in ISO-8859-2 only (UTF-8 comes out as a long stream of nonsense); its
#    Czech voice's default loudness (x1.8) clips, and its random variation
#    of the voice would make every run differ.
{
    echo '(set! czech-randomize nil)'
    echo '(set! czech-volume-scale 1.0)'
    echo '(voice_czech_dita)'
    echo '(set! czech-volume-scale* 1.0)'
    n=0
    while IFS= read -r phrase; do
        n=$((n + 1))
        printf '(utt.save.wave (utt.synth (Utterance Text "%s")) "%s/phrase-%03d.wav" (quote riff))\n' \
            "$phrase" "$tmp" "$n"
    done <"$tmp/phrases.txt"
} | iconv -f UTF-8 -t ISO-8859-2 >"$tmp/speak.scm"
festival -b "$tmp/speak.scm"

# 3. Each phrase at 44.1 kHz without the synthesiser's silence around it,
#    followed by its pause; -R keeps sox's choices the same on every run.
n=0
parts=()
while IFS= read -r phrase; do
    n=$((n + 1))
    pause=$comma_pause
    [[ "$phrase" == *. ]] && pause=$sentence_pause
    part="$tmp/part-$(printf %03d "$n").wav"
    sox -R -D "$tmp/phrase-$(printf %03d "$n").wav" -e signed-integer -b 16 -c 1 -r 44100 "$part" \
        rate -v 44100 \
        silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse \
        pad 0 "$pause"
    parts+=("$part")
done <"$tmp/phrases.txt"

# 4. All in one, the peak at -1 dBFS, the very first and last milliseconds
#    faded so that the play starts without a click; the last sentence's
#    pause ends it.  --comment ""
#    keeps sox from adding a chunk to the header.
sox -R -D "${parts[@]}" "$tmp/joined.wav"
sox -R -D "$tmp/joined.wav" --comment "" \
    -t wav -e signed-integer -b 16 -c 1 -r 44100 "$tmp/out.wav" \
    norm -1 \
    fade t 0.002 -0 0.02

# 5. The header must be the plain 44-byte PCM one the program reads.
header_ok="$(od -An -c -j 12 -N 4 "$tmp/out.wav" | tr -d ' ')"
data_tag="$(od -An -c -j 36 -N 4 "$tmp/out.wav" | tr -d ' ')"
if [[ "$header_ok" != "fmt" || "$data_tag" != "data" ]]; then
    echo "make-recording.sh: unexpected WAV layout (fmt at 12 / data at 36 expected)" >&2
    exit 1
fi

mkdir -p "$(dirname "$out")"
mv "$tmp/out.wav" "$out"
echo "wrote $out"
if command -v soxi >/dev/null 2>&1; then
    soxi "$out"
fi

#!/usr/bin/env bash
# Records the spoken Czech commentary (resources/commentary.wav) from the text
# in resources/commentary/komentar.txt using espeak-ng's Czech voice and sox.
#
# Output: RIFF WAVE, PCM, mono, 44100 Hz, 16-bit, plain 44-byte header,
# peak normalised to -1 dBFS, 0.2 s of silence at both ends.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
text="$here/komentar.txt"
out="$root/resources/commentary.wav"

voice="cs"
speed=150      # words per minute; calm classroom pace
pitch=45       # espeak-ng default is 50; a little lower sounds calmer

missing=0
for tool in espeak-ng sox; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "make-recording.sh: required tool '$tool' not found (Debian: apt-get install $tool)" >&2
        missing=1
    fi
done
[[ $missing -eq 0 ]] || exit 1

if [[ ! -r "$text" ]]; then
    echo "make-recording.sh: cannot read $text" >&2
    exit 1
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# 1. Speech synthesis (espeak-ng writes 22050 Hz mono 16-bit WAV).
espeak-ng -v "$voice" -s "$speed" -p "$pitch" -f "$text" -w "$tmp/raw.wav"

# 2. Resample to 44.1 kHz and cut the synthesiser's own leading/trailing
#    silence; then normalise the peak to -1 dBFS, soften the edges and pad
#    0.2 s of silence on both sides (the fade needs a known length, hence two
#    passes). -R makes dithering repeatable, so reruns give the same file.
#    --comment "" keeps sox from adding any extra chunk to the header.
sox -R "$tmp/raw.wav" \
    -t wav -e signed-integer -b 16 -c 1 -r 44100 "$tmp/trimmed.wav" \
    rate -v 44100 \
    silence 1 0.02 0.1% reverse silence 1 0.02 0.1% reverse
sox -R "$tmp/trimmed.wav" \
    --comment "" \
    -t wav -e signed-integer -b 16 -c 1 -r 44100 "$tmp/out.wav" \
    norm -1 \
    fade t 0.02 -0 0.05 \
    pad 0.2 0.2

# 3. Check the header is the plain 44-byte PCM one before replacing the file.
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

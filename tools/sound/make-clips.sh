#!/usr/bin/env bash
# Makes every voice clip of the game under assets/sound from the tables below, with espeak-ng
# for the voices and sox for the rest. The same tools give the same bytes on every run, so a
# changed clip in a diff is a changed line here.
#
# The game measures a clip by its file size, 44100 bytes to the second, so every clip is a
# plain 44-byte-header WAV of 22050 Hz, 16-bit, mono; this script checks that of each one.
#
# Every clip is brought to one loudness, as tools/sound/loudness.sh measures it, so that no
# pilot shouts over another and a cry is no louder than a call for backup.
#
# Usage: tools/sound/make-clips.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=$root/assets/sound
loudness=$root/tools/sound/loudness.sh

for tool in espeak-ng sox soxi ffmpeg; do
    if ! command -v "$tool" >/dev/null; then
        echo "make-clips: $tool is missing; install the tools with:" >&2
        echo "    apt-get install -y espeak-ng sox ffmpeg" >&2
        exit 1
    fi
done

# Who speaks, and how: espeak-ng voice, pitch and speed. The two pilots fly the Kestrel and the
# Sunhawk; base answers slower and lower, the commander slower still; enemy pilots are shrill
# when they beg.
declare -A VOICE=(
    [kestrel]="-v en-us+m3 -p 45 -s 180"
    [sunhawk]="-v en-us+f2 -p 60 -s 185"
    [base]="-v en-gb-x-rp+m1 -p 30 -s 170"
    [commander]="-v en-gb+m7 -p 25 -s 165"
    [enemy]="-v en-gb-scotland+m4 -p 80 -s 185"
)

# Every clip, its speaker, treatment and words: assets/sound/clips.txt, which the game also reads
# for the radio's subtitles.
CLIPS=$(grep -v '^#' "$out/clips.txt")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# sox, repeatable (fixed noise seed, no dither), writing the game's one wave format with no
# comment chunk: args are the inputs, then the output, then the effects.
soxr() { sox -R -D "$@"; }
FORMAT=(--comment "" -t wav -e signed-integer -b 16 -c 1 -r 22050)
# A treated line before its level is set: floating point, so the gain that follows rounds once.
TREATED=(-t wav -e floating-point -b 32 -c 1 -r 22050)

# Cut the silence that espeak-ng leaves around a phrase, keeping a short breath on each side.
TRIM=(silence 1 0.01 0.1% reverse silence 1 0.01 0.1% reverse pad 0.04 0.08)

# A death cry: the pitch falls away, the voice shakes, the end fades.
CRY=(bend "0.15,-500,0.5" tremolo 7 30 fade t 0 0 0.3)

# A cockpit radio: telephone band, some grit, and a compressor that keeps quiet words and the
# static up front.
RADIO=(highpass 300 lowpass 3000 overdrive 6 gain -6 compand "0.005,0.2" "6:-70,-70,-30,-15,0,-3" -3 -90 0.005)

# Every clip is brought to this loudness, in LUFS, with its peaks at the ceiling (dBFS) or under
# it. The target is about as loud as the quieter lines were, so that even the lines with the
# sharpest peaks for their loudness (base's low voice, the first cry) reach it with room to
# spare. A line that could not is given only the gain that puts its highest peak at the ceiling
# and stays that much quieter; the last check of this script fails if that leaves it out of step.
TARGET_LUFS=-20
CEILING_DBFS=-1

# The radio: static under the voice, with a louder burst as the key goes down and up.
static() { # seconds file
    soxr -n -r 22050 -c 1 -b 16 "$tmp/key.wav" synth 0.07 whitenoise vol 0.15
    soxr -n -r 22050 -c 1 -b 16 "$tmp/hiss.wav" synth "$1" whitenoise vol 0.02
    soxr "$tmp/key.wav" "$tmp/hiss.wav" "$tmp/key.wav" "$2"
}

make_clip() { # file speaker style text
    local file=$1 speaker=$2 style=$3 text=$4 target=$out/$1
    mkdir -p "$(dirname "$target")"
    local drawl=""
    [[ $style == cry ]] && drawl="-s 80" # a cry is drawn out, whoever gives it
    # shellcheck disable=SC2086 # a voice is several espeak-ng options
    espeak-ng ${VOICE[$speaker]} $drawl -w "$tmp/voice.wav" "$text"
    soxr "$tmp/voice.wav" "$tmp/said.wav" "${TRIM[@]}"
    local treated=$tmp/treated.wav
    case $style in
    clean)
        soxr "$tmp/said.wav" "${TREATED[@]}" "$treated"
        ;;
    cry)
        soxr "$tmp/said.wav" "${TREATED[@]}" "$treated" "${CRY[@]}"
        ;;
    radio)
        soxr "$tmp/said.wav" "$tmp/padded.wav" pad 0.07 0.07
        static "$(soxi -D "$tmp/said.wav")" "$tmp/static.wav"
        soxr -m -v 0.8 "$tmp/padded.wav" -v 1 "$tmp/static.wav" "${TREATED[@]}" "$treated" \
            "${RADIO[@]}"
        ;;
    *)
        echo "make-clips: $file: unknown treatment $style" >&2
        exit 1
        ;;
    esac
    level "$treated" "$target" "$file"
    check "$file"
}

# Sets a treated line to the target loudness with one gain, from its measured loudness, rounded
# to a tenth of a dB as the measure is; a line whose peaks would pass the ceiling at that gain
# gets the gain that puts them there instead. Nothing is limited or compressed here, so the
# line sounds as its treatment made it, only louder or softer.
level() { # treated-file target-file name
    local lufs peak gain short
    read -r lufs peak < <("$loudness" "$1" | awk 'NR == 1 { print $(NF - 3), $(NF - 1) }')
    # -70 LUFS is the measure's floor: nothing in the line was loud enough to count.
    if awk -v l="$lufs" 'BEGIN { exit !(l <= -70) }'; then
        echo "make-clips: $3: silent, nothing to bring to the target loudness" >&2
        exit 1
    fi
    read -r gain short < <(awk -v t="$TARGET_LUFS" -v l="$lufs" -v c="$CEILING_DBFS" -v p="$peak" \
        'BEGIN { g = t - l; if (p + g > c) g = c - p; printf "%.1f %.1f\n", g, t - l - g }')
    if [[ $short != 0.0 && $short != -0.0 ]]; then
        echo "make-clips: $3: $short dB under the target loudness, its peaks at the ceiling" >&2
    fi
    soxr "$1" "${FORMAT[@]}" "$2" gain "$gain"
}

# The game counts 44100 bytes of file to the second and plays what it finds, so the format and
# a bare 44-byte header are checked here rather than trusted.
check() { # file
    local file=$1 target=$out/$1 limit=3
    [[ $file == calls/* ]] && limit=12
    local rate channels bits samples size seconds rms peak
    rate=$(soxi -r "$target") channels=$(soxi -c "$target") bits=$(soxi -b "$target")
    samples=$(soxi -s "$target") size=$(stat -c %s "$target") seconds=$(soxi -D "$target")
    rms=$(sox "$target" -n stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }')
    peak=$(sox "$target" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }')
    if [[ $rate != 22050 || $channels != 1 || $bits != 16 ]]; then
        echo "make-clips: $file: $rate Hz, $channels channels, $bits bits" >&2
        exit 1
    fi
    if ((size - 44 != samples * 2)); then
        echo "make-clips: $file: header is not 44 bytes ($size bytes for $samples samples)" >&2
        exit 1
    fi
    if ! awk -v s="$seconds" -v l="$limit" 'BEGIN { exit !(s < l) }'; then
        echo "make-clips: $file: $seconds s is longer than $limit s" >&2
        exit 1
    fi
    if ! awk -v r="$rms" 'BEGIN { exit !(r > 0.02) }'; then
        echo "make-clips: $file: nearly silent (RMS amplitude $rms)" >&2
        exit 1
    fi
    # The gain is set from a peak and a loudness each rounded to a tenth of a dB.
    if ! awk -v p="$peak" -v c="$CEILING_DBFS" 'BEGIN { exit !(p <= c + 0.1) }'; then
        echo "make-clips: $file: peaks at $peak dBFS, above the $CEILING_DBFS dBFS ceiling" >&2
        exit 1
    fi
    printf '%-32s %6.2f s  RMS %s\n' "$file" "$seconds" "$rms"
}

while read -r file speaker style text; do
    [[ -z $file || $file == \#* ]] && continue
    make_clip "$file" "$speaker" "$style" "$text"
done <<<"$CLIPS"

# The clips as the game will play them, loudest to quietest within 1.5 dB of each other.
if ! "$loudness" --spread 1.5; then
    echo "make-clips: lines held under the target by their peaks; lower TARGET_LUFS" >&2
    exit 1
fi

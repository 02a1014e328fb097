#!/usr/bin/env bash
# Makes every voice clip of the game under assets/sound from the tables below, with espeak-ng
# for the voices and sox for the rest. The same tools give the same bytes on every run, so a
# changed clip in a diff is a changed line here.
#
# The game measures a clip by its file size, 44100 bytes to the second, so every clip is a
# plain 44-byte-header WAV of 22050 Hz, 16-bit, mono; this script checks that of each one.
#
# Usage: tools/sound/make-clips.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=$root/assets/sound

for tool in espeak-ng sox soxi; do
    if ! command -v "$tool" >/dev/null; then
        echo "make-clips: $tool is missing; install the tools with:" >&2
        echo "    apt-get install -y espeak-ng sox" >&2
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

# Every clip: file under assets/sound, speaker, treatment, what is said.
#   clean  the voice as it is: remarks and chatter
#   cry    a death cry, its pitch falling away
#   radio  over the radio: narrow band, a little grit, static and the key clicks
# Longest allowed: 3 s for every clip; the commander's call plays over the 16 s interlude
# before level 2 and may take 12 s.
CLIPS=$(cat <<'TABLE'
argh1.wav                      kestrel    cry    Aaaaaaargh!
argh2.wav                      sunhawk    cry    Noooooooo!
argh3.wav                      kestrel    cry    Uuuurrgh!

everseenlevel2.wav             sunhawk    clean  Ever seen level two?
gotthem.wav                    kestrel    clean  Got them!
shootthem.wav                  sunhawk    clean  Shoot them!
die.wav                        kestrel    clean  Die!
saveus.wav                     enemy      clean  Save us!
youarealldeadmeat.wav          sunhawk    clean  You are all dead meat!
doyoulikethelensflare.wav      kestrel    clean  Do you like the lens flare?
ihaveawifeandchildren.wav      enemy      clean  I have a wife and children!

conversation/1-1.wav           kestrel    radio  Base, this is Kestrel. Do you read?
conversation/1-2.wav           sunhawk    radio  Base, Sunhawk here. Contact ahead!
conversation/1-3.wav           kestrel    radio  Mayday, mayday! Base, come in!
conversation/1-4.wav           sunhawk    radio  Base, we have bogeys on radar.
conversation/2-1.wav           base       radio  Loud and clear, Kestrel. Go ahead.
conversation/2-2.wav           base       radio  Base here. Go ahead.
conversation/2-3.wav           base       radio  Copy, Sunhawk. How many?
conversation/2-4.wav           base       radio  Say again? You are breaking up.
conversation/2-5.wav           base       radio  Stay calm. We see you on radar.
conversation/3-1.wav           kestrel    radio  Roger. What are our orders?
conversation/3-2.wav           sunhawk    radio  I count twenty of them. Maybe more.
conversation/3-3.wav           kestrel    radio  My shields are down! Request backup!
conversation/3-4.wav           sunhawk    radio  They are closing fast. Weapons hot.
conversation/3-5.wav           kestrel    radio  Is that the mothership?
conversation/4-1.wav           base       radio  Hold your position. Help is on the way.
conversation/4-2.wav           base       radio  Engage at will. Good hunting.
conversation/4-3.wav           base       radio  Copy that. Sending two more wings.
conversation/4-4.wav           base       radio  Affirmative. Aim for its core!
conversation/4-5.wav           base       radio  Fall back to the carrier. Now!
conversation/4-6.wav           base       radio  Base out.
conversation/5-1.wav           kestrel    radio  Wilco. Kestrel out.
conversation/5-2.wav           sunhawk    radio  Roger. Sunhawk out.
conversation/5-3.wav           kestrel    radio  Here they come! Break left!
conversation/5-4.wav           sunhawk    radio  Thanks, base. We owe you one.
conversation/5-5.wav           kestrel    radio  Base? Base, come in!

calls/1.wav                    commander  radio  Good work, pilots. Level one is clear. In level two, tougher fighters join them, but they still hold their fire. Ten kills earn you the triple shot. Good luck.
TABLE
)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# sox, repeatable (fixed noise seed, no dither), writing the game's one wave format with no
# comment chunk: args are the inputs, then the output, then the effects.
soxr() { sox -R -D "$@"; }
FORMAT=(--comment "" -t wav -e signed-integer -b 16 -c 1 -r 22050)

# Cut the silence that espeak-ng leaves around a phrase, keeping a short breath on each side.
TRIM=(silence 1 0.01 0.1% reverse silence 1 0.01 0.1% reverse pad 0.04 0.08)

# A death cry: the pitch falls away, the voice shakes, the end fades.
CRY=(bend "0.15,-500,0.5" tremolo 7 30 fade t 0 0 0.3)

# A cockpit radio: telephone band, some grit, and a compressor that keeps quiet words and the
# static up front.
RADIO=(highpass 300 lowpass 3000 overdrive 6 gain -6 compand "0.005,0.2" "6:-70,-70,-30,-15,0,-3" -3 -90 0.005)

# Every clip ends 3 dB under full scale, so that no line is much louder than another.
LEVEL=(gain -n -3)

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
    case $style in
    clean)
        soxr "$tmp/said.wav" "${FORMAT[@]}" "$target" "${LEVEL[@]}"
        ;;
    cry)
        soxr "$tmp/said.wav" "${FORMAT[@]}" "$target" "${CRY[@]}" "${LEVEL[@]}"
        ;;
    radio)
        soxr "$tmp/said.wav" "$tmp/padded.wav" pad 0.07 0.07
        static "$(soxi -D "$tmp/said.wav")" "$tmp/static.wav"
        soxr -m -v 0.8 "$tmp/padded.wav" -v 1 "$tmp/static.wav" "${FORMAT[@]}" "$target" \
            "${RADIO[@]}" "${LEVEL[@]}"
        ;;
    *)
        echo "make-clips: $file: unknown treatment $style" >&2
        exit 1
        ;;
    esac
    check "$file"
}

# The game counts 44100 bytes of file to the second and plays what it finds, so the format and
# a bare 44-byte header are checked here rather than trusted.
check() { # file
    local file=$1 target=$out/$1 limit=3
    [[ $file == calls/* ]] && limit=12
    local rate channels bits samples size seconds rms
    rate=$(soxi -r "$target") channels=$(soxi -c "$target") bits=$(soxi -b "$target")
    samples=$(soxi -s "$target") size=$(stat -c %s "$target") seconds=$(soxi -D "$target")
    rms=$(sox "$target" -n stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }')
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
    printf '%-32s %6.2f s  RMS %s\n' "$file" "$seconds" "$rms"
}

while read -r file speaker style text; do
    [[ -z $file || $file == \#* ]] && continue
    make_clip "$file" "$speaker" "$style" "$text"
done <<<"$CLIPS"

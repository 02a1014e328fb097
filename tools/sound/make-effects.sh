#!/usr/bin/env bash
# Makes the battle's sound effects under assets/sound/effects, synthesised with sox from the
# recipes below: no recording goes in, and the same tools give the same bytes on every run (fixed
# noise seed, no dither, no comment), so a changed effect in a diff is a changed line here.
#
# Each effect is the game's one wave format, as the voice clips are: a plain 44-byte-header WAV
# of 22050 Hz, 16-bit, mono. Each is brought to one loudness, as tools/sound/loudness.sh measures
# it, a fixed step under the voices (-20 LUFS, tools/sound/make-clips.sh), so the radio stays
# clear over the battle and no effect stands out from another.
#
# Usage: tools/sound/make-effects.sh [--check]
#   Makes every effect, checks each (format, header, length, peak) and all together (their
#   spread, their step under the voices), and prints each one's length, loudness and peak.
#   With --check, makes them in a scratch folder instead, runs the same checks, and fails if any
#   committed effect differs from what the script makes, or if the folder holds one it does not.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
committed=$root/assets/sound/effects
loudness=$root/tools/sound/loudness.sh

checking=false
case ${1-} in
"") ;;
--check) checking=true ;;
*)
    echo "usage: tools/sound/make-effects.sh [--check]" >&2
    exit 2
    ;;
esac

for tool in sox soxi ffmpeg; do
    if ! command -v "$tool" >/dev/null; then
        echo "make-effects: $tool is missing; install the tools with:" >&2
        echo "    apt-get install -y sox ffmpeg" >&2
        exit 1
    fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
out=$committed
$checking && out=$tmp/effects
mkdir -p "$out"

# Every effect: file under assets/sound/effects, shortest and longest allowed length in seconds,
# and what it is.
EFFECTS=$(cat <<'TABLE'
shot_player.wav         0.12  0.20   a player's laser shot: a bright, light zap, heard up to 10 times a second
shot_enemy.wav          0.15  0.25   an enemy's shot: a lower, darker zap
hit_ship.wav            0.30  0.50   a hit on a player's ship: a metallic clang and a shield's crackle
death_ship.wav          0.90  1.40   a player's ship destroyed: a big low explosion with a tail
explosion_enemy.wav     0.40  0.70   an enemy destroyed: a crisp mid explosion
level_end.wav           0.80  1.50   a level's end: a short bright rising chime
TABLE
)

# Every effect is brought to this loudness, in LUFS: 6 LU under the voices. Its highest sample
# stays at the ceiling (dBFS) or under it; the recipes leave each effect enough room for that.
TARGET_LUFS=-26
VOICES_LUFS=-20
CEILING_DBFS=-1
# The effects may differ by this much from each other, and their step under the voices from the
# intended one by half of it.
SPREAD_LU=1.5

# sox, repeatable (fixed noise seed, no dither): args are the inputs, then the output, then the
# effects. A step that clips anywhere fails: a clipped layer is harsh, whatever the level set
# after it.
soxr() {
    sox -R -D "$@" 2>"$tmp/sox.log" || { cat "$tmp/sox.log" >&2; return 1; }
    cat "$tmp/sox.log" >&2
    if grep -q clipped "$tmp/sox.log"; then
        echo "make-effects: a step clipped" >&2
        exit 1
    fi
}
# The game's one wave format, with no comment chunk.
FORMAT=(--comment "" -t wav -e signed-integer -b 16 -c 1 -r 22050)
# A layer or a mixed effect before its level is set: floating point, so the gain that follows
# rounds once. sox clips it at full scale all the same, hence the headroom under decay.
RAW=(-t wav -e floating-point -b 32 -c 1 -r 22050)

# A layer: seconds of sound from the sox effects that follow, into a file of that name.
layer() { # name seconds sox-effects...
    local name=$1 seconds=$2
    shift 2
    soxr -n "${RAW[@]}" "$tmp/$name.wav" synth "$seconds" "$@"
}

# An exponential decay over a layer of that length: it falls by the given dB by its end, evenly
# in dB per second (sox's exp wave, one cycle over the layer, rising at once and falling after),
# with a 2 ms rise so that no effect starts with a click. It starts 12 dB under full scale,
# leaving the filters after it and the mix room to add up without clipping.
decay() { # seconds dB
    local hertz
    hertz=$(awk -v s="$1" 'BEGIN { printf "%.4f", 1 / s }')
    echo synth "$1" exp amod "$hertz" 0 0 0 "$(awk -v d="$2" 'BEGIN { print d / 2 }')" \
        fade q 0.002 gain -12
}

# Mixes two or more layers, each with its own gain in dB, into one file; a layer shorter than
# the longest is silent after its end.
mix() { # output name dB name dB [name dB]...
    local output=$1 inputs=()
    shift
    while (($#)); do
        inputs+=(-v "$(awk -v d="$2" 'BEGIN { printf "%.4f", 10 ^ (d / 20) }')" "$tmp/$1.wav")
        shift 2
    done
    soxr -m "${inputs[@]}" "${RAW[@]}" "$output"
}

# The recipes. Each writes its effect, unlevelled, to the file named; noise is sox's seeded noise.
# Pitches fall exponentially: "/" for sines, "-" for square and sawtooth waves, which sox 14.4
# sweeps to a flat line of DC with "/".

# A player's shot: a sine falling two octaves from 2.6 kHz with a little square wave for bite,
# gone in 0.15 s. No low end and nothing above 6 kHz, so ten a second stay light.
recipe_shot_player() { # output
    # shellcheck disable=SC2046 # decay gives several sox arguments
    layer tone 0.15 sine 2600/650 $(decay 0.15 36)
    # shellcheck disable=SC2046
    layer bite 0.15 square 2600-650 $(decay 0.15 48) lowpass 6000
    mix "$tmp/mixed.wav" tone 0 bite -9
    soxr "$tmp/mixed.wav" "${RAW[@]}" "$1" highpass 400
}

# An enemy's shot: a sawtooth falling from 700 to 140 Hz with a sine an octave under it, dulled
# above 1.8 kHz and fluttering, over 0.2 s.
recipe_shot_enemy() { # output
    # shellcheck disable=SC2046
    layer buzz 0.2 sawtooth 700-140 $(decay 0.2 30) lowpass 1800 lowpass 1800
    # shellcheck disable=SC2046
    layer sub 0.2 sine 350/70 $(decay 0.2 24)
    mix "$tmp/mixed.wav" buzz 0 sub -6
    soxr "$tmp/mixed.wav" "${RAW[@]}" "$1" tremolo 45 35 highpass 80
}

# A hit on a ship: four partials that are no harmonics of each other (a struck plate), the high
# ones dying first, a thump, and noise switched on and off 47 times a second (a shield's
# crackle), over 0.4 s.
recipe_hit_ship() { # output
    local i=0 hertz fall partials=()
    for hertz in 620:40 1370:50 2210:60 3130:70; do
        fall=${hertz#*:} hertz=${hertz%:*} i=$((i + 1))
        # shellcheck disable=SC2046
        layer "partial$i" 0.4 sine "$hertz" $(decay 0.4 "$fall")
        partials+=("partial$i" -6)
    done
    # shellcheck disable=SC2046
    layer thump 0.4 sine 160/60 $(decay 0.4 60)
    # shellcheck disable=SC2046
    layer crackle 0.4 whitenoise synth 0.4 square amod 47 $(decay 0.4 30) \
        highpass 1500 lowpass 6000
    mix "$tmp/mixed.wav" "${partials[@]}" thump -4 crackle -2
    soxr "$tmp/mixed.wav" "${RAW[@]}" "$1" highpass 50
}

# A ship's death: a deep rumble of brown noise that dies away slowly, a crack of pink noise and a
# boom falling from 110 to 30 Hz at its start, and a reverberant tail, 1.25 s in all.
recipe_death_ship() { # output
    # shellcheck disable=SC2046
    layer rumble 1.1 brownnoise $(decay 1.1 42) lowpass 500
    # shellcheck disable=SC2046
    layer crack 0.3 pinknoise $(decay 0.3 45) lowpass 3500
    # shellcheck disable=SC2046
    layer boom 0.6 sine 110/30 $(decay 0.6 36)
    mix "$tmp/mixed.wav" rumble 0 crack -6 boom -4
    soxr "$tmp/mixed.wav" "${RAW[@]}" "$1" highpass 30 pad 0 0.15 reverb 40 50 70 \
        fade q 0 1.25 0.25
}

# An enemy's death: pink noise in the middle band dying in 0.55 s, a bright crack of white noise
# in its first 60 ms and a short thump under it.
recipe_explosion_enemy() { # output
    # shellcheck disable=SC2046
    layer body 0.55 pinknoise $(decay 0.55 48) highpass 150 lowpass 2800
    # shellcheck disable=SC2046
    layer crack 0.06 whitenoise $(decay 0.06 40) highpass 2500
    # shellcheck disable=SC2046
    layer thump 0.15 sine 180/60 $(decay 0.15 40)
    mix "$tmp/mixed.wav" body 0 crack -8 thump -6
    soxr "$tmp/mixed.wav" "${RAW[@]}" "$1" highpass 60
}

# A level's end: C, E and G of the fifth octave and the C above, 0.1 s apart, each a bell of a
# fundamental with its second and third harmonics, the last held and ringing out, 1.2 s in all.
recipe_level_end() { # output
    local start=0 note hertz length notes=()
    for note in 523.25:0.5 659.26:0.5 783.99:0.5 1046.5:0.95; do
        hertz=${note%:*} length=${note#*:}
        # shellcheck disable=SC2046
        layer "fundamental$start" "$length" sine "$hertz" $(decay "$length" 40)
        # shellcheck disable=SC2046
        layer "second$start" "$length" sine "$(awk -v f="$hertz" 'BEGIN { print 2 * f }')" \
            $(decay "$length" 60)
        # shellcheck disable=SC2046
        layer "third$start" "$length" sine "$(awk -v f="$hertz" 'BEGIN { print 3 * f }')" \
            $(decay "$length" 70)
        mix "$tmp/bell.wav" "fundamental$start" 0 "second$start" -10 "third$start" -18
        soxr "$tmp/bell.wav" "${RAW[@]}" "$tmp/note$start.wav" \
            pad "$(awk -v i="$start" 'BEGIN { print i * 0.1 }')"
        notes+=("note$start" -3)
        start=$((start + 1))
    done
    mix "$tmp/mixed.wav" "${notes[@]}"
    soxr "$tmp/mixed.wav" "${RAW[@]}" "$1" reverb 30 50 40 fade q 0 1.2 0.1
}

# Sets a made effect to the target loudness with one gain, from its measured loudness, rounded to
# a tenth of a dB as the measure is; nothing is limited or compressed. An effect whose peaks would
# pass the ceiling at that gain fails: its recipe needs less of a spike.
level() { # raw-file target-file name
    local lufs peak gain
    read -r lufs peak < <("$loudness" "$1" | awk 'NR == 1 { print $(NF - 3), $(NF - 1) }')
    if awk -v l="$lufs" 'BEGIN { exit !(l <= -70) }'; then
        echo "make-effects: $3: silent, nothing to bring to the target loudness" >&2
        exit 1
    fi
    gain=$(awk -v t="$TARGET_LUFS" -v l="$lufs" 'BEGIN { printf "%.1f", t - l }')
    if awk -v p="$peak" -v g="$gain" -v c="$CEILING_DBFS" 'BEGIN { exit !(p + g > c) }'; then
        echo "make-effects: $3: peaks at $peak dBFS + $gain dB at $TARGET_LUFS LUFS," \
            "above the $CEILING_DBFS dBFS ceiling" >&2
        exit 1
    fi
    soxr "$1" "${FORMAT[@]}" "$2" gain "$gain"
}

# The game counts 44100 bytes of file to the second and plays what it finds, so the format and a
# bare 44-byte header are checked here rather than trusted, with the length and the peak.
check() { # file shortest longest
    local file=$1 target=$out/$1 shortest=$2 longest=$3
    local rate channels bits encoding samples size seconds rms peak
    rate=$(soxi -r "$target") channels=$(soxi -c "$target") bits=$(soxi -b "$target")
    encoding=$(soxi -e "$target") samples=$(soxi -s "$target") size=$(stat -c %s "$target")
    seconds=$(soxi -D "$target")
    rms=$(sox "$target" -n stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }')
    peak=$(sox "$target" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }')
    if [[ $rate != 22050 || $channels != 1 || $bits != 16 || $encoding != "Signed Integer PCM" ]]
    then
        echo "make-effects: $file: $rate Hz, $channels channels, $bits bits, $encoding" >&2
        exit 1
    fi
    if ((size - 44 != samples * 2)); then
        echo "make-effects: $file: header is not 44 bytes ($size bytes for $samples samples)" >&2
        exit 1
    fi
    if ! awk -v s="$seconds" -v a="$shortest" -v b="$longest" 'BEGIN { exit !(s >= a && s <= b) }'
    then
        echo "make-effects: $file: $seconds s, not within $shortest to $longest s" >&2
        exit 1
    fi
    if ! awk -v r="$rms" 'BEGIN { exit !(r > 0.005) }'; then
        echo "make-effects: $file: nearly silent (RMS amplitude $rms)" >&2
        exit 1
    fi
    # The gain is set from a loudness rounded to a tenth of a dB.
    if ! awk -v p="$peak" -v c="$CEILING_DBFS" 'BEGIN { exit !(p <= c + 0.1) }'; then
        echo "make-effects: $file: peaks at $peak dBFS, above the $CEILING_DBFS dBFS ceiling" >&2
        exit 1
    fi
    printf '%-24s %5.2f s  RMS %s\n' "$file" "$seconds" "$rms"
}

names=()
while read -r file shortest longest _; do
    [[ -z $file || $file == \#* ]] && continue
    "recipe_${file%.wav}" "$tmp/raw.wav"
    level "$tmp/raw.wav" "$out/$file" "$file"
    check "$file" "$shortest" "$longest"
    names+=("$file")
done <<<"$EFFECTS"

# Nothing else in the folder: a wave the table no longer makes would still be shipped and played.
while read -r found; do
    if [[ " ${names[*]} " != *" $found "* ]]; then
        echo "make-effects: $committed/$found is no effect of this script" >&2
        exit 1
    fi
done < <(cd "$committed" && find . -name '*.wav' -printf '%P\n' | LC_ALL=C sort)

# The effects as the game will play them, within SPREAD_LU of each other...
if ! "$loudness" --spread "$SPREAD_LU" "$out"; then
    echo "make-effects: the effects are not at one loudness" >&2
    exit 1
fi
# ...and as far under the voices as intended: the mean of the effects against that of the
# voices, as measured now.
step=$( (
    "$loudness" | awk '/ dBFS$/ { s += $(NF - 3); n++ } END { print s / n }'
    "$loudness" "$out" | awk '/ dBFS$/ { s += $(NF - 3); n++ } END { print s / n }'
) | awk 'NR == 1 { v = $1 } NR == 2 { printf "%.1f", v - $1 }')
printf 'step under the voices %.1f LU\n' "$step"
if ! awk -v s="$step" -v t="$TARGET_LUFS" -v v="$VOICES_LUFS" -v a="$SPREAD_LU" \
    'BEGIN { d = s - (v - t); exit !(d >= -a / 2 && d <= a / 2) }'; then
    echo "make-effects: the effects are $step LU under the voices," \
        "not $((VOICES_LUFS - TARGET_LUFS))" >&2
    exit 1
fi

if $checking; then
    for file in "${names[@]}"; do
        if ! cmp -s "$out/$file" "$committed/$file"; then
            echo "make-effects: $committed/$file is not what this script makes;" \
                "run tools/sound/make-effects.sh" >&2
            exit 1
        fi
    done
fi

#!/usr/bin/env bash
# Measures how loud the voice clips and the battle's sound effects are, so that no line of the
# game stands out from another and the effects sit one fixed step under the voices.
#
# Loudness is the integrated loudness of EBU R 128 (ITU-R BS.1770) in LUFS, as ffmpeg's ebur128
# filter gives it: the sound weighted as the ear hears it (K-weighting), taken over 400 ms
# blocks, with the blocks below -70 LUFS and those 10 LU under the rest left out, so the breath
# before and after a line and the pauses between its words do not count. The filter takes only
# whole blocks, so a clip is measured played back to back until it lasts at least 4 s: the 0.4 s
# "Die!" then measures at all, and a short clip's first and last words weigh as much as its middle.
# The peak is the highest sample, in dBFS.
#
# Usage: tools/sound/loudness.sh [--spread DB] [FILE|FOLDER...]
#   Prints one line a clip (file, loudness in LUFS, peak in dBFS), then the spread between the
#   loudest and the quietest. With --spread, fails when that spread is more than DB. A folder
#   named stands for every clip under it; when nothing is named, every voice clip is measured:
#   each clip under assets/sound but the sound effects under assets/sound/effects, which are
#   made quieter on purpose and are measured by naming their folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

for tool in ffmpeg soxi; do
    if ! command -v "$tool" >/dev/null; then
        echo "loudness: $tool is missing; install the tools with:" >&2
        echo "    apt-get install -y ffmpeg sox" >&2
        exit 1
    fi
done

allowed=""
if [[ ${1-} == --spread ]]; then
    allowed=${2-}
    if [[ ! $allowed =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
        echo "loudness: --spread needs a number of dB, not '$allowed'" >&2
        exit 2
    fi
    shift 2
fi

# Every clip under a folder, by its full name, in a fixed order; skipping one subfolder if named.
clips_under() { # folder [subfolder-to-skip]
    local folder
    folder=$(cd "$1" && pwd)
    if [[ -n ${2-} ]]; then
        find "$folder" -path "$folder/$2" -prune -o -name '*.wav' -print
    else
        find "$folder" -name '*.wav'
    fi | LC_ALL=C sort
}

files=()
if (($# == 0)); then
    mapfile -t files < <(clips_under "$root/assets/sound" effects)
fi
for named in "$@"; do
    if [[ -d $named ]]; then
        mapfile -t -O "${#files[@]}" files < <(clips_under "$named")
    else
        files+=("$named")
    fi
done
if ((${#files[@]} == 0)); then
    echo "loudness: no clips to measure" >&2
    exit 2
fi

measure() { # file: prints its loudness and its peak
    local file=$1 seconds plays summary
    seconds=$(soxi -D "$file")
    plays=$(awk -v s="$seconds" 'BEGIN { n = 1; while (s > 0 && n * s < 4) n++; print n }')
    summary=$(ffmpeg -nostdin -hide_banner -nostats -stream_loop $((plays - 1)) -i "$file" \
        -af ebur128=peak=sample -f null - 2>&1) || {
        echo "loudness: ffmpeg cannot read $file" >&2
        return 1
    }
    # The summary comes last, after any per-block lines; its lines start with the figure's name.
    awk '/Summary:/ { s = 1 } s && $1 == "I:" { i = $2 } s && $1 == "Peak:" { p = $2 }
        END { if (i == "" || p == "") exit 1; print i, p }' <<<"$summary" || {
        echo "loudness: no loudness summary from ffmpeg for $file" >&2
        return 1
    }
}

table=""
for file in "${files[@]}"; do
    read -r lufs peak < <(measure "$file") || exit 1
    name=${file#"$root/assets/sound/"}
    printf '%-28s %6.1f LUFS %6.1f dBFS\n' "$name" "$lufs" "$peak"
    table+="$lufs"$'\n'
done

awk -v allowed="$allowed" '
    NF { if (n == 0 || $1 > hi) hi = $1; if (n == 0 || $1 < lo) lo = $1; n++ }
    END {
        spread = hi - lo
        printf "spread %.1f LU, from %.1f to %.1f LUFS\n", spread, lo, hi
        if (allowed != "" && spread > allowed + 1e-9) {
            printf "loudness: the clips differ by %.1f LU, more than %s\n", spread, allowed > "/dev/stderr"
            exit 1
        }
    }' <<<"$table"

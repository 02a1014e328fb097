#!/usr/bin/env bash
# Plays a busy game and records how its lasers move from one picture to the next: runs the game of
# PROGRAM_FOLDER under a virtual X display with openbox at 1920 x 1080, starts a single-player game
# from the keyboard, keeps the ships alive with the code, holds the mouse at the middle of the
# screen firing ten shots a second, and after four seconds reads the lasers' column for three
# (tools/motion-strip.py): pictures a second, and how far a laser moves between two of them.
#   tools/motion-strip.sh PROGRAM_FOLDER [STRIP.png]
#   tools/motion-strip.sh --arrow PROGRAM_FOLDER
# STRIP.png gets the first 40 pictures of the column side by side. With --arrow it holds the right
# arrow for a second in a fresh single-player game instead, and records how the keyboard ship
# moves (tools/held-arrow.py). Point it at another build's
# program folder (scripts/bench --vs builds one in build-bench-REVISION/build/orvane) to compare.
# ORVANE_DISPLAY names the X display to use (:73 unless set). Needs xvfb, openbox, xdotool,
# python3 and, for the strip, imagemagick.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
arrow=false
if [ "${1:-}" = --arrow ]; then
    arrow=true
    shift
fi
folder="$(cd "${1:?usage: tools/motion-strip.sh PROGRAM_FOLDER [STRIP.png]}" && pwd)"
strip="${2:-}"
display="${ORVANE_DISPLAY:-:73}"
column=960

pids=()
cleanup() {
    for ((n = ${#pids[@]} - 1; n >= 0; n--)); do
        kill "${pids[n]}" 2>/dev/null || true
        wait "${pids[n]}" 2>/dev/null || true
    done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb "$display" -noreset -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
sleep 1
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
fi
(cd "$folder" && exec ./orvane >/dev/null 2>${ORVANE_STDERR:-/dev/null}) &
pids+=($!)
xdotool search --sync --onlyvisible --name '.:: Orvane ::.' >/dev/null
sleep 1
# Alt+G, N, S: a single-player game; the code keeps both ships alive, Enter closes its box.
xdotool key alt+g && sleep 0.4 && xdotool key n && sleep 0.3 && xdotool key s && sleep 1.5
if $arrow; then
    python3 "$root/tools/held-arrow.py" --display "$display" --seconds 1
    exit
fi
xdotool type --delay 50 sturdyox && sleep 0.5 && xdotool key Return && sleep 0.5
xdotool mousemove "$column" 500
(for _ in $(seq 1 100); do xdotool click 1; sleep 0.1; done) 2>/dev/null &
pids+=($!)
sleep 4
python3 "$root/tools/motion-strip.py" --display "$display" --x "$column" --seconds 3 \
    ${strip:+--strip "$strip"}

#!/usr/bin/env bash
# Two copies of the game play one network game, host and guest each on its own Xvfb (1920 x 1080,
# openbox), joined through a relay that delays each direction; both players steer and fire, and
# every few seconds both screens are read as close together in time as the framebuffers allow.
# Prints how far apart the enemies on the two screens are and the KILLS each one shows, also
# once more 3 s after the players stopped firing:
#
#   tools/two-copies.sh [--game build/orvane] [--delay 75] [--jitter 20] [--seconds 60]
#                       [--every 2] [--out /tmp/two-copies-75ms] [--displays :86,:87] [--port 21410]
#
# The screenshots stay in the --out folder (host-NNN.png, guest-NNN.png, times.tsv, report.txt and
# marked-NNN.png, the middle pair with the enemies boxed). Needs Xvfb, openbox, xdotool and
# Debian's python3-numpy and python3-pil; tesseract-ocr to read KILLS. The host listens on
# --port, the relay on the next port up, which the guest is told to use.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$root/build/orvane" delay=0 jitter=0 seconds=60 every=2 out="" displays=":86,:87" port=21410
while [ $# -gt 0 ]; do
    case "$1" in
    --game) game="$(cd "$2" && pwd)"; shift 2 ;;
    --delay) delay="$2"; shift 2 ;;
    --jitter) jitter="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --every) every="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --displays) displays="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    *) echo "usage: $0 [--game FOLDER] [--delay MS] [--jitter MS] [--seconds S] [--every S]" \
        "[--out FOLDER] [--displays :A,:B] [--port P]" >&2; exit 2 ;;
    esac
done
number='^[0-9]+([.][0-9]+)?$'
[[ "$delay" =~ $number && "$jitter" =~ $number && "$every" =~ $number ]] || {
    echo "two-copies: --delay, --jitter and --every take numbers from 0" >&2; exit 2; }
[[ "$seconds" =~ ^[1-9][0-9]*$ && "$port" =~ ^[1-9][0-9]*$ && "$port" -lt 65535 ]] || {
    echo "two-copies: --seconds and --port take whole numbers from 1" >&2; exit 2; }
[[ "$displays" =~ ^(:[0-9]+),(:[0-9]+)$ ]] || {
    echo "two-copies: --displays takes two displays, :A,:B" >&2; exit 2; }
host_display="${BASH_REMATCH[1]}" guest_display="${BASH_REMATCH[2]}"
[ -x "$game/orvane" ] || { echo "two-copies: no game in $game (build it first)" >&2; exit 1; }
for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "two-copies: needs $tool" >&2; exit 1; }
done
python=/usr/bin/python3
"$python" -c 'import numpy, PIL' 2>/dev/null || {
    echo "two-copies: needs python3-numpy and python3-pil (apt-get install python3-numpy python3-pil)" >&2
    exit 1; }
out="${out:-/tmp/two-copies-${delay}ms}"
mkdir -p "$out"
rm -f "$out"/host-*.png "$out"/guest-*.png "$out"/marked-*.png "$out"/times.tsv "$out"/report.txt
relay_port=$((port + 1))

scratch="$(mktemp -d /tmp/two-copies.XXXXXX)"
fb="$(mktemp -d /dev/shm/two-copies.XXXXXX)"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$scratch" "$fb"
}
trap cleanup EXIT
cp -r "$game" "$scratch/game" # the game may be rebuilt while we play

mkdir -p "$fb/host" "$fb/guest"
Xvfb "$host_display" -noreset -screen 0 1920x1080x24 -nolisten tcp -fbdir "$fb/host" >/dev/null 2>&1 &
pids+=($!)
Xvfb "$guest_display" -noreset -screen 0 1920x1080x24 -nolisten tcp -fbdir "$fb/guest" >/dev/null 2>&1 &
pids+=($!)
for display in "$host_display" "$guest_display"; do
    for _ in $(seq 50); do DISPLAY="$display" xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
    DISPLAY="$display" openbox >/dev/null 2>&1 &
    pids+=($!)
done
sleep 1

on() { local display="$1"; shift; DISPLAY="$display" xdotool "$@"; }
start_game() { # display port: starts the game there and waits for its title window
    (cd "$scratch/game" && DISPLAY="$1" ORVANE_LINK_PORT="$2" exec ./orvane >>"$out/game-$1.log" 2>&1) &
    pids+=($!)
    on "$1" search --sync --onlyvisible --name '.:: Orvane ::.' >/dev/null
}
menu() { # display keys...: one key at a time, as a player presses them
    local display="$1"; shift
    for key in "$@"; do on "$display" key "$key"; sleep 0.4; done
}
sturdy() { on "$1" type --delay 50 sturdyox; sleep 0.3; on "$1" key Return; sleep 0.3; }

"$python" "$root/tools/link-relay.py" --listen "$relay_port" --to "127.0.0.1:$port" \
    --delay "$delay" --jitter "$jitter" >"$out/relay.log" 2>&1 &
pids+=($!)
rm -f "$out"/game-*.log
start_game "$host_display" "$port"
start_game "$guest_display" "$relay_port" # the guest's link goes to the relay
sleep 1.5
menu "$host_display" alt+g n m n Return # Create, the focused button
sleep 1
menu "$guest_display" alt+g n m n Tab Return # Join
on "$guest_display" type --delay 30 127.0.0.1
on "$guest_display" key Return
sleep 3
sturdy "$host_display"
sturdy "$guest_display"

"$python" "$root/tools/two-copies.py" capture --host-fb "$fb/host" --guest-fb "$fb/guest" \
    --out "$out" --every "$every" --seconds "$seconds" >/dev/null &
capture=$!
pids+=("$capture")
# Both players sweep across the screen, each its own way, firing as they go.
end=$(($(date +%s) + seconds + 1)) step=0
while kill -0 "$capture" 2>/dev/null && [ "$(date +%s)" -lt "$end" ]; do
    step=$((step + 1))
    on "$host_display" mousemove $((100 + (step * 37) % 1700)) 500 click 1
    on "$guest_display" mousemove $((1820 - (step * 53) % 1700)) 500 click 1
    sleep 0.05
done
wait "$capture"
# The players stop firing; once the lasers in flight are gone and the news has crossed, one
# more pair, whose KILLS should be equal on both screens.
pairs=$(ls "$out"/host-*.png | wc -l)
sleep 3
"$python" "$root/tools/two-copies.py" capture --host-fb "$fb/host" --guest-fb "$fb/guest" \
    --out "$out" --seconds 0 --first $((pairs + 1)) >/dev/null
cleanup
trap - EXIT

{
    echo "two-copies: $(basename "$game") (${game}), delay $delay ms, jitter $jitter ms," \
        "${seconds} s, a pair every $every s and one once the players stopped"
    "$python" "$root/tools/two-copies.py" report "$out" --mark $(((pairs + 1) / 2)) \
        --settled $((pairs + 1))
} | tee "$out/report.txt"

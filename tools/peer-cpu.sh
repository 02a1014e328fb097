#!/usr/bin/env bash
# Play CPU of a single-player game beside a two-player network game of two copies on this machine
# (host and guest, each on its own Xvfb at 1920 x 1080, linked over loopback), both driven as
# scripts/bench drives its player: the mouse sweeping and firing, the lives code typed first.
# Rounds take turns (single, network, single, network, ...) and each prints its cores:
#
#   tools/peer-cpu.sh [--game build/orvane] [--rounds 2] [--seconds 30]
#
# Needs Xvfb, xdotool and bc. Uses displays :88 and :89 and link port 21400.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$root/build/orvane" rounds=2 seconds=30
while [ $# -gt 0 ]; do
    case "$1" in
    --game) game="$(cd "$2" && pwd)"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    *) echo "usage: $0 [--game FOLDER] [--rounds N] [--seconds S]" >&2; exit 2 ;;
    esac
done
[[ "$rounds" =~ ^[1-9][0-9]*$ && "$seconds" =~ ^[1-9][0-9]*$ ]] || {
    echo "peer-cpu: --rounds and --seconds take whole numbers from 1" >&2; exit 2; }
[ -x "$game/orvane" ] || { echo "peer-cpu: no game in $game (build it first)" >&2; exit 1; }

hz=$(getconf CLK_TCK)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; }
trap cleanup EXIT
for display in :88 :89; do
    Xvfb "$display" -noreset -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
done
sleep 1

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
on() { local display="$1"; shift; DISPLAY="$display" xdotool "$@"; }
cores() { echo "($1) / $hz / ($2)" | bc -l | xargs printf '%.4f'; } # ticks, seconds
start_game() { # display: starts the game there, waits for its title window, prints its pid
    (cd "$game" && DISPLAY="$1" ORVANE_LINK_PORT=21400 exec ./orvane >/dev/null 2>&1) &
    local pid=$!
    on "$1" search --sync --onlyvisible --name '.:: Orvane ::.' >/dev/null
    echo "$pid"
}
menu() { # display keys...: one key at a time, as a player presses them
    local display="$1"; shift
    for key in "$@"; do on "$display" key "$key"; sleep 0.4; done
}
sturdy() { on "$1" type --delay 50 sturdyox; sleep 0.3; on "$1" key Return; sleep 0.3; }
play() { # displays...: sweeps and fires on each for the seconds asked
    local end=$(($(date +%s) + seconds)) step=0 display
    while [ "$(date +%s)" -lt "$end" ]; do
        step=$((step + 1))
        for display in "$@"; do on "$display" mousemove $((100 + (step * 37) % 1700)) 500 click 1; done
        sleep 0.05
    done
}
stop_game() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

single_round() {
    local pid t0 t1 c0 c1
    pid=$(start_game :88)
    pids+=("$pid")
    sleep 1.5
    menu :88 alt+g n s
    sleep 1
    sturdy :88
    t0=$(date +%s.%N) c0=$(cpu_ticks "$pid")
    play :88
    t1=$(date +%s.%N) c1=$(cpu_ticks "$pid")
    stop_game "$pid"
    echo "single player: $(cores "$c1 - $c0" "$t1 - $t0") cores"
}

network_round() {
    local host guest t0 t1 h0 h1 g0 g1 span
    host=$(start_game :88)
    guest=$(start_game :89)
    pids+=("$host" "$guest")
    sleep 1.5
    menu :88 alt+g n m n Return # Create, the focused button
    sleep 1
    menu :89 alt+g n m n Tab Return # Join
    on :89 type --delay 30 127.0.0.1
    on :89 key KP_Enter
    sleep 2
    sturdy :88
    sturdy :89
    t0=$(date +%s.%N) h0=$(cpu_ticks "$host") g0=$(cpu_ticks "$guest")
    play :88 :89
    t1=$(date +%s.%N) h1=$(cpu_ticks "$host") g1=$(cpu_ticks "$guest")
    stop_game "$host"
    stop_game "$guest"
    span="$t1 - $t0"
    echo "network game: host $(cores "$h1 - $h0" "$span"), guest $(cores "$g1 - $g0" "$span")," \
        "both $(cores "$h1 - $h0 + $g1 - $g0" "$span") cores"
}

for _ in $(seq 1 "$rounds"); do
    single_round
    network_round
done

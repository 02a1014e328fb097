#!/usr/bin/env bash
# Plays a busy single-player game of the real game for a few minutes with its sound recorded, and
# tells what a player heard: every voice clip, whole or cut; how much of the play time sounded and
# the longest silence while the player fired; the effects heard per shot and per kill; and the
# effects ducked under the voices.
#
#   tools/sound/play-recording.sh [--minutes 5] [--buffer-ms N] [--display :92]
#                                 [--game build/orvane] [--out DIR] [--subtitle-shots N]
#
# The game's folder is copied (the lead may rebuild the original while this runs) and runs under
# Xvfb (-noreset, 1920 x 1080) with a PulseAudio server of its own, whose null sink (22050 Hz,
# mono, 16 bits: the game's own format, so nothing is resampled) is recorded with parec from the
# start. The game's settings file lies in the output folder, so the sound is on at full volume,
# effects and subtitles on, whatever a player of this machine chose. --buffer-ms N sets
# ORVANE_AUDIO_BUFFER_MS=N: the game hands its sound to the server N ms ahead, as on a server with
# a long latency.
#
# A scripted player starts a single-player game from the menu, types the lives code ("sturdyox")
# at the start and every 30 s after, sweeps the mouse across the screen at about 700 pixels a
# second and clicks about 6.7 times a second (a press and a release every 150 ms), from level 1 on.
# It watches the middle of the screen for the level interludes and for a message box (a pause,
# which it closes with Return, as a player coming back would), and the bottom centre for a
# subtitle (white words on a dark veil), and keeps a screenshot of the first few subtitles it sees
# (--subtitle-shots, default 3) and one of the last moment of play (its status line tells the
# level and the kills).
#
# Everything is kept in the output folder (default build/play-recording): the recording
# (sink.raw), the player's log (run.json: each click's time on the recording's clock, the
# interludes, the play's start and end), the screenshots, the game's log and the analysis
# (report.txt), which tools/sound/sound_recording.py gives; run it again on the folder with
#   python3 tools/sound/sound_recording.py DIR
# Needs Xvfb, xdotool, ImageMagick (import), pulseaudio, pulseaudio-utils and python3 with numpy
# (Debian's python3-numpy).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
minutes=5
buffer_ms=
display=:92
game="$root/build/orvane"
out="$root/build/play-recording"
subtitle_shots=3
while [ $# -gt 0 ]; do
    case "$1" in
    --minutes) minutes="$2"; shift 2 ;;
    --buffer-ms) buffer_ms="$2"; shift 2 ;;
    --display) display="$2"; shift 2 ;;
    --game) game="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --subtitle-shots) subtitle_shots="$2"; shift 2 ;;
    *)
        echo "usage: $0 [--minutes M] [--buffer-ms N] [--display :N] [--game FOLDER] [--out DIR]" \
            "[--subtitle-shots N]" >&2
        exit 2
        ;;
    esac
done
[[ "$minutes" =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "--minutes takes a number" >&2; exit 2; }
[[ -z "$buffer_ms" || "$buffer_ms" =~ ^[1-9][0-9]*$ ]] || {
    echo "--buffer-ms takes a whole number of milliseconds" >&2; exit 2; }
[[ "$subtitle_shots" =~ ^[0-9]+$ ]] || { echo "--subtitle-shots takes a whole number" >&2; exit 2; }
for tool in Xvfb xdotool import pulseaudio parec; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
# A python with numpy: Debian's, where pyenv's or another first on the PATH has none.
python=
for candidate in python3 /usr/bin/python3; do
    if command -v "$candidate" >/dev/null && "$candidate" -c "import numpy" 2>/dev/null; then
        python="$candidate"
        break
    fi
done
[ -n "$python" ] || { echo "no python3 with numpy: apt-get install python3-numpy" >&2; exit 1; }
if ! [ -x "$game/orvane" ] || ! [ -f "$game/arcade.dat" ] || ! [ -d "$game/sound" ]; then
    echo "$game holds no built game (orvane, arcade.dat, sound/)" >&2
    exit 1
fi
if [ -e "/tmp/.X${display#:}-lock" ]; then
    echo "display $display is taken: name another with --display" >&2
    exit 2
fi

# Only a folder of an earlier run, or an empty one, is cleared for this one.
if [ -d "$out" ] && [ -n "$(ls -A "$out")" ] && [ ! -f "$out/sink.raw" ]; then
    echo "$out is not the folder of an earlier run: give --out an empty or new folder" >&2
    exit 2
fi
rm -rf "$out"
mkdir -p "$out"
out="$(cd "$out" && pwd)" # the game and the sound server run in folders of their own
mkdir -p "$out/folder" "$out/shots" "$out/audio-runtime" "$out/config"
chmod 700 "$out/audio-runtime"
cp -r "$game/orvane" "$game/arcade.dat" "$game/sound" "$out/folder/"

source "$(dirname "${BASH_SOURCE[0]}")/../recorded-play.sh"
export XDG_CONFIG_HOME="$out/config"
record_null_sink recording_null

Xvfb "$display" -noreset -screen 0 1920x1080x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

if [ -n "$buffer_ms" ]; then export ORVANE_AUDIO_BUFFER_MS="$buffer_ms"; fi
(cd "$out/folder" && exec ./orvane >"$out/game.log" 2>&1) &
pids+=($!)
timeout 60 xdotool search --sync --onlyvisible --name '.:: Orvane ::.' >/dev/null || {
    echo "the game's window never showed: see $out/game.log" >&2; exit 1; }

"$python" - "$out" "$minutes" "$recording_started" "$subtitle_shots" <<'PYTHON'
import json, subprocess, sys, time
import numpy as np

out, minutes, recording_started = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
subtitle_shots = int(sys.argv[4])
TOP = 540  # the band of the screen watched: rows 540 to 1059
BAND = "1920x520+0+%d" % TOP
CLICK_EVERY, MOVE_EVERY, MOVE = 0.150, 0.050, 35  # 6.7 clicks and 700 pixels a second

def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=False)

def band():
    raw = subprocess.run(["import", "-window", "root", "-crop", BAND, "-depth", "8", "rgb:-"],
                         capture_output=True, check=False).stdout
    if len(raw) != 1920 * 520 * 3:
        return None
    return np.frombuffer(raw, np.uint8).reshape(520, 1920, 3)

def interlude_shown(rows):
    # The interlude's plain light face, in a strip of its middle clear of its caption.
    strip = rows[560 - TOP:566 - TOP, 860:1060]
    return (strip.min(axis=2) > 150).mean() > 0.9

def box_shown(rows):
    # A message box of the game (PAUSE MODE, CHEATER!): a light face smaller than the interlude's.
    face = rows[582 - TOP:586 - TOP, 900:1020]
    return (face.min(axis=2) > 150).mean() > 0.9 and not interlude_shown(rows)

def subtitle_shown(rows):
    # The subtitle's near-white words (238, 244, 255) in a band of the bottom centre, over the
    # dark veil; stars and laser cores are a few pixels, a line of words is hundreds.
    area = rows[890 - TOP:990 - TOP, 480:1440].astype(int)
    white = (area[..., 0] > 215) & (area[..., 1] > 222) & (area[..., 2] > 235)
    veil = (area.max(axis=2) < 40) & (area[..., 2] > area[..., 0] + 4)
    return white.sum() > 150 and veil.sum() > 3000

def lives_code():
    xdo("type", "--delay", 40, "sturdyox")
    time.sleep(0.3)
    xdo("key", "Return")  # the "CHEATER!" box

def sweep(step, clicks):
    # A second of the sweep: three moves of 35 pixels 50 ms apart, a press and a release with the
    # first; the clicks' times are taken from the chain's start and its pauses.
    chain, at = [], []
    for n in range(20):
        x = 100 + (step + n) * MOVE % 1720
        chain += ["mousemove", x, 600]
        if n % 3 == 0:
            chain += ["mousedown", 1, "mouseup", 1]
            at.append(n * MOVE_EVERY)
        chain += ["sleep", MOVE_EVERY]
    began = time.time()
    xdo(*chain)
    ended = time.time()
    # The chain's own run may take a little longer than its pauses: stretch the times to it.
    stretch = (ended - began) / (20 * MOVE_EVERY)
    clicks.extend(round(began - recording_started + a * stretch, 3) for a in at)
    return step + 20

log = {"clicks": [], "interludes": [], "subtitle_shots": [], "lives_codes": [], "boxes": [],
       "buffer_ms": None}
xdo("key", "alt+g"); time.sleep(0.4); xdo("key", "n"); time.sleep(0.3); xdo("key", "s")
time.sleep(1.5)
start = time.time()
log["play_start"] = round(start - recording_started, 3)
lives_code()
log["lives_codes"].append(log["play_start"])
end = start + minutes * 60
step, last_code, shown, last_subtitle = 0, time.time(), False, -1e9
while time.time() < end:
    step = sweep(step, log["clicks"])
    if time.time() - last_code > 30:
        log["lives_codes"].append(round(time.time() - recording_started, 3))
        lives_code()
        last_code = time.time()
    rows = band()
    if rows is None:
        continue
    now = round(time.time() - recording_started, 3)
    if box_shown(rows):
        # Under Xvfb with no window manager the game may take the lives code's box for the player
        # going away, and pause: the player comes back, as one would.
        log["boxes"].append(now)
        xdo("key", "Return")
        continue
    on = interlude_shown(rows)
    if on and not shown:
        log["interludes"].append([now, None])
    if shown and not on:
        log["interludes"][-1][1] = now
    shown = on
    if (len(log["subtitle_shots"]) < subtitle_shots and not on and subtitle_shown(rows)
            and time.time() - last_subtitle > 5):
        name = f"{out}/shots/subtitle-{len(log['subtitle_shots']) + 1}.png"
        subprocess.run(["import", "-window", "root", name], check=False)
        log["subtitle_shots"].append({"file": name, "at": now})
        last_subtitle = time.time()
subprocess.run(["import", "-window", "root", f"{out}/shots/end.png"], check=False)
log["play_end"] = round(time.time() - recording_started, 3)
json.dump(log, open(f"{out}/run.json", "w"), indent=1)
PYTHON

cleanup
pids=()
trap - EXIT
if [ -n "$buffer_ms" ]; then
    "$python" -c "import json,sys; p=sys.argv[1]; d=json.load(open(p)); d['buffer_ms']=int(sys.argv[2]); json.dump(d, open(p,'w'), indent=1)" \
        "$out/run.json" "$buffer_ms"
fi
"$python" "$root/tools/sound/sound_recording.py" --sound "$out/folder/sound" "$out" |
    tee "$out/report.txt"

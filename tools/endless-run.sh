#!/usr/bin/env bash
# Plays the last level of the real game for a long stretch, as a player who has reached it would,
# and tells what the sky and the radio did: is the last level still busy at the end?
#
#   tools/endless-run.sh [--minutes 15] [--display :83] [--game build/orvane] [--out DIR]
#
# The game runs under Xvfb (-noreset) with a PulseAudio server of its own whose null sink is
# recorded throughout. The game's folder is copied with its arcade.dat changed in one place only:
# level 1 holds ten "kill 1 advance" records, so the first kill of the game raises the level by
# ten, straight to level 11; levels 11 and up are the shipped ones, byte for byte. A scripted
# player types the lives code ("sturdyox") at the start and every 30 s after, sweeps the mouse
# across the screen at about 700 pixels a second and clicks about 35 times a second. Once level
# 11 is on, it plays for the minutes asked, watching the middle of the screen for the level
# interlude, and takes a screenshot every 10 s in the last minute.
#
# Prints: when level 11 began, each hand-over to a new level, the sprites of enemy size seen in
# each last-minute screenshot, and the clips heard on the sink minute by minute (a clip is a
# sound after at least 0.15 s of silence). Everything is kept in the output folder (default
# build/endless-run): the screenshots, the recording (raw, 22050 Hz, 16-bit mono) and a summary.
# Needs Xvfb, xdotool, ImageMagick (import, stream), pulseaudio, pulseaudio-utils and python3.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes=15
display=:83
game="$root/build/orvane"
out="$root/build/endless-run"
while [ $# -gt 0 ]; do
    case "$1" in
    --minutes) minutes="$2"; shift 2 ;;
    --display) display="$2"; shift 2 ;;
    --game) game="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) echo "usage: $0 [--minutes N] [--display :N] [--game FOLDER] [--out DIR]" >&2; exit 2 ;;
    esac
done
for tool in Xvfb xdotool import stream pulseaudio parec python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
if ! [ -x "$game/orvane" ] || ! [ -f "$game/arcade.dat" ] || ! [ -d "$game/sound" ]; then
    echo "$game holds no built game (orvane, arcade.dat, sound/)" >&2
    exit 1
fi

# Only a folder of an earlier run, or an empty one, is cleared for this one.
if [ -d "$out" ] && [ -n "$(ls -A "$out")" ] && [ ! -f "$out/sink.raw" ]; then
    echo "$out is not the folder of an earlier run: give --out an empty or new folder" >&2
    exit 2
fi
rm -rf "$out"
mkdir -p "$out/folder" "$out/shots" "$out/audio-runtime"
chmod 700 "$out/audio-runtime"
cp "$game/orvane" "$out/folder/"
ln -s "$(cd "$game" && pwd)/sound" "$out/folder/sound"

# Level 1 of the copy: ten advances at the first kill, in records put after everything else.
python3 - "$game/arcade.dat" "$out/folder/arcade.dat" <<'PYTHON'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
table = struct.unpack_from("<i", data, 7)[0]  # position of level 1's entry, counted from 1
records = len(data) + 1
data += struct.pack("<BiBBi", 12, 1, 3, 0, 0) * 10
struct.pack_into("<ii", data, table - 1, records, 10)
open(sys.argv[2], "wb").write(data)
PYTHON

source "$(dirname "${BASH_SOURCE[0]}")/recorded-play.sh"
record_null_sink endless_null

Xvfb "$display" -noreset -screen 0 1920x1080x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$out/folder" && exec ./orvane >"$out/game.log" 2>&1) &
pids+=($!)
xdotool search --sync --onlyvisible --name '.:: Orvane ::.' >/dev/null

python3 - "$out" "$minutes" "$recording_started" <<'PYTHON'
import json, subprocess, sys, time

out, minutes, recording_started = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
W, H = 1920, 1080
# The interlude: 4860 x 945 twips, centred; a strip of its middle, clear of the caption's text.
BOX = (324, 63)
STRIP = "200x6+860+560"

def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=False)

def rgb(*args):
    return subprocess.run(["import", "-window", "root", *args, "-depth", "8", "rgb:-"],
                          capture_output=True, check=False).stdout

def interlude_shown():
    strip = rgb("-crop", STRIP)
    if not strip:
        return False
    # The window's plain light face, where the game shows only dark space and small sprites.
    light = sum(1 for i in range(0, len(strip) - 2, 3) if min(strip[i:i + 3]) > 150)
    return light > 0.9 * len(strip) / 3

def lives_code():
    xdo("type", "--delay", 40, "sturdyox")
    time.sleep(0.3)
    xdo("key", "Return")  # the "CHEATER!" box

def sweep(step):
    # A stretch of the ship's sweep across the screen: move 18 pixels, click, 25 ms, and on.
    # (xdotool's click waits 100 ms between press and release; a press and a release do not.)
    chain = []
    for n in range(24):
        x = 100 + (step + n) * 18 % 1720
        chain += ["mousemove", x, 600, "mousedown", 1, "mouseup", 1, "sleep", 0.025]
    xdo(*chain)
    return step + 24

log = {"interludes": [], "shots": []}
xdo("key", "alt+g"); time.sleep(0.4); xdo("key", "n"); time.sleep(0.3); xdo("key", "s")
time.sleep(1.5)
lives_code()
start = time.time()
step, last_code, shown, level11 = 0, time.time(), False, None
end = None
while True:
    now = time.time()
    if end is not None and now >= end:
        break
    if now - start > 600 and level11 is None:
        print("level 11 never came", file=sys.stderr)
        break
    step = sweep(step)
    if time.time() - last_code > 30:
        lives_code()
        last_code = time.time()
    on = interlude_shown()
    if on and not shown:
        log["interludes"].append(round(time.time() - recording_started, 1))
    if shown and not on and level11 is None:
        level11 = time.time()
        end = level11 + minutes * 60
        log["level11"] = round(level11 - recording_started, 1)
    shown = on
    if end is not None and end - time.time() < 60:
        due = len(log["shots"]) * 10
        if end - 60 + due <= time.time():
            name = f"{out}/shots/shot-{len(log['shots']) + 1}.png"
            subprocess.run(["import", "-window", "root", name], check=False)
            log["shots"].append({"file": name, "at": round(time.time() - recording_started, 1)})
log["end"] = round(time.time() - recording_started, 1)
json.dump(log, open(f"{out}/run.json", "w"), indent=1)
PYTHON

cleanup
pids=()
trap - EXIT

python3 - "$out" <<'PYTHON' | tee "$out/summary.txt"
import array, json, subprocess, sys

out = sys.argv[1]
log = json.load(open(f"{out}/run.json"))
RATE, FRAME = 22050, 441  # 20 ms frames

samples = array.array("h", open(f"{out}/sink.raw", "rb").read())
loud = []
for i in range(0, len(samples) - FRAME + 1, FRAME):
    frame = samples[i:i + FRAME]
    loud.append(max(frame) - min(frame) > 200)
onsets, quiet = [], 999
for n, on in enumerate(loud):
    if on and quiet >= 8:  # 0.16 s of silence before it
        onsets.append(n * FRAME / RATE)
    quiet = 0 if on else quiet + 1
sound_seconds = sum(loud) * FRAME / RATE

W, H = 1920, 1080
STEP = 4  # every 4th pixel each way

def lit(r, g, b):
    # Bright, but neither white (stars, laser cores) nor cyan (the players' lasers).
    return max(r, g, b) > 110 and min(r, g, b) <= 200 and not (b >= r + 60 and g >= r + 30)

def enemy_sized(path):
    """Sprites of an enemy's size below the ships' row: enemies, and explosions of enemies."""
    raw = subprocess.run(["stream", "-map", "rgb", "-storage-type", "char", path, "-"],
                         capture_output=True, check=True).stdout
    w, h = W // STEP, H // STEP
    cells = bytearray(w * h)
    for y in range(120 // STEP, h):
        for x in range(w):
            i = ((y * STEP) * W + x * STEP) * 3
            cells[y * w + x] = lit(raw[i], raw[i + 1], raw[i + 2])
    seen, blobs = bytearray(w * h), 0
    for start in range(w * h):
        if not cells[start] or seen[start]:
            continue
        stack, count, xs, ys = [start], 0, [], []
        seen[start] = 1
        while stack:
            c = stack.pop()
            count += 1
            xs.append(c % w)
            ys.append(c // w)
            for dx in (-2, -1, 0, 1, 2):
                for dy in (-2, -1, 0, 1, 2):
                    nx, ny = c % w + dx, c // w + dy
                    n = ny * w + nx
                    if 0 <= nx < w and 0 <= ny < h and cells[n] and not seen[n]:
                        seen[n] = 1
                        stack.append(n)
        # The smallest enemy is 12 x 16 cells; a laser is a cell or two wide.
        if max(xs) - min(xs) >= 4 and max(ys) - min(ys) >= 4 and count >= 12:
            blobs += 1
    return blobs

print(f"level 11 began at {log.get('level11', '-')} s of the recording; the run ended at "
      f"{log['end']} s")
print("interludes seen at (s):", " ".join(str(t) for t in log["interludes"]))
print(f"hand-overs after level 11 began: {sum(1 for t in log['interludes'] if t > log.get('level11', 1e9))}")
for shot in log["shots"]:
    print(f"{shot['file'].rsplit('/', 1)[1]} at {shot['at']} s: {enemy_sized(shot['file'])} "
          "sprites of enemy size (enemies and their explosions)")
print(f"recording: {len(samples) / RATE:.0f} s, sound in {sound_seconds:.0f} s of it, "
      f"{len(onsets)} clips")
minute_ends = int(len(samples) / RATE // 60) + 1
for m in range(minute_ends):
    count = sum(1 for t in onsets if m * 60 <= t < (m + 1) * 60)
    print(f"  minute {m + 1}: {count} clips")
last = log["end"] - 60
print(f"clips in the last minute of play ({last:.0f} s to {log['end']:.0f} s): "
      f"{sum(1 for t in onsets if last <= t <= log['end'])}")
PYTHON

#!/usr/bin/env bash
# Takes the README's screenshots: runs the game under a virtual X display, starts a single-player
# game from the keyboard, plays a few seconds and captures the screen; then steers the ship into
# the enemies until the game is over and captures that; then plays a two-player game for the
# status of both ships. Then, as root, it starts the game again against a stand-in for the maker's
# news server and captures the title window with the news, and the about box with its film. Run it
# again whenever the look changes. Needs: xvfb, xdotool, imagemagick (installed when missing and
# run as root), python3 for the steering and the news stand-in. ORVANE_DISPLAY names the X display
# to use (:71 unless set); ORVANE_NO_NEWS set skips the news and the about box.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/setup.sh"
ORVANE_PACKAGES+=(xvfb xdotool imagemagick python3)
orvane_install_packages
orvane_build_game

news_host=www.tolvaris.example # the game always asks this name, on port 80
display="${ORVANE_DISPLAY:-:71}"
work="$(mktemp -d)"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=
server=
hosts_saved=false
stop_game() {
    if [ -n "$game" ]; then
        kill "$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
        game=
    fi
}
cleanup() {
    stop_game
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    # Written back in place: /etc/hosts may be a mount point that cannot be replaced.
    if $hosts_saved; then cat "$work/hosts" >/etc/hosts; fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
export DISPLAY="$display"
sleep 1

# Waits up to ten seconds for a visible window whose title is exactly $1 and prints its id.
wait_for_window() {
    local id
    for _ in $(seq 1 50); do
        id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)" || true
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.2
    done
    echo "No window \"$1\" appeared." >&2
    return 1
}

cd "$ORVANE_BUILD/orvane"
./orvane >/dev/null 2>&1 &
game=$!
sleep 3
import -window root "$root/docs/startup.png"

# Alt+G, N, S: a single-player game; its first level tells the new player the controls until they
# have steered and fired; then a few seconds of steering and firing with the mouse.
xdotool key alt+g && sleep 0.4 && xdotool key n && sleep 0.3 && xdotool key s
sleep 4
import -window root "$root/docs/first-level.png"
sleep 5
for step in $(seq 1 24); do
    xdotool mousemove $((500 + step * 30)) 700 click 1
    sleep 0.12
done
import -window root "$root/docs/screenshot.png"
echo "Wrote docs/startup.png, docs/first-level.png and docs/screenshot.png"

# Steers the mouse ship by what the screen shows: over the highest enemy below the ships, either
# firing at it ("hunt", for SECONDS) or waiting for it to ram ("ram", until GAME OVER shows in the
# middle of the screen or SECONDS pass, which fails). Level 1's enemies are green.
steer() { # MODE SECONDS
    python3 - "$1" "$2" <<'PY'
import subprocess, sys, time
mode, seconds = sys.argv[1], float(sys.argv[2])
width, height, below_ships = 1920, 1080, 100

def grab(x, y, w, h):
    return subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8",
                           "rgb:-"], capture_output=True, check=True).stdout

def highest_enemy():
    data = grab(0, below_ships, width, height - below_ships)
    for row in range(0, height - below_ships, 3):
        line = data[row * width * 3:(row + 1) * width * 3]
        for x in range(0, width, 3):
            r, g, b = line[3 * x], line[3 * x + 1], line[3 * x + 2]
            if g > 120 and g > r + 50 and g > b + 50:
                return x
    return None

def game_over():  # the gold of the headline, where nothing else of level 1 is gold
    data = grab(width // 2 - 300, height // 2 - 90, 600, 110)
    gold = sum(1 for i in range(0, len(data), 3)
               if data[i] > 230 and 150 < data[i + 1] < 215 and data[i + 2] < 110)
    return gold > 300

end = time.time() + seconds
while time.time() < end:
    if mode == "ram" and game_over():
        sys.exit(0)
    x = highest_enemy()
    if x is not None:
        subprocess.run(["xdotool", "mousemove", str(x), "400"] + (["click", "1"] if mode == "hunt" else []))
    time.sleep(0.1)
sys.exit(0 if mode == "hunt" else 1)
PY
}

# The same game, steered into the enemies until no ship is left.
steer ram 240 || { echo "The enemies never ended the game." >&2; exit 1; }
sleep 1.5 # the wreck's explosion fades
import -window root "$root/docs/game-over.png"
stop_game

# Two players on one computer: the keyboard player fires from the left, the mouse player hunts,
# and the corner shows both ships' lives.
./orvane >/dev/null 2>&1 &
game=$!
sleep 3
xdotool key alt+g && sleep 0.4 && xdotool key n && sleep 0.3 && xdotool key m && sleep 0.3 &&
    xdotool key 1
sleep 9
xdotool keydown Right && sleep 0.6 && xdotool keyup Right
(for _ in $(seq 1 40); do xdotool key Return; sleep 0.15; done) &
firing=$!
steer hunt 4
import -window root "$root/docs/status.png"
# The battle at its most telling: of the pictures of a few more seconds of the hunt, the one with
# the most fire of explosions.
steer hunt 5 &
hunting=$!
for n in $(seq 1 24); do
    import -window root "$work/battle-$n.png"
    sleep 0.1
done
wait "$firing" "$hunting"
python3 - "$work" "$root/docs/two-players.png" <<'PY'
import glob, shutil, subprocess, sys
def fire(path):
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout
    return sum(1 for i in range(0, len(data), 3 * 7)
               if data[i] > 220 and 100 < data[i + 1] < 210 and data[i + 2] < 90)
best = max(sorted(glob.glob(sys.argv[1] + "/battle-*.png")), key=fire)
shutil.copy(best, sys.argv[2])
PY
echo "Wrote docs/game-over.png, docs/status.png and docs/two-players.png"
stop_game

# The news: pointing the maker's name at this machine and serving port 80 need root, and any game
# started meanwhile on this machine gets the news too: ORVANE_NO_NEWS set leaves them out.
if [ "$(id -u)" -ne 0 ] || [ -n "${ORVANE_NO_NEWS:-}" ]; then
    echo "Not root, or ORVANE_NO_NEWS set: docs/news.png and docs/about.png are left as they are." >&2
    exit 0
fi
cp /etc/hosts "$work/hosts"
hosts_saved=true
echo "127.0.0.1 $news_host" >>/etc/hosts

# A stand-in for the maker's web server: reads the one-line request and answers with news and a
# build newer than ours, after a status line and headers the game passes over.
python3 - "$work/ready" <<'PY' &
import socket, sys
reply = (b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n"
         b"news.title:\r\n"
         b"news.text:Orvane 11 is out: two new levels and a boss fleet!\r\n"
         b"news.text:Network games now work over IPv6 too.\r\n"
         b"build.file:www.tolvaris.example/download/orvane11.zip\r\n"
         b"build.major: 11\r\n")
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 80))
server.listen(5)
open(sys.argv[1], "w").close()
while True:
    client, _ = server.accept()
    client.settimeout(5)
    request = b""
    try:
        while b"\r\n" not in request:
            data = client.recv(1024)
            if not data:
                break
            request += data
        client.sendall(reply)
    except OSError:
        pass
    client.close()
PY
server=$!
for _ in $(seq 1 50); do
    [ -e "$work/ready" ] && break
    kill -0 "$server" 2>/dev/null || { echo "The news stand-in could not listen on port 80." >&2; exit 1; }
    sleep 0.1
done
[ -e "$work/ready" ] || { echo "The news stand-in did not start." >&2; exit 1; }

./orvane >/dev/null 2>&1 &
game=$!
# The newer build asks whether to download it: No. The news stays over the title picture.
wait_for_window "Arcade game" >/dev/null
xdotool key n
sleep 1
# Six bits a channel keep the picture's glows smooth and the file small.
import -window root "$work/news.png"
convert "$work/news.png" -posterize 64 "$root/docs/news.png"

# Without a window manager nobody hands the keyboard back to the title window once the question
# box is gone, so give it the focus, then About, About the game. The film's first shot flies for
# about half a second from the opening.
title="$(wait_for_window '\.:: Orvane ::\.')"
xdotool windowfocus --sync "$title"
xdotool key alt+a && sleep 0.4 && xdotool key g
sleep 0.25
about="$(wait_for_window 'About the game')"
eval "$(xdotool getwindowgeometry --shell "$about")" # sets X, Y, WIDTH and HEIGHT
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$root/docs/about.png"
echo "Wrote docs/news.png and docs/about.png"

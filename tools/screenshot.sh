#!/usr/bin/env bash
# Takes the README's screenshots: runs the game under a virtual X display, starts a single-player
# game from the keyboard, plays a few seconds and captures the screen. Run it again whenever the
# look changes. Needs: xvfb, xdotool, imagemagick (installed when missing and run as root).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/setup.sh"
ORVANE_PACKAGES+=(xvfb xdotool imagemagick)
orvane_install_packages
orvane_build

display=:71
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
sleep 1

cd "$ORVANE_BUILD/orvane"
./orvane >/dev/null 2>&1 &
game=$!
sleep 3
import -window root "$root/docs/startup.png"

# Alt+G, N, S: a single-player game, then a few seconds of steering and firing with the mouse.
xdotool key alt+g && sleep 0.4 && xdotool key n && sleep 0.3 && xdotool key s
sleep 9
for step in $(seq 1 24); do
    xdotool mousemove $((500 + step * 30)) 700 click 1
    sleep 0.12
done
import -window root "$root/docs/screenshot.png"
echo "Wrote docs/startup.png and docs/screenshot.png"

#!/usr/bin/env python3
"""Holds the right arrow down in a running single-player game and records how the keyboard ship
moves from one picture to the next: how soon after the press it moves, how far it goes between two
pictures, how fast, whether it ever stands still while the key is held (the desktop's key repeat
waits about 0.66 s before its first repeat), and how soon it stops once the key is let go.

    tools/held-arrow.py --display :73 [--seconds 1]

The game must be running a single-player game on a 1920 x 1080 display with the Kestrel alive in
the left half of the screen. The key goes through the XTEST extension from here, so its moment is
known to the millisecond. Needs python3, libX11 and libXtst. Prints its findings and exits non-zero
when the ship was never seen.
"""

import argparse
import ctypes
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from importlib import import_module  # noqa: E402

Screen = import_module("motion-strip").Screen

XK_RIGHT = 0xFF53
BAND_TOP, BAND_HEIGHT = 20, 50  # rows across the ships at the top of the screen
WIDTH = 1920


def kestrel_x(raw, stride):
    """The mean column of the Kestrel's blue in the band, or None: blue, not the white of stars."""
    total = count = 0
    for y in range(0, BAND_HEIGHT, 2):
        row = raw[y * stride: y * stride + 4 * WIDTH]
        for x in range(0, WIDTH, 2):
            b, g, r = row[4 * x], row[4 * x + 1], row[4 * x + 2]
            if b > 170 and r < 110 and b - r > 90:
                total += x
                count += 1
    return total / count if count > 20 else None


class Keyboard:
    def __init__(self, screen):
        self.x11, self.display = screen.x11, screen.display
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XFlush.argtypes = [ctypes.c_void_p]

    def key(self, keysym, down):
        code = self.x11.XKeysymToKeycode(self.display, keysym)
        self.xtst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
        self.x11.XFlush(self.display)


def record(screen, seconds, pictures, start):
    """Appends (seconds since start, ship column) for each new state of the band."""
    last = None
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        raw, stride = screen.band(0, BAND_TOP, WIDTH, BAND_HEIGHT)
        if raw != last:
            last = raw
            pictures.append((time.monotonic() - start, kestrel_x(raw, stride)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--display", default=":0")
    parser.add_argument("--seconds", type=float, default=1.0, help="how long the key is held")
    args = parser.parse_args()

    screen = Screen(args.display)
    keyboard = Keyboard(screen)
    before = []
    record(screen, 0.2, before, time.monotonic())
    seen = [x for _, x in before if x is not None]
    if not seen:
        sys.exit("no Kestrel in the band at the top of the screen")
    home = seen[-1]

    held, after = [], []
    start = time.monotonic()
    keyboard.key(XK_RIGHT, True)
    record(screen, args.seconds, held, start)
    keyboard.key(XK_RIGHT, False)
    released = time.monotonic() - start
    record(screen, 0.4, after, start)

    track = [(t, x) for t, x in held if x is not None]
    moved = [(t, x) for t, x in track if abs(x - home) >= 1]
    if not moved:
        sys.exit("the ship never moved while the arrow was held")
    first_ms = 1000 * moved[0][0]
    steps = [b[1] - a[1] for a, b in zip(track, track[1:])]
    still = longest = 0.0
    for a, b in zip(moved, moved[1:]):
        still = still + (b[0] - a[0]) if abs(b[1] - a[1]) < 1 else 0.0
        longest = max(longest, still)
    speed = (moved[-1][1] - moved[0][1]) / max(1e-3, moved[-1][0] - moved[0][0])
    gone = [t for (t, x), (_, y) in zip(after, after[1:])
            if x is not None and y is not None and abs(y - x) >= 1]
    stop_ms = 1000 * (max(gone) - released) if gone else 0.0

    print(f"{len(held)} pictures while the arrow was held {args.seconds:.2f} s")
    print(f"first move {first_ms:.1f} ms after the press")
    print(f"step between pictures: median {statistics.median(steps):.1f} px, "
          f"largest {max(steps):.1f} px")
    print(f"speed {speed:.0f} px/s; longest stand-still while held {1000 * longest:.0f} ms")
    print(f"last move {stop_ms:.0f} ms after the key was let go")
    if os.environ.get("HELD_ARROW_TRACE"):
        print(" ".join(f"{1000 * t:.0f}:{x:.0f}" for t, x in track))


if __name__ == "__main__":
    main()

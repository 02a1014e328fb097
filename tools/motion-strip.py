#!/usr/bin/env python3
"""Records what the screen shows of a column of the game and how far player lasers move between
two pictures there.

Reads a narrow column of an X display's screen as fast as the X server answers (a few hundred
times a second and more), keeps each state of it that differs from the last (each is a picture the
game presented there), finds the player lasers in it (runs of white in the middle of a laser bolt,
below the ships) and prints how many pictures came a second and how far the lasers moved from one
picture to the next. With --strip it also writes the first pictures side by side as one image, a
strip of consecutive screenshots of that column.

    tools/motion-strip.py --display :85 --x 960 --seconds 3 [--strip strip.png]

The game must be running a game on that display, its mouse ship firing down the column at x (the
mouse at x: a laser's white core lies two pixels right of it). Needs python3 and libX11; --strip
also needs ImageMagick's convert.
"""

import argparse
import ctypes
import statistics
import subprocess
import sys
import tempfile
import time

Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFFFFFFFFFF
SHIPS_BOTTOM = 85  # pixels: the ships' rows at the top of a 1920 x 1080 screen end above this
CORE_RUN = 12  # white pixels in a row down the middle of a bolt: a player laser


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


class Screen:
    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                       ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                       ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            sys.exit(f"cannot open display {display}")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def column(self, left, width, height):
        """The screen's pixels in [left, left + width) x [0, height), as rows of (b, g, r, x)."""
        return self.band(left, 0, width, height)

    def band(self, left, top, width, height):
        """The screen's pixels in [left, left + width) x [top, top + height)."""
        image = self.x11.XGetImage(self.display, self.root, left, top, width, height, ALL_PLANES,
                                   Z_PIXMAP)
        if not image:
            sys.exit("XGetImage failed")
        i = image.contents
        if i.bits_per_pixel != 32:
            sys.exit(f"{i.bits_per_pixel} bits a pixel: a 24-bit screen is wanted")
        raw = ctypes.string_at(i.data, i.bytes_per_line * i.height)
        stride = i.bytes_per_line
        self.x11.XFree(i.data)
        self.x11.XFree(image)
        return raw, stride


def laser_tops(raw, stride, core_x, height):
    """The tops of the white runs down pixel column core_x, below the ships."""
    tops, run = [], 0
    for y in range(SHIPS_BOTTOM, height):
        b, g, r = raw[y * stride + 4 * core_x: y * stride + 4 * core_x + 3]
        if r > 200 and g > 200 and b > 200:
            run += 1
            if run == CORE_RUN:
                tops.append(y - CORE_RUN + 1)
        else:
            run = 0
    return tops


def steps_between(before, after):
    """How far each laser of `after` came from the nearest one above it in `before`: lasers fly
    down, and no two in one column are closer than a tick's flight."""
    steps = []
    for top in after:
        above = [top - b for b in before if 0 <= top - b < 80]
        if above:
            steps.append(min(above))
    return steps


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--display", default=":0")
    parser.add_argument("--x", type=int, required=True, help="the mouse's pixel column")
    parser.add_argument("--seconds", type=float, default=3)
    parser.add_argument("--height", type=int, default=1080)
    parser.add_argument("--strip", help="writes the first 40 pictures side by side to this image")
    args = parser.parse_args()

    screen = Screen(args.display)
    width, left = 24, args.x - 10
    core_x = args.x + 2 - left
    pictures = []  # (seconds, raw, stride) of each new state of the column
    samples = 0
    start = time.monotonic()
    while time.monotonic() - start < args.seconds:
        raw, stride = screen.column(left, width, args.height)
        samples += 1
        if not pictures or raw != pictures[-1][1]:
            pictures.append((time.monotonic() - start, raw, stride))

    lasers = [laser_tops(raw, stride, core_x, args.height) for _, raw, stride in pictures]
    steps = []
    for before, after in zip(lasers, lasers[1:]):
        steps += [s for s in steps_between(before, after) if s > 0]
    gaps = [1000 * (b[0] - a[0]) for a, b in zip(pictures, pictures[1:])]
    print(f"{samples} reads of the column in {args.seconds:.1f} s, "
          f"{samples / args.seconds:.0f} a second")
    print(f"{len(pictures)} pictures: {len(pictures) / args.seconds:.1f} a second; "
          f"gap between pictures median {statistics.median(gaps) if gaps else 0:.1f} ms, "
          f"worst {max(gaps) if gaps else 0:.1f} ms")
    if steps:
        print(f"laser step between consecutive pictures: median {statistics.median(steps):.0f} "
              f"px, smallest {min(steps)} px, largest {max(steps)} px, over {len(steps)} steps")
        histogram = {}
        for s in steps:
            histogram[s] = histogram.get(s, 0) + 1
        print("steps (px: times): " + ", ".join(f"{s}: {n}" for s, n in sorted(histogram.items())))
    else:
        print("no laser moved in the column")

    if args.strip:
        shown = pictures[:40]
        with tempfile.NamedTemporaryFile(suffix=".ppm") as ppm:
            gap = 4
            total = len(shown) * (width + gap)
            ppm.write(f"P6 {total} {args.height} 255\n".encode())
            for y in range(args.height):
                row = bytearray()
                for _, raw, stride in shown:
                    for x in range(width):
                        b, g, r = raw[y * stride + 4 * x: y * stride + 4 * x + 3]
                        row += bytes((r, g, b))
                    row += bytes((60, 60, 60)) * gap
                ppm.write(row)
            ppm.flush()
            subprocess.run(["convert", ppm.name, args.strip], check=True)
        print(f"wrote {len(shown)} consecutive pictures side by side to {args.strip}")


if __name__ == "__main__":
    main()

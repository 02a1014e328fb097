#!/usr/bin/python3
"""How far apart the two screens of a network game are: the helper of tools/two-copies.sh.

    two-copies.py capture --host-fb DIR --guest-fb DIR --out DIR [--every 2] [--seconds 60]
    two-copies.py report DIR [--mark N]

`capture` reads the two Xvfb screens from their framebuffer files (Xvfb -fbdir), one right
after the other, every EVERY seconds, and keeps them as host-NNN.png and guest-NNN.png with
the times each was read in times.tsv. `report` finds the enemies on each pair, matches every
enemy on the host's screen to the nearest on the guest's, reads KILLS in each status corner
(with tesseract; the two corners' pixels are compared as well) and prints the figures;
`--mark N` also writes marked-NNN.png, the pair N side by side with the enemies boxed.

Needs Debian's python3-numpy and python3-pil; tesseract-ocr for the KILLS figure.
"""
import argparse
import io
import mmap
import os
import re
import shutil
import struct
import subprocess
import sys
import time

import numpy as np
from PIL import Image, ImageDraw, ImageOps

# The screen at 1920 x 1080: the ships sit in the top band, the status in the bottom left.
SHIP_BAND = 100  # an object whose centre is above this line is a ship (or an enemy leaving)
STATUS_BOX = (0, 1000, 480, 1080)  # left, top, right, bottom
TEXT_ROWS = (1020, 1062)  # the status box's line of lettering, 15 to 17 pixels tall
CELL = 4  # objects are found on a grid of 4 x 4 pixel cells
MIN_SIDE = 30  # an enemy is at least this wide and tall; lasers are 5 wide, stars smaller
FAR = 60  # px: a host enemy with no guest enemy nearer than this has no counterpart


# --- reading the screens ---------------------------------------------------------------

class Framebuffer:
    """One Xvfb screen, read from the XWD file that Xvfb -fbdir keeps in memory."""

    def __init__(self, path):
        with open(path, "rb") as f:
            head = struct.unpack(">25I", f.read(100))
        if head[1] != 7:
            raise ValueError(f"{path}: not an XWD file of version 7")
        (size, _, _, depth, width, height, _, byte_order, _, _, _, bpp, line) = head[:13]
        ncolors = head[19]
        if bpp != 32 or depth != 24:
            raise ValueError(f"{path}: wants a 24-bit screen at 32 bits a pixel, has {depth}/{bpp}")
        self.file = open(path, "rb")
        self.map = mmap.mmap(self.file.fileno(), 0, access=mmap.ACCESS_READ)
        self.width, self.height, self.line = width, height, line
        self.little = byte_order == 0
        self.offset = size + 12 * ncolors
        self.length = line * height

    def grab(self):
        """The screen's bytes as they stand (a copy)."""
        return bytes(self.map[self.offset:self.offset + self.length])

    def picture(self, raw):
        """An RGB image of bytes from grab()."""
        pixels = np.frombuffer(raw, np.uint8).reshape(self.height, self.line // 4, 4)[:, :self.width]
        order = [2, 1, 0] if self.little else [1, 2, 3]
        return Image.fromarray(np.ascontiguousarray(pixels[:, :, order]), "RGB")

    def close(self):
        self.map.close()
        self.file.close()


def capture(host_fb, guest_fb, out, every, seconds, first=1, clock=time.monotonic):
    """Reads both screens every `every` s for `seconds` s (once for 0), numbering the pairs
    from `first` (times.tsv is added to after 1); returns the number of pairs kept."""
    os.makedirs(out, exist_ok=True)
    host, guest = Framebuffer(host_fb), Framebuffer(guest_fb)
    start = clock()
    count = 0
    with open(os.path.join(out, "times.tsv"), "w" if first == 1 else "a") as times:
        if first == 1:
            times.write("pair\thost_s\tguest_s\tapart_ms\n")
        while True:
            due = start + count * every
            if due > start + seconds:
                break
            wait = due - clock()
            if wait > 0:
                time.sleep(wait)
            t_host = clock()
            raw_host = host.grab()
            t_guest = clock()
            raw_guest = guest.grab()
            t_end = clock()
            # Each screen's time is the middle of its read.
            a = (t_host + t_guest) / 2 - start
            b = (t_guest + t_end) / 2 - start
            count += 1
            n = first + count - 1
            host.picture(raw_host).save(os.path.join(out, f"host-{n:03d}.png"), compress_level=1)
            guest.picture(raw_guest).save(os.path.join(out, f"guest-{n:03d}.png"), compress_level=1)
            times.write(f"{n}\t{a:.4f}\t{b:.4f}\t{(b - a) * 1000:.2f}\n")
            times.flush()
    host.close()
    guest.close()
    return count


# --- finding the enemies ---------------------------------------------------------------

def sprite_mask(rgb):
    """The pixels of a sprite: vivid and bright enough, where the sky is dark and the stars white."""
    rgb = rgb.astype(np.int16)
    top = rgb.max(axis=2)
    chroma = top - rgb.min(axis=2)
    return (chroma > 60) & (top > 90)


def objects(mask, cell=CELL, reach=2):
    """Boxes (left, top, right, bottom) of the groups of masked cells; cells up to `reach` cells
    apart belong to one group."""
    h, w = mask.shape
    h, w = h - h % cell, w - w % cell
    cells = mask[:h, :w].reshape(h // cell, cell, w // cell, cell).any(axis=(1, 3))
    ys, xs = np.nonzero(cells)
    index = {(int(y), int(x)): i for i, (y, x) in enumerate(zip(ys, xs))}
    parent = list(range(len(index)))

    def root(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    for (y, x), i in index.items():
        for dy in range(0, reach + 1):
            for dx in range(-reach, reach + 1):
                if dy == 0 and dx <= 0:
                    continue
                j = index.get((y + dy, x + dx))
                if j is not None:
                    a, b = root(i), root(j)
                    if a != b:
                        parent[a] = b
    boxes = {}
    for (y, x), i in index.items():
        r = root(i)
        l, t, rr, bb = boxes.get(r, (x, y, x, y))
        boxes[r] = (min(l, x), min(t, y), max(rr, x), max(bb, y))
    return sorted((l * cell, t * cell, (r + 1) * cell, (b + 1) * cell) for l, t, r, b in boxes.values())


def is_enemy(box, band=SHIP_BAND):
    left, top, right, bottom = box
    cx, cy = (left + right) / 2, (top + bottom) / 2
    sl, st, sr, sb = STATUS_BOX
    if sl <= cx < sr and st <= cy < sb:
        return False
    return right - left >= MIN_SIDE and bottom - top >= MIN_SIDE and cy >= band


def enemies(rgb, band=SHIP_BAND):
    """Boxes of the enemies on a screen (an RGB array) below the ships' band; explosions count
    as enemies."""
    return [b for b in objects(sprite_mask(rgb)) if is_enemy(b, band)]


def centre(box):
    return ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)


def nearest(host, guest):
    """For each host point, the nearest guest point as (distance, dx, dy), guest minus host;
    nothing when the guest has no points."""
    if not guest:
        return []
    g = np.asarray(guest, float)
    found = []
    for p in np.asarray(host, float):
        d = g - p
        i = int(np.hypot(d[:, 0], d[:, 1]).argmin())
        found.append((float(np.hypot(*d[i])), float(d[i, 0]), float(d[i, 1])))
    return found


def percentile(values, q):
    """The q-th percentile (0..100), linear between the ranks; None of nothing."""
    return float(np.percentile(values, q)) if len(values) else None


# --- the status corner -----------------------------------------------------------------

def _png_bytes(image):
    buffer = io.BytesIO()
    image.save(buffer, "PNG")
    return buffer.getvalue()


def kills_ink(rgb, gap=7, light=150, tallest=20):
    """The lettering of the last two words of the status box ("KILLS n" or "KILLS n/m"), cut
    tight, as a boolean array; None if the box holds no such lettering, or an enemy behind it
    makes it taller than `tallest`. The lettering is light and nearly grey (enemies are mostly
    vivid); words are runs of lettered columns more than `gap` columns apart."""
    left, _, right, _ = STATUS_BOX
    top, bottom = TEXT_ROWS
    box = rgb[top:bottom, left:right].astype(np.int16)
    ink = (box.mean(axis=2) > light) & (box.max(axis=2) - box.min(axis=2) < 80)
    columns = np.nonzero(ink.any(axis=0))[0]
    if not len(columns):
        return None
    starts = [columns[0]] + [b for a, b in zip(columns, columns[1:]) if b - a > gap]
    words = ink[:, starts[-2] if len(starts) > 1 else starts[0]:columns[-1] + 1]
    rows = np.nonzero(words.any(axis=1))[0]
    if rows[-1] - rows[0] + 1 > tallest:
        return None
    return words[rows[0]:rows[-1] + 1]


def same_ink(a, b, tolerance=0.01):
    """Whether two kills_ink() crops show the same lettering: the same size (a pixel either way)
    and, on their common part, fewer than `tolerance` of the pixels different (the same figure
    drawn a pixel further along differs in 0.2%, one digit another in 2% and more)."""
    if a is None or b is None:
        return False
    if abs(a.shape[0] - b.shape[0]) > 1 or abs(a.shape[1] - b.shape[1]) > 1:
        return False
    h, w = min(a.shape[0], b.shape[0]), min(a.shape[1], b.shape[1])
    return float((a[:h, :w] != b[:h, :w]).mean()) < tolerance


def read_kills(ink):
    """The KILLS figure in a kills_ink() crop read by tesseract: (n, m or None), or None when
    tesseract is missing or reads no such figure."""
    if ink is None or not shutil.which("tesseract"):
        return None
    letters = Image.fromarray(np.where(ink, 0, 255).astype(np.uint8), "L")
    page = Image.new("L", (letters.width + 40, letters.height + 40), 255)
    page.paste(letters, (20, 20))
    page = page.resize((page.width * 3, page.height * 3), Image.LANCZOS)
    run = subprocess.run(["tesseract", "stdin", "stdout", "--psm", "7",
                          "-c", "tessedit_char_whitelist=KILS0123456789/"],
                         input=_png_bytes(page), capture_output=True)
    return parse_kills(run.stdout.decode(errors="replace"))


def parse_kills(text):
    """'KILLS n' or 'KILLS n/m' as tesseract reads it (spaces may go): (n, m or None), or None."""
    found = re.search(r"KIL+S\s*(\d+)(?:\s*/\s*(\d+))?", text.replace(" ", ""))
    if not found:
        return None
    return int(found.group(1)), (int(found.group(2)) if found.group(2) else None)


# --- the report -------------------------------------------------------------------------

def pairs(folder):
    names = sorted(n for n in os.listdir(folder) if re.fullmatch(r"host-\d+\.png", n))
    return [int(n[5:-4]) for n in names if os.path.exists(os.path.join(folder, f"guest-{n[5:]}"))]


def load(folder, kind, n):
    return Image.open(os.path.join(folder, f"{kind}-{n:03d}.png")).convert("RGB")


def analyse_pair(host_image, guest_image):
    h, g = np.asarray(host_image), np.asarray(guest_image)
    hb, gb = enemies(h), enemies(g)
    # An enemy just below the ships' band on one screen may be just inside it on the other.
    hc, gc = enemies(h, SHIP_BAND - 40), enemies(g, SHIP_BAND - 40)
    there = nearest([centre(b) for b in hb], [centre(b) for b in gc])
    dist = [d for d, _, _ in there]
    back = [d for d, _, _ in nearest([centre(b) for b in gb], [centre(b) for b in hc])]
    hw, gw = kills_ink(h), kills_ink(g)
    return {
        "host": hb, "guest": gb, "dist": dist, "dy": [dy for d, _, dy in there if d <= FAR],
        "host_ink": hw, "guest_ink": gw,
        "host_alone": sum(d > FAR for d in dist) if gc else len(hb),
        "guest_alone": sum(d > FAR for d in back) if hc else len(gb),
        "same_corner": same_ink(hw, gw),
    }


def mark(host_image, guest_image, result, path):
    """The pair side by side (half size), enemies boxed: green with a counterpart, red without."""
    out = Image.new("RGB", (host_image.width * 2 + 10, host_image.height), (255, 255, 255))
    for i, (image, boxes, other) in enumerate(((host_image, result["host"], result["guest"]),
                                               (guest_image, result["guest"], result["host"]))):
        image = image.copy()
        draw = ImageDraw.Draw(image)
        near = nearest([centre(b) for b in boxes], [centre(b) for b in other])
        for j, b in enumerate(boxes):
            colour = (0, 255, 0) if near and near[j][0] <= FAR else (255, 0, 0)
            draw.rectangle(b, outline=colour, width=3)
        draw.text((900, 1040), "host" if i == 0 else "guest", fill=(255, 255, 255))
        out.paste(image, (i * (host_image.width + 10), 0))
    out.resize((out.width // 2, out.height // 2), Image.LANCZOS).save(path)


def report(folder, mark_pair=None, settled=None, out=sys.stdout):
    """Prints a line for each pair and the figures of them all; `settled` is a pair taken after
    the players stopped firing and the news had time to arrive, whose KILLS are told apart."""
    numbers = pairs(folder)
    if not numbers:
        print(f"two-copies: no screenshot pairs in {folder}", file=sys.stderr)
        return 1
    all_dist, all_dy, lines = [], [], []
    host_alone = guest_alone = host_total = guest_total = 0
    last_kills = settled_kills = (None, None)
    kills_equal = kills_read = corners_same = 0
    apart = _apart_times(folder)
    for n in numbers:
        hi, gi = load(folder, "host", n), load(folder, "guest", n)
        r = analyse_pair(hi, gi)
        all_dist += r["dist"]
        all_dy += r["dy"]
        host_total += len(r["host"])
        guest_total += len(r["guest"])
        host_alone += r["host_alone"]
        guest_alone += r["guest_alone"]
        corners_same += r["same_corner"]
        kh, kg = read_kills(r["host_ink"]), read_kills(r["guest_ink"])
        if kh and kg:
            kills_read += 1
            kills_equal += kh[0] == kg[0]
            last_kills = (kh, kg)
        if n == settled:
            settled_kills = (kh, kg)
        med = percentile(r["dist"], 50)
        lines.append(f"pair {n:3d}: host {len(r['host']):2d} guest {len(r['guest']):2d} enemies,"
                     f" median {_px(med)} px, worst {_px(max(r['dist'], default=None))} px,"
                     f" alone {r['host_alone']}/{r['guest_alone']},"
                     f" KILLS {_kills(kh)} / {_kills(kg)}"
                     f"{'' if r['same_corner'] else ' (KILLS lettering differs)'}"
                     f"{'' if n not in apart else f', read {apart[n]:.1f} ms apart'}")
        if mark_pair == n:
            mark(hi, gi, r, os.path.join(folder, f"marked-{n:03d}.png"))
    for line in lines:
        print(line, file=out)
    print(f"pairs: {len(numbers)}; enemies on the host's screens {host_total},"
          f" on the guest's {guest_total}; matched {len(all_dist)}", file=out)
    print(f"distance host enemy -> nearest guest enemy: median {_px(percentile(all_dist, 50))} px,"
          f" 90th percentile {_px(percentile(all_dist, 90))} px,"
          f" worst {_px(max(all_dist, default=None))} px", file=out)
    print(f"height on the guest's screen minus the host's (within {FAR} px): median"
          f" {_px(percentile(all_dy, 50))} px (enemies rise: more than 0, the guest's trail)", file=out)
    print(f"with no counterpart within {FAR} px: {host_alone} on the host's screens,"
          f" {guest_alone} on the guest's", file=out)
    if kills_read or last_kills != (None, None):
        print(f"KILLS at the last pair read: host {_kills(last_kills[0])}, guest {_kills(last_kills[1])};"
              f" equal in {kills_equal} of {kills_read} pairs read", file=out)
    else:
        print("KILLS: not read (no tesseract, or nothing it could read)", file=out)
    if settled in numbers:
        print(f"KILLS once settled (pair {settled}, the players had stopped firing): host"
              f" {_kills(settled_kills[0])}, guest {_kills(settled_kills[1])}", file=out)
    print(f"KILLS lettering alike pixel by pixel in {corners_same} of {len(numbers)} pairs", file=out)
    return 0


def _apart_times(folder):
    path = os.path.join(folder, "times.tsv")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        rows = [line.split("\t") for line in f.read().splitlines()[1:] if line]
    return {int(r[0]): float(r[3]) for r in rows}


def _px(value):
    return "-" if value is None else f"{value:.1f}"


def _kills(k):
    if not k:
        return "?"
    return f"{k[0]}" if k[1] is None else f"{k[0]}/{k[1]}"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    c = sub.add_parser("capture")
    c.add_argument("--host-fb", required=True, help="the host display's Xvfb -fbdir folder")
    c.add_argument("--guest-fb", required=True, help="the guest display's Xvfb -fbdir folder")
    c.add_argument("--out", required=True)
    c.add_argument("--every", type=float, default=2.0)
    c.add_argument("--seconds", type=float, default=60.0, help="0 for one pair")
    c.add_argument("--first", type=int, default=1, help="the first pair's number")
    r = sub.add_parser("report")
    r.add_argument("folder")
    r.add_argument("--mark", type=int, default=None, help="write marked-NNN.png for pair N")
    r.add_argument("--settled", type=int, default=None,
                   help="pair N was taken after the players stopped firing")
    args = parser.parse_args(argv)
    if args.command == "capture":
        if args.every <= 0 or args.seconds < 0 or args.first < 1:
            parser.error("--every takes a positive number, --seconds one from 0, --first from 1")
        fb = lambda d: os.path.join(d, "Xvfb_screen0")
        count = capture(fb(args.host_fb), fb(args.guest_fb), args.out, args.every, args.seconds,
                        args.first)
        print(f"two-copies: {count} pairs in {args.out}")
        return 0
    return report(args.folder, args.mark, args.settled)


if __name__ == "__main__":
    sys.exit(main())

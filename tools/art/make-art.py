#!/usr/bin/env python3
"""Writes the generated pictures of assets/art: the sky, the laser bolts and the explosions' frames.

    tools/art/make-art.py            writes them into assets/art
    tools/art/make-art.py --check    writes nothing; fails if a committed file differs from what
                                     this script makes

Every picture is plain SVG 1.1 of the kind Qt's QSvgRenderer draws (assets/art/README.md): shapes,
paths, gradients, opacity and transforms only; glow is layered semi-transparent shapes and light
falls from the top left. The random parts (stars, spikes, smoke, debris) come from fixed seeds, so
the same script gives the same bytes on every run and a changed picture in a diff is a changed line
here. Python 3 standard library only.
"""

import argparse
import math
import os
import random
import sys

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art")


def num(v):
    """A coordinate, at most one decimal, without a trailing .0."""
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    return s


def op(v):
    """An opacity in [0, 1], two decimals, no leading zero."""
    v = max(0.0, min(1.0, v))
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return s if s not in ("", "0.") else "0"


class Svg:
    def __init__(self, comment, w, h, vw, vh):
        self.head = (f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- Orvane: {comment} -->\n'
                     f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{w}" '
                     f'height="{h}" viewBox="0 0 {vw} {vh}">\n')
        self.defs, self.body, self.ids = [], [], set()

    def stops(self, stops):
        out = []
        for offset, colour, *alpha in stops:
            a = f' stop-opacity="{op(alpha[0])}"' if alpha and alpha[0] < 1 else ""
            out.append(f'      <stop offset="{op(offset)}" stop-color="{colour}"{a}/>')
        return "\n".join(out)

    def radial(self, gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        if gid in self.ids:
            return f"url(#{gid})"
        self.ids.add(gid)
        focus = "" if fx is None else f' fx="{op(fx)}" fy="{op(fy)}"'
        self.defs.append(f'    <radialGradient id="{gid}" cx="{op(cx)}" cy="{op(cy)}" r="{op(r)}"'
                         f'{focus}>\n{self.stops(stops)}\n    </radialGradient>')
        return f"url(#{gid})"

    def linear(self, gid, stops, x1, y1, x2, y2, user=False):
        if gid in self.ids:
            return f"url(#{gid})"
        self.ids.add(gid)
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        pos = (f'x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}"' if user else
               f'x1="{op(x1)}" y1="{op(y1)}" x2="{op(x2)}" y2="{op(y2)}"')
        self.defs.append(f'    <linearGradient id="{gid}" {pos}{units}>\n{self.stops(stops)}\n'
                         f'    </linearGradient>')
        return f"url(#{gid})"

    def add(self, line, indent=2):
        self.body.append(" " * indent + line)

    def text(self):
        defs = "  <defs>\n" + "\n".join(self.defs) + "\n  </defs>\n" if self.defs else ""
        return self.head + defs + "\n".join(self.body) + "\n</svg>\n"


def circle(cx, cy, r, fill, opacity=1.0, extra=""):
    o = f' opacity="{op(opacity)}"' if opacity < 1 else ""
    return f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" fill="{fill}"{o}{extra}/>'


def ellipse(cx, cy, rx, ry, fill, opacity=1.0, rot=0.0):
    o = f' opacity="{op(opacity)}"' if opacity < 1 else ""
    t = f' transform="rotate({num(rot)} {num(cx)} {num(cy)})"' if rot else ""
    return (f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" '
            f'fill="{fill}"{o}{t}/>')


def polygon(points):
    return "M" + " L".join(f"{num(x)},{num(y)}" for x, y in points) + " Z"


# --- the sky -------------------------------------------------------------------------------------

SKY_W, SKY_H = 1920, 1080
# What every screen shape keeps of the sky when it is drawn covering the screen (centred, aspect
# kept): 5:4 keeps x 285..1635, 21:9 keeps y 135..945. Bright stars stay inside it.
SAFE = (300, 250, 1620, 930)
DUST_COLOURS = ["#ffffff", "#dfe8ff", "#cfe0ff", "#bcd4ff", "#e8dcff", "#fff0d8"]


def band_y(x):
    """The middle line of the nebula's band, rising from the lower left to the upper right."""
    return 900 - 0.36 * x


def make_sky():
    rng = random.Random(1920)
    s = Svg("deep-space sky, full bleed. Drawn from the vector at the screen's size, covering it "
            "with its aspect kept (centred, the overflow cut off); no edge fades, nothing important "
            "lies near the edges, and the top strip is calm for the status text.",
            SKY_W, SKY_H, SKY_W, SKY_H)
    sky = s.linear("sky", [(0, "#0e0c28"), (0.45, "#080a1e"), (1, "#060716")],
                   0, 0, 640, 1080, user=True)
    neb = {
        "Purple": ("#7a2ea8", "#4a1a78", "#200a40", 0.28),
        "Blue": ("#2a5ab8", "#18306e", "#0a1430", 0.24),
        "Rose": ("#c03a7a", "#6a1a50", "#300a28", 0.20),
    }
    for name, (c0, c1, c2, a) in neb.items():
        s.radial("neb" + name, [(0, c0, a), (0.3, c0, a * 0.7), (0.6, c1, a * 0.3),
                                (0.82, c2, a * 0.08), (1, c2, 0)])
    s.radial("dust", [(0, "#020208", 0.55), (0.6, "#020208", 0.3), (1, "#020208", 0)])
    s.radial("lift", [(0, "#1a1a48", 0.35), (0.6, "#121238", 0.15), (1, "#0a0a24", 0)])
    s.radial("starGlow", [(0, "#ffffff"), (0.2, "#cfe4ff", 0.8), (1, "#6a8aff", 0)])
    s.radial("starGlowWarm", [(0, "#ffffff"), (0.2, "#ffe6c0", 0.8), (1, "#ff9a50", 0)])

    s.add(f'<rect x="0" y="0" width="{SKY_W}" height="{SKY_H}" fill="{sky}"/>')
    s.add("<!-- a faint lift of the deep blue where the band of nebula runs -->")
    s.add(ellipse(1000, 560, 1050, 430, "url(#lift)", rot=-19))
    s.add("<!-- faint nebula: a veil of purple, blue and rose drifting across the middle, from the "
          "lower left to the upper right -->")
    veil = [  # cx, cy, rx, ry, rotation, colour, opacity
        (930, 580, 760, 300, -21, "Purple", 0.9),
        (1230, 430, 500, 220, -17, "Blue", 0.95),
        (700, 670, 480, 220, -26, "Rose", 0.9),
        (1520, 330, 400, 160, -13, "Purple", 0.8),
        (400, 800, 440, 180, -30, "Blue", 0.95),
        (980, 560, 420, 130, -22, "Rose", 0.7),
        (1500, 780, 420, 220, 18, "Purple", 0.55),
        (330, 430, 320, 150, -18, "Blue", 0.5),
        (1750, 560, 300, 160, -24, "Rose", 0.45),
        (170, 640, 260, 140, -35, "Purple", 0.5),
    ]
    for cx, cy, rx, ry, rot, name, o in veil:
        s.add(ellipse(cx, cy, rx, ry, f"url(#neb{name})", o, rot))
    s.add("<!-- darker lanes of dust across the veil -->")
    for cx, cy, rx, ry, rot, o in [(860, 640, 440, 70, -23, 0.6), (1300, 455, 320, 54, -18, 0.5),
                                   (560, 745, 280, 60, -28, 0.45)]:
        s.add(ellipse(cx, cy, rx, ry, "url(#dust)", o, rot))

    # Distant dust of stars: spread all over, thicker along the band; fainter in the top strip.
    stars = []
    for i in range(1050):
        if i < 620:
            x, y = rng.uniform(2, SKY_W - 2), rng.uniform(2, SKY_H - 2)
        else:
            x = rng.uniform(2, SKY_W - 2)
            y = band_y(x) + rng.gauss(0, 120)
            if not 2 < y < SKY_H - 2:
                continue
        r = rng.choice([0.6, 0.7, 0.7, 0.8, 0.8, 0.9, 1.0, 1.1])
        level = rng.choice([0.35, 0.5, 0.5, 0.65, 0.8])
        if y < 130:
            level = min(level, 0.5)
        stars.append((rng.choice(DUST_COLOURS), level, x, y, r))
    s.add("<!-- distant dust of stars, thicker along the band -->")
    for colour in DUST_COLOURS:
        for level in (0.35, 0.5, 0.65, 0.8):
            group = [st for st in stars if st[0] == colour and st[1] == level]
            if not group:
                continue
            s.add(f'<g fill="{colour}" opacity="{op(level)}">')
            for _, _, x, y, r in sorted(group, key=lambda st: (st[3], st[2])):
                s.add(f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(r)}"/>', 4)
            s.add("</g>")

    # Nearer stars with a small glow, out of the top strip and of the top left corner, where the
    # status text sits on every screen shape.
    s.add("<!-- nearer stars, each a small glow with a crisp centre -->")
    for _ in range(100):
        x, y = rng.uniform(20, SKY_W - 20), rng.uniform(150, SKY_H - 20)
        while x < 760 and y < 280:
            x, y = rng.uniform(20, SKY_W - 20), rng.uniform(150, SKY_H - 20)
        r = rng.uniform(1.4, 2.1)
        glow = "url(#starGlowWarm)" if rng.random() < 0.15 else "url(#starGlow)"
        s.add(circle(x, y, r * 2.8, glow, 0.45))
        s.add(circle(x, y, r, rng.choice(DUST_COLOURS[:5])))

    # A few bright stars with glints, where every screen shape keeps them.
    s.add("<!-- a few bright stars with glints -->")
    bright = [(520, 330, 8, False), (1180, 280, 8, True), (860, 520, 9, False),
              (420, 770, 9, False), (1400, 610, 8, True), (700, 880, 8, False),
              (1560, 420, 9, False), (1040, 760, 8, False), (320, 540, 8, True),
              (1290, 860, 8, False), (640, 270, 7, False), (1480, 300, 7, False)]
    for x, y, r, warm in bright:
        assert SAFE[0] <= x <= SAFE[2] and SAFE[1] <= y <= SAFE[3]
        s.add(circle(x, y, r, "url(#starGlowWarm)" if warm else "url(#starGlow)", 0.55))
        g = r * 1.3
        s.add(f'<path d="M{num(x)},{num(y - g)} L{num(x)},{num(y + g)} M{num(x - g)},{num(y)} '
              f'L{num(x + g)},{num(y)}" stroke="#e8f0ff" stroke-width="1" stroke-linecap="round" '
              f'opacity="0.4"/>')
        s.add(circle(x, y, 2.2, "#ffffff"))
    return s.text()


# --- the laser bolts -----------------------------------------------------------------------------

# name: (what, outer halo, inner halo, sheath, core, flies down)
LASERS = {
    "laser_player": ("a player's laser bolt, cyan: one player's shots", "#0088ff", "#22ccff",
                     "#a8f6ff", "#ffffff", True),
    "laser_player_blue": ("player 1's laser bolt, blue like the Kestrel (ship0.svg)", "#1c4cff",
                          "#3a86ff", "#b0d0ff", "#ffffff", True),
    "laser_player_gold": ("player 2's laser bolt, gold like the Sunhawk (ship1.svg)", "#ffa000",
                          "#ffc42a", "#ffea98", "#fffcec", True),
    "laser_enemy": ("an enemy's laser bolt, red-orange", "#ff2000", "#ff5224", "#ffb890",
                    "#fff0de", False),
}


def flip(path_points, down):
    return path_points if down else [(x, 260 - y) for x, y in path_points]


def capsule(x0, x1, tail, tail_len, head, head_len, down):
    """A bolt's outline between x0 and x1: a long point at the tail (where it comes from) and a
    round head (where it flies), as a path of cubic curves; viewBox units (10 a pixel)."""
    xm = (x0 + x1) / 2
    # Drawn flying down: tail at the top, head at the bottom; mirrored for a bolt flying up.
    pts = [(xm, tail), (x1 - (x1 - x0) * 0.2, tail + tail_len * 0.35), (x1, tail + tail_len * 0.7),
           (x1, tail + tail_len), (x1, head - head_len), (x1, head - head_len * 0.45),
           (xm + (x1 - x0) * 0.28, head), (xm, head), (xm - (x1 - x0) * 0.28, head),
           (x0, head - head_len * 0.45), (x0, head - head_len), (x0, tail + tail_len),
           (x0, tail + tail_len * 0.7), (x0 + (x1 - x0) * 0.2, tail + tail_len * 0.35)]
    p = flip(pts, down)
    f = lambda q: f"{num(q[0])},{num(q[1])}"
    return (f"M{f(p[0])} C{f(p[1])} {f(p[2])} {f(p[3])} L{f(p[4])} C{f(p[5])} {f(p[6])} {f(p[7])} "
            f"C{f(p[8])} {f(p[9])} {f(p[10])} L{f(p[11])} C{f(p[12])} {f(p[13])} {f(p[0])} Z")


def make_laser(what, outer, inner, sheath, core, down):
    s = Svg(f"{what}. 5 x 26 pixels, its hit box: a near-white core down the middle in a coloured "
            f"glow that fades out at the sides, a pointed tail and a rounded head, the head "
            f"{'at the bottom (it flies down)' if down else 'at the top (it flies up)'}.",
            5, 26, 50, 260)
    halo = s.linear("halo", [(0, outer, 0), (0.2, outer, 0.42), (0.38, inner, 0.82),
                             (0.5, inner, 0.95), (0.62, inner, 0.82), (0.8, outer, 0.42),
                             (1, outer, 0)], 0, 0, 1, 0)
    glow = s.linear("sheath", [(0, sheath, 0), (0.3, sheath, 0.55), (0.5, sheath, 0.95),
                               (0.7, sheath, 0.55), (1, sheath, 0)], 0, 0, 1, 0)
    s.add("<!-- coloured glow, fading to nothing at the left and right edges -->")
    s.add(f'<path d="{capsule(0, 50, 0, 70, 260, 26, down)}" fill="{halo}"/>')
    s.add("<!-- a paler sheath close around the core -->")
    s.add(f'<path d="{capsule(11, 39, 10, 64, 251, 18, down)}" fill="{glow}"/>')
    s.add("<!-- the white-hot core, one pixel wide, and its brighter head -->")
    s.add(f'<path d="{capsule(19.5, 30.5, 18, 52, 245, 10, down)}" fill="{core}"/>')
    hy = 234 if down else 26
    s.add(ellipse(25, hy, 10, 15, core, 0.4))
    return s.text()


# --- the explosions ------------------------------------------------------------------------------

def ease_out(t):
    return 1 - (1 - t) ** 2


def spiky(cx, cy, n, rin, rout, spikes, sx=1.0, sy=1.0):
    """A burst of n spikes: spikes gives each its angle offset and length factors (fixed per
    explosion, so the spikes keep their places from frame to frame)."""
    pts = []
    for i, (da, fo, fi) in enumerate(spikes[:n]):
        a = 2 * math.pi * i / n + da
        b = 2 * math.pi * (i + 0.5) / n + da * 0.5
        pts.append((cx + math.cos(a) * rout * fo * sx, cy + math.sin(a) * rout * fo * sy))
        pts.append((cx + math.cos(b) * rin * fi * sx, cy + math.sin(b) * rin * fi * sy))
    return polygon(pts)


def debris_piece(rng, size):
    n = rng.choice([3, 4, 4, 5])
    return [(size * rng.uniform(0.55, 1.0) * math.cos(2 * math.pi * i / n + rng.uniform(-0.4, 0.4)),
             size * rng.uniform(0.35, 0.8) * math.sin(2 * math.pi * i / n + rng.uniform(-0.4, 0.4)))
            for i in range(n)]


def draw_debris(s, cx, cy, pieces, reach, t, hull, rim, lit, alpha, hot):
    """Hull fragments flying out; lit on the edge that faces the top left."""
    for ang, speed, shape, spin, turn in pieces:
        d = (0.12 + 0.88 * ease_out(t)) * speed
        x, y = cx + math.cos(ang) * reach[0] * d, cy + math.sin(ang) * reach[1] * d
        rot = turn + spin * t
        pts = [(x + px * math.cos(rot) - py * math.sin(rot), y + px * math.sin(rot) + py * math.cos(rot))
               for px, py in shape]
        if hot > 0:
            s.add(circle(x, y, max(abs(v) for p in shape for v in p) * 1.25, "url(#ember)", hot * alpha))
        s.add(f'<path d="{polygon(pts)}" fill="{hull}" stroke="{rim}" stroke-width="5" '
              f'stroke-linejoin="round" opacity="{op(alpha)}"/>')
        best, edge = -1e9, None
        for i in range(len(pts)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            nx, ny = (b[1] - a[1]), -(b[0] - a[0])  # outward for a counter-clockwise shape
            ln = math.hypot(nx, ny) or 1
            face = (-nx - ny) / ln
            if face > best:
                best, edge = face, (a, b)
        if edge and best > 0:
            (ax, ay), (bx, by) = edge
            s.add(f'<path d="M{num(ax)},{num(ay)} L{num(bx)},{num(by)}" stroke="{lit}" '
                  f'stroke-width="8" stroke-linecap="round" opacity="{op(alpha)}"/>')


def embers(s, cx, cy, streaks, reach, t, colour, alpha, length):
    for ang, speed in streaks:
        d = (0.25 + 0.75 * ease_out(t)) * speed
        x, y = cx + math.cos(ang) * reach[0] * d, cy + math.sin(ang) * reach[1] * d
        lx, ly = math.cos(ang) * length, math.sin(ang) * length
        path = f'M{num(x - lx)},{num(y - ly)} L{num(x)},{num(y)}'
        s.add(f'<path d="{path}" stroke="{colour}" stroke-width="16" stroke-linecap="round" '
              f'opacity="{op(alpha * 0.6)}"/>')
        s.add(f'<path d="{path}" stroke="#ffffff" stroke-width="6" stroke-linecap="round" '
              f'opacity="{op(alpha)}"/>')


def ring(s, cx, cy, rx, ry, gid, colour, alpha, width=0.1, hot="#ffffff"):
    """A shock ring: an ellipse whose gradient is clear inside and glows in a thin band at its
    rim, brightest just inside the edge."""
    g = s.radial(gid, [(0, colour, 0), (1 - width, colour, 0), (1 - width * 0.4, colour, 0.6),
                       (1 - width * 0.2, hot, 0.8), (1, colour, 0)])
    s.add(ellipse(cx, cy, rx, ry, g, alpha))


def smoke_puffs(s, cx, cy, puffs, radius, squash, size, alpha):
    """Loose puffs of smoke around the centre, with gaps between them; puffs gives each its angle,
    distance factor and size factor (fixed per explosion)."""
    s.add(f'<g opacity="{op(alpha)}">')
    for ang, far, big in puffs:
        s.add(circle(cx + math.cos(ang) * radius * far, cy + math.sin(ang) * radius * far * squash,
                     size * big, "url(#smoke)"), 4)
    s.add("</g>")


def sparks(s, cx, cy, streaks, reach, t, alpha, size, trail):
    """Glowing embers flying out, each with a short fading trail behind it."""
    for ang, speed in streaks:
        d = (0.25 + 0.75 * ease_out(t)) * speed
        x, y = cx + math.cos(ang) * reach[0] * d, cy + math.sin(ang) * reach[1] * d
        if trail:
            lx, ly = math.cos(ang) * trail, math.sin(ang) * trail
            s.add(f'<path d="M{num(x - lx)},{num(y - ly)} L{num(x)},{num(y)}" stroke="#ffb040" '
                  f'stroke-width="{num(size * 0.5)}" stroke-linecap="round" opacity="{op(alpha * 0.5)}"/>')
        s.add(circle(x, y, size, "url(#ember)", alpha))


def ring_of(cx, cy, n, radius, sx, sy, phase, rng_jitter):
    return [(cx + math.cos(2 * math.pi * i / n + phase + j[0]) * radius * sx * j[1],
             cy + math.sin(2 * math.pi * i / n + phase + j[0]) * radius * sy * j[1], j[2])
            for i, j in enumerate(rng_jitter[:n])]


def make_enemy_explosion(f):
    W, H, cx, cy = 1040, 890, 520, 445
    rng = random.Random(104)
    spikes = [(rng.uniform(-0.12, 0.12), rng.uniform(0.78, 1.0), rng.uniform(0.8, 1.1)) for _ in range(16)]
    jit = [(rng.uniform(-0.15, 0.15), rng.uniform(0.85, 1.1), rng.uniform(0.85, 1.15)) for _ in range(16)]
    pieces = [(2 * math.pi * i / 8 + rng.uniform(-0.3, 0.3), rng.uniform(0.82, 0.95),
               debris_piece(rng, rng.uniform(34, 50)), rng.uniform(-1.8, 1.8), rng.uniform(0, 6.3))
              for i in range(8)]
    streaks = [(2 * math.pi * i / 10 + rng.uniform(-0.2, 0.2), rng.uniform(0.72, 0.92)) for i in range(10)]
    puffs = [(2 * math.pi * i / 11 + rng.uniform(-0.25, 0.25), rng.uniform(0.75, 1.1),
              rng.uniform(0.7, 1.3)) for i in range(11) if i not in (3, 8)]
    reach = (470, 400)
    t = f / 5
    what = ["a white-hot flash in the centre", "the fireball bursting out, spikes and embers",
            "the full fireball, white-hot heart, smoke at its rim, debris flying",
            "the fireball cooling to orange under billowing smoke, a shock ring spreading",
            "smoke spreading and thinning over the last embers, the ring fading",
            "the last wisps of smoke and a faint ring near the edges, mostly clear"][f]
    s = Svg(f"an enemy blowing up, frame {f} of 6 (0-5, 500 ms in all): {what}. "
            f"104 x 89 pixels, the box of an enemy explosion.", 104, 89, W, H)
    s.radial("halo", [(0, "#ffd060", 0.9), (0.5, "#ff5a00", 0.4), (1, "#a01000", 0)])
    s.radial("outer", [(0, "#ffe080"), (0.55, "#ff7a10"), (1, "#d02000", 0.6)])
    s.radial("mid", [(0, "#ffffff"), (0.5, "#fff080"), (1, "#ffa020")])
    s.radial("fire", [(0, "#fff4b0"), (0.45, "#ffb020", 0.95), (1, "#ff4a00", 0)], cx=0.5, cy=0.5,
             r=0.55, fx=0.4, fy=0.38)
    s.radial("cool", [(0, "#ffc040", 0.95), (0.45, "#f06010", 0.85), (1, "#a01800", 0)], r=0.55,
             fx=0.4, fy=0.38)
    s.radial("hot", [(0, "#ffffff"), (0.5, "#fffbe0", 0.95), (1, "#ffe070", 0)])
    s.radial("ember", [(0, "#ffffff"), (0.4, "#ffd040"), (1, "#ff5000", 0)])
    s.radial("smoke", [(0, "#9a8070", 0.85), (0.5, "#5a463c", 0.6), (1, "#2a1c16", 0)], r=0.55,
             fx=0.36, fy=0.34)
    s.radial("smokeLit", [(0, "#b86a30", 0.8), (0.5, "#5a3020", 0.6), (1, "#200c06", 0)], r=0.55,
             fx=0.36, fy=0.34)
    billow = lambda n, rad, ph: ring_of(cx, cy, n, rad, 1.0, 0.86, ph, jit)

    if f == 0:
        s.add(ellipse(cx, cy, 230, 200, "url(#halo)", 0.9))
        s.add(f'<path d="{spiky(cx, cy, 8, 34, 190, spikes, 1, 0.9)}" fill="url(#hot)" opacity="0.9"/>')
        s.add(ellipse(cx, cy, 95, 85, "url(#hot)"))
        s.add(ellipse(cx, cy, 38, 34, "#ffffff"))
        return s.text()
    if f == 1:
        s.add(ellipse(cx, cy, 380, 330, "url(#halo)"))
        s.add(f'<path d="{spiky(cx, cy, 13, 160, 320, spikes, 1, 0.86)}" fill="url(#outer)" opacity="0.9"/>')
        for x, y, k in billow(9, 120, 0.3):
            s.add(circle(x, y, 78 * k, "url(#fire)"))
        s.add(f'<path d="{spiky(cx, cy, 11, 100, 210, spikes[3:], 1, 0.86)}" fill="url(#hot)"/>')
        s.add(ellipse(cx, cy, 140, 125, "url(#hot)"))
        s.add(ellipse(cx, cy, 60, 54, "#ffffff"))
        embers(s, cx, cy, streaks[::2], reach, 0.25, "#ffd040", 0.9, 40)
        draw_debris(s, cx, cy, pieces[::2], reach, 0.15, "#8a6048", "#1a0a04", "#ffd070", 1, 0.7)
        return s.text()
    if f == 2:
        s.add(ellipse(cx, cy, 505, 435, "url(#halo)", 0.9))
        s.add(f'<path d="{spiky(cx, cy, 16, 250, 420, spikes, 1, 0.86)}" fill="url(#outer)" opacity="0.85"/>')
        for x, y, k in billow(10, 300, 0.1):
            s.add(circle(x, y, 70 * k, "url(#smokeLit)"))
        s.add(f'<path d="{spiky(cx, cy, 13, 180, 310, spikes[2:], 1, 0.86)}" fill="url(#mid)" opacity="0.8"/>')
        for x, y, k in billow(12, 190, 0.5) + billow(6, 90, 0.2):
            s.add(circle(x, y, 84 * k, "url(#fire)"))
        s.add(ellipse(cx, cy, 170, 150, "url(#hot)"))
        s.add(ellipse(cx, cy, 62, 55, "#ffffff"))
        embers(s, cx, cy, streaks, reach, 0.55, "#ffd040", 0.85, 60)
        draw_debris(s, cx, cy, pieces, reach, 0.45, "#8a6048", "#1a0a04", "#ffb030", 1, 0.45)
        return s.text()
    if f == 3:
        s.add(ellipse(cx, cy, 430, 370, "url(#halo)", 0.4))
        ring(s, cx, cy, 400, 345, "ring", "#ff9a40", 0.6, 0.1, "#fff0c0")
        smoke_puffs(s, cx, cy, puffs, 250, 0.86, 78, 0.6)
        for x, y, k in billow(10, 190, 0.15):
            s.add(circle(x, y, 96 * k, "url(#cool)", 0.8))
        for x, y, k in billow(7, 100, 0.4):
            s.add(circle(x, y, 92 * k, "url(#cool)"))
        s.add(ellipse(cx, cy, 150, 132, "url(#fire)", 0.9))
        s.add(ellipse(cx, cy, 60, 52, "url(#hot)", 0.7))
        sparks(s, cx, cy, streaks, reach, 0.75, 0.85, 16, 34)
        draw_debris(s, cx, cy, pieces, reach, 0.7, "#7a5040", "#1a0a04", "#ff9a40", 0.95, 0.2)
        return s.text()
    if f == 4:
        ring(s, cx, cy, 450, 385, "ring", "#ff8a40", 0.34, 0.09, "#ffe0b0")
        smoke_puffs(s, cx, cy, puffs, 290, 0.86, 130, 0.26)
        smoke_puffs(s, cx, cy, puffs[::3], 120, 0.86, 120, 0.2)
        for x, y, k in billow(7, 190, 0.9):
            s.add(circle(x, y, 92 * k, "url(#cool)", 0.28))
        s.add(ellipse(cx, cy, 120, 105, "url(#cool)", 0.45))
        sparks(s, cx, cy, streaks[1::2], reach, 0.9, 0.5, 13, 22)
        draw_debris(s, cx, cy, pieces, reach, 0.88, "#6a4638", "#1a0a04", "#d07a40", 0.65, 0)
        return s.text()
    # f == 5
    ring(s, cx, cy, 485, 415, "ring", "#ff8040", 0.14, 0.07, "#ffd0a0")
    smoke_puffs(s, cx, cy, puffs, 320, 0.86, 150, 0.15)
    smoke_puffs(s, cx, cy, puffs[1::3], 150, 0.86, 130, 0.1)
    sparks(s, cx, cy, streaks[::3], reach, 1.0, 0.35, 11, 0)
    draw_debris(s, cx, cy, pieces[1::2], reach, 1.0, "#5a3c30", "#1a0a04", "#a06040", 0.3, 0)
    return s.text()


def make_player_explosion(f):
    W, H, cx, cy = 510, 520, 255, 260
    rng = random.Random(51)
    spikes = [(rng.uniform(-0.12, 0.12), rng.uniform(0.75, 1.0), rng.uniform(0.8, 1.1)) for _ in range(14)]
    jit = [(rng.uniform(-0.15, 0.15), rng.uniform(0.85, 1.1), rng.uniform(0.85, 1.15)) for _ in range(14)]
    pieces = [(2 * math.pi * i / 5 + rng.uniform(-0.3, 0.3), rng.uniform(0.85, 0.95),
               debris_piece(rng, rng.uniform(18, 26)), rng.uniform(-2, 2), rng.uniform(0, 6.3))
              for i in range(5)]
    streaks = [(2 * math.pi * i / 7 + rng.uniform(-0.2, 0.2), rng.uniform(0.75, 0.92)) for i in range(7)]
    puffs = [(2 * math.pi * i / 9 + rng.uniform(-0.25, 0.25), rng.uniform(0.75, 1.1),
              rng.uniform(0.7, 1.3)) for i in range(9) if i != 5]
    reach = (225, 230)
    what = ["a blue-white flash in the centre, a four-point glint",
            "blue shock spikes bursting out around a white-hot heart, amber fire starting",
            "the full burst: blue spikes, amber fire, white-blue heart, sparks",
            "the spikes fading, amber fire cooling, a blue shock ring spreading, hull fragments",
            "smoke and dim embers, the ring wide and faint, fragments near the edges",
            "the last faint smoke and ring near the edges, mostly clear"][f]
    s = Svg(f"a player's ship blowing up, frame {f} of 6 (0-5, 500 ms in all): {what}. "
            f"51 x 52 pixels, the box of a ship explosion.", 51, 52, W, H)
    s.radial("halo", [(0, "#bfe8ff", 0.9), (0.45, "#3a8cff", 0.45), (1, "#1030c0", 0)])
    s.radial("outer", [(0, "#ffffff"), (0.5, "#7fc8ff"), (1, "#3050ff", 0.5)])
    s.radial("mid", [(0, "#ffffff"), (0.55, "#ffe2b0"), (1, "#ff9a50")])
    s.radial("puff", [(0, "#fff6e0"), (0.5, "#ffb870", 0.85), (1, "#ff6a30", 0)], r=0.55, fx=0.4,
             fy=0.38)
    s.radial("cool", [(0, "#ffc060", 0.95), (0.5, "#f07020", 0.8), (1, "#a02010", 0)], r=0.55,
             fx=0.4, fy=0.38)
    s.radial("hot", [(0, "#ffffff"), (0.55, "#e8f8ff", 0.95), (1, "#9fdcff", 0)])
    s.radial("ember", [(0, "#ffffff"), (0.4, "#ffd890"), (1, "#ff8040", 0)])
    s.radial("smoke", [(0, "#8a90a8", 0.85), (0.5, "#4a5068", 0.6), (1, "#1a1e2c", 0)], r=0.55,
             fx=0.36, fy=0.34)
    billow = lambda n, rad, ph: ring_of(cx, cy, n, rad, 1.0, 1.0, ph, jit)

    if f == 0:
        s.add(circle(cx, cy, 120, "url(#halo)"))
        s.add(f'<path d="{spiky(cx, cy, 4, 22, 150, [(0.0, 1, 1)] * 4)}" fill="url(#hot)" opacity="0.9"/>')
        s.add(circle(cx, cy, 62, "url(#hot)"))
        s.add(circle(cx, cy, 26, "#ffffff"))
        return s.text()
    if f == 1:
        s.add(circle(cx, cy, 200, "url(#halo)"))
        s.add(f'<path d="{spiky(cx, cy, 11, 80, 195, spikes)}" fill="url(#outer)" opacity="0.85"/>')
        for x, y, k in billow(6, 62, 0.2):
            s.add(circle(x, y, 46 * k, "url(#puff)"))
        s.add(circle(cx, cy, 95, "url(#hot)"))
        s.add(circle(cx, cy, 38, "#ffffff"))
        embers(s, cx, cy, streaks[::2], reach, 0.2, "#bfe8ff", 0.9, 22)
        return s.text()
    if f == 2:
        s.add(circle(cx, cy, 245, "url(#halo)"))
        s.add(f'<path d="{spiky(cx, cy, 12, 130, 245, spikes)}" fill="url(#outer)" opacity="0.8"/>')
        s.add(f'<path d="{spiky(cx, cy, 10, 100, 190, spikes[2:])}" fill="url(#mid)" opacity="0.75"/>')
        for x, y, k in billow(8, 100, 0.4):
            s.add(circle(x, y, 64 * k, "url(#puff)"))
        s.add(circle(cx, cy, 120, "url(#hot)"))
        s.add(circle(cx, cy, 44, "#ffffff"))
        embers(s, cx, cy, streaks, reach, 0.5, "#bfe8ff", 0.9, 30)
        draw_debris(s, cx, cy, pieces, reach, 0.45, "#1e4a9a", "#06183e", "#bfe8ff", 1, 0.35)
        return s.text()
    if f == 3:
        s.add(circle(cx, cy, 225, "url(#halo)", 0.4))
        ring(s, cx, cy, 195, 195, "ring", "#8fd0ff", 0.65)
        s.add(f'<path d="{spiky(cx, cy, 12, 110, 230, spikes)}" fill="url(#outer)" opacity="0.25"/>')
        smoke_puffs(s, cx, cy, puffs, 125, 1.0, 44, 0.55)
        for x, y, k in billow(7, 62, 0.6):
            s.add(circle(x, y, 56 * k, "url(#cool)"))
        s.add(circle(cx, cy, 70, "url(#puff)", 0.9))
        sparks(s, cx, cy, streaks, reach, 0.75, 0.85, 10, 20)
        draw_debris(s, cx, cy, pieces, reach, 0.7, "#1e4a9a", "#06183e", "#bfe8ff", 0.95, 0.15)
        return s.text()
    if f == 4:
        ring(s, cx, cy, 225, 225, "ring", "#7fc0ff", 0.34, 0.09)
        smoke_puffs(s, cx, cy, puffs, 140, 1.0, 74, 0.26)
        smoke_puffs(s, cx, cy, puffs[::3], 60, 1.0, 66, 0.18)
        for x, y, k in billow(4, 70, 1.1):
            s.add(circle(x, y, 44 * k, "url(#cool)", 0.32))
        sparks(s, cx, cy, streaks[1::2], reach, 0.9, 0.5, 8, 14)
        draw_debris(s, cx, cy, pieces, reach, 0.88, "#1a3c7a", "#06183e", "#8fb8e0", 0.65, 0)
        return s.text()
    ring(s, cx, cy, 242, 242, "ring", "#7fb8ff", 0.13, 0.07)
    smoke_puffs(s, cx, cy, puffs, 165, 1.0, 82, 0.14)
    smoke_puffs(s, cx, cy, puffs[1::3], 80, 1.0, 72, 0.1)
    sparks(s, cx, cy, streaks[::3], reach, 1.0, 0.35, 7, 0)
    draw_debris(s, cx, cy, pieces[::2], reach, 1.0, "#183466", "#06183e", "#7a9ac0", 0.3, 0)
    return s.text()


def pictures():
    out = {"background.svg": make_sky()}
    for name, recipe in LASERS.items():
        out[name + ".svg"] = make_laser(*recipe)
    for f in range(6):
        out[f"explosion_enemy_{f}.svg"] = make_enemy_explosion(f)
        out[f"explosion_player_{f}.svg"] = make_player_explosion(f)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail if a committed picture differs")
    args = parser.parse_args()
    differ = []
    for name, text in pictures().items():
        path = os.path.join(ART, name)
        if args.check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != text:
                differ.append(name)
        else:
            with open(path, "w", encoding="utf-8", newline="\n") as out:
                out.write(text)
            print(f"{name}: {len(text.encode())} bytes")
    if differ:
        print("differs from what tools/art/make-art.py makes:", " ".join(differ), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

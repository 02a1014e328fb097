#!/usr/bin/python3
"""Tests of tools/link-relay.py and tools/two-copies.py:  /usr/bin/python3 tools/test_two_copies.py"""
import asyncio
import importlib.util
import io
import os
import random
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

import numpy as np
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))


def _load(name, file):
    found = importlib.util.spec_from_file_location(name, os.path.join(HERE, file))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


relay = _load("link_relay", "link-relay.py")
tc = _load("two_copies", "two-copies.py")

SKY = (13, 11, 38)


class Draws:
    """A random source whose uniform() draws are fractions of the range the test scripts."""

    def __init__(self, *fractions):
        self.fractions = list(fractions)

    def uniform(self, a, b):
        return a + self.fractions.pop(0) * (b - a)


class ScheduleTest(unittest.TestCase):
    def test_release_times(self):
        # delay ms, jitter ms, [(arrival s, fraction of the jitter range)], expected releases s
        cases = [
            ("delay alone", 75, 0, [(0.0, None), (0.5, None)], [0.075, 0.575]),
            ("jitter either way", 100, 20, [(0.0, 0.0), (1.0, 1.0), (2.0, 0.5)], [0.08, 1.12, 2.1]),
            ("a late chunk holds back the next", 100, 20, [(0.0, 1.0), (0.01, 0.0)], [0.12, 0.12]),
            ("never before it arrived", 0, 20, [(1.0, 0.0), (2.0, 1.0)], [1.0, 2.02]),
        ]
        for name, delay, jitter, arrivals, expected in cases:
            with self.subTest(name):
                draws = Draws(*[f for _, f in arrivals if f is not None])
                schedule = relay.Schedule(delay, jitter, draws)
                got = [schedule.release(t) for t, _ in arrivals]
                for g, e in zip(got, expected):
                    self.assertAlmostEqual(g, e, places=9)

    def test_order_kept_under_heavy_jitter(self):
        schedule = relay.Schedule(50, 49, random.Random(7))
        arrivals = [i * 0.001 for i in range(2000)]
        releases = [schedule.release(t) for t in arrivals]
        self.assertEqual(releases, sorted(releases))
        self.assertTrue(all(r >= t + 0.001 - 1e-12 for r, t in zip(releases, arrivals)))
        self.assertTrue(all(r <= t + 0.099 + 1e-12 or r == p for r, t, p in
                            zip(releases[1:], arrivals[1:], releases)))

    def test_negative_refused(self):
        for delay, jitter in ((-1, 0), (0, -1)):
            with self.assertRaises(ValueError):
                relay.Schedule(delay, jitter)


class RelayOverLoopbackTest(unittest.TestCase):
    """The relay between a guest and a host on real sockets: every byte through, in order,
    each direction held back by the delay."""

    def run_relay(self, delay, jitter, scenario):
        async def main():
            got = {"host": [], "eof": None}
            connected = asyncio.Event()
            host_side = {}

            async def host(reader, writer):
                host_side["writer"] = writer
                connected.set()
                while True:
                    data = await reader.read(65536)
                    if not data:
                        got["eof"] = time.monotonic()
                        writer.close()
                        return
                    got["host"].append((time.monotonic(), data))

            server = await asyncio.start_server(host, "127.0.0.1", 0)
            port = server.sockets[0].getsockname()[1]
            relayed = await relay.start_relay("127.0.0.1", 0, ("127.0.0.1", port), delay, jitter, seed=3)
            relay_port = relayed.sockets[0].getsockname()[1]
            try:
                return await scenario(relay_port, connected, host_side, got)
            finally:
                relayed.close()
                server.close()

        return asyncio.run(main())

    def test_host_to_guest_is_delayed_too(self):
        async def scenario(relay_port, connected, host_side, got):
            reader, writer = await asyncio.open_connection("127.0.0.1", relay_port)
            await connected.wait()
            sent, payload = [], b""
            for i in range(40):
                chunk = f"line {i}\n".encode() * (1 + i % 3)
                sent.append(time.monotonic())
                writer.write(chunk)
                await writer.drain()
                payload += chunk
                await asyncio.sleep(0.005)
            # and back, host to guest
            t0 = time.monotonic()
            host_side["writer"].write(b"START\n")
            back = await reader.readline()
            t_back = time.monotonic() - t0
            writer.write_eof()
            for _ in range(100):
                if got["eof"]:
                    break
                await asyncio.sleep(0.02)
            writer.close()
            return sent, payload, back, t_back

        sent, payload, back, t_back = self.run_relay(60, 20, scenario)
        self.assertEqual(back, b"START\n")
        self.assertGreaterEqual(t_back, 0.040)
        self.assertLess(t_back, 0.300)

    def test_host_sees_every_byte_in_order_after_the_delay(self):
        record = {}

        async def scenario(relay_port, connected, host_side, got):
            reader, writer = await asyncio.open_connection("127.0.0.1", relay_port)
            await connected.wait()
            payload, sent = b"", []
            for i in range(60):
                chunk = bytes([i]) * (1 + i % 5)
                sent.append((time.monotonic(), len(payload) + len(chunk)))
                writer.write(chunk)
                await writer.drain()
                payload += chunk
                await asyncio.sleep(0.003)
            closed = time.monotonic()
            writer.write_eof()
            for _ in range(100):
                if got["eof"]:
                    break
                await asyncio.sleep(0.02)
            record.update(payload=payload, sent=sent, got=list(got["host"]), eof=got["eof"], closed=closed)
            writer.close()

        self.run_relay(80, 20, scenario)
        arrived = b"".join(data for _, data in record["got"])
        self.assertEqual(arrived, record["payload"])
        # Each byte arrives at least delay - jitter after it was sent.
        received, ends = 0, []
        for t, data in record["got"]:
            received += len(data)
            ends.append((t, received))
        for t_sent, upto in record["sent"]:
            t_arrived = next(t for t, n in ends if n >= upto)
            self.assertGreaterEqual(t_arrived - t_sent, 0.060 - 0.005)
        self.assertIsNotNone(record["eof"], "the guest's close never reached the host")
        self.assertGreaterEqual(record["eof"] - record["closed"], 0.060 - 0.005)

    def test_no_host_closes_the_guest(self):
        async def main():
            probe = await asyncio.start_server(lambda r, w: None, "127.0.0.1", 0)
            dead_port = probe.sockets[0].getsockname()[1]
            probe.close()
            await probe.wait_closed()
            relayed = await relay.start_relay("127.0.0.1", 0, ("127.0.0.1", dead_port), 0, 0)
            port = relayed.sockets[0].getsockname()[1]
            reader, writer = await asyncio.open_connection("127.0.0.1", port)
            try:
                return await asyncio.wait_for(reader.read(10), 3)
            finally:
                writer.close()
                relayed.close()

        self.assertEqual(asyncio.run(main()), b"")


def screen(width=1920, height=1080):
    return np.tile(np.array(SKY, np.uint8), (height, width, 1))


def put_enemy(rgb, left, top, width=50, height=66, colour=(60, 200, 40)):
    """A sprite with holes in it, as a drawn ship has: a body, wings and gaps between."""
    rgb[top:top + height, left + width // 2 - 6:left + width // 2 + 6] = colour
    rgb[top + height // 2:top + height // 2 + 10, left:left + width] = colour
    rgb[top + height - 8:top + height, left + 4:left + 10] = (230, 255, 140)


class EnemyFinderTest(unittest.TestCase):
    def test_finds_enemies_and_nothing_else(self):
        rgb = screen()
        put_enemy(rgb, 400, 500)
        put_enemy(rgb, 1000, 1040, height=40)  # half off the bottom edge
        put_enemy(rgb, 1500, 300, 70, 61, (30, 180, 170))
        for x, y in ((100, 100), (700, 800), (1200, 300)):  # stars, white with a cross
            rgb[y - 1:y + 2, x - 10:x + 11] = (250, 250, 255)
            rgb[y - 10:y + 11, x - 1:x + 2] = (250, 250, 255)
        rgb[600:626, 900:905] = (120, 240, 255)  # a player laser
        rgb[600:626, 920:925] = (255, 120, 60)  # an enemy laser
        rgb[300:800, 100:600] += np.array((20, 0, 25), np.uint8)  # the nebula's faint glow
        put_enemy(rgb, 1600, 10, 60, 66, (255, 160, 30))  # a ship, in the top band
        put_enemy(rgb, 200, 1020, 60, 50, (170, 60, 220))  # an enemy behind the status box
        found = tc.enemies(rgb)
        self.assertEqual([(round(tc.centre(b)[0]), round(tc.centre(b)[1])) for b in found],
                         [(426, 534), (1026, 1060), (1536, 332)])
        for box, (left, top, width) in zip(found, ((400, 500, 50), (1000, 1040, 50), (1500, 300, 70))):
            self.assertLessEqual(abs(box[0] - left), tc.CELL)
            self.assertLessEqual(abs((box[2] - box[0]) - width), 2 * tc.CELL)

    def test_two_enemies_apart_stay_two(self):
        rgb = screen()
        put_enemy(rgb, 400, 500)
        put_enemy(rgb, 400 + 50 + 16, 500)
        self.assertEqual(len(tc.enemies(rgb)), 2)

    def test_nearest(self):
        cases = [
            ("no guest enemies", [(0, 0)], [], []),
            ("the nearest of several", [(100, 100)], [(500, 100), (103, 96), (100, 130)], [(5.0, 3.0, -4.0)]),
            ("each host enemy alone", [(0, 0), (10, 0)], [(5, 0)], [(5.0, 5.0, 0.0), (5.0, -5.0, 0.0)]),
        ]
        for name, host, guest, expected in cases:
            with self.subTest(name):
                self.assertEqual(tc.nearest(host, guest), expected)

    def test_percentile(self):
        self.assertIsNone(tc.percentile([], 50))
        self.assertEqual(tc.percentile([1, 2, 3, 100], 50), 2.5)
        self.assertAlmostEqual(tc.percentile(list(range(11)), 90), 9.0)


def status_box(rgb, words, behind=None):
    """Light grey blocks as the status box's words, `words` as (left, width), at its text row."""
    if behind:
        rgb[1010:1075, behind:behind + 60] = (170, 60, 220)
    for left, width in words:
        rgb[1030:1046, left:left + width:3] = (200, 200, 220)  # letters 1 column wide, 2 apart


class StatusCornerTest(unittest.TestCase):
    def test_last_two_words(self):
        rgb = screen()
        status_box(rgb, [(30, 40), (180, 60), (270, 70), (360, 12)], behind=300)
        ink = tc.kills_ink(rgb)
        self.assertEqual(ink.shape, (16, 369 - 270 + 1))  # the last letter column is 369
        self.assertTrue(ink[:, 0].all() and ink[:, -1].all())
        self.assertIsNone(tc.kills_ink(screen()))
        rgb[1022:1060, 372:376] = (210, 210, 210)  # a grey enemy's edge through the figure
        self.assertIsNone(tc.kills_ink(rgb))

    def test_same_ink(self):
        a = np.zeros((20, 30), bool)
        a[5:15, 3:27:4] = True
        b = a.copy()
        b[5:15, 3] = False  # one letter stroke gone: "10" against "16", say
        cases = [
            ("identical", a, a.copy(), True),
            ("a column wider, same letters", a, np.pad(a, ((0, 0), (0, 1))), True),
            ("different letters", a, b, False),
            ("a digit more", a, np.pad(a, ((0, 0), (0, 9))), False),
            ("both unread", None, None, False),
            ("one unread", a, None, False),
        ]
        for name, x, y, expected in cases:
            with self.subTest(name):
                self.assertIs(tc.same_ink(x, y), expected)

    def test_parse_kills(self):
        cases = [("KILLS10\n", (10, None)), ("KILLS 12/30", (12, 30)), ("KILS7", (7, None)),
                 ("KILLS 1 2 / 3 0", (12, 30)), ("", None), ("KILLS", None), ("LEVEL1", None)]
        for text, expected in cases:
            with self.subTest(text):
                self.assertEqual(tc.parse_kills(text), expected)


def xwd(path, rgb, little=True):
    """An XWD file of an RGB array, laid out as Xvfb -fbdir keeps its screen (two colours in the
    colour map, a name, and 32 bits a pixel with a padded line)."""
    height, width, _ = rgb.shape
    name = b"Xvfb main window\0"
    line = width * 4 + 8
    head = struct.pack(">25I", 100 + len(name), 7, 2, 24, width, height, 0, 0 if little else 1,
                       32, 0, 32, 32, line, 4, 0xFF0000, 0xFF00, 0xFF, 8, 256, 2, width, height,
                       0, 0, 0)
    pixels = np.zeros((height, line // 4, 4), np.uint8)
    pixels[:, :width, :3] = rgb[:, :, ::-1] if little else rgb
    if not little:
        pixels[:, :width, 1:] = rgb
        pixels[:, :width, 0] = 0
    with open(path, "wb") as f:
        f.write(head + name + b"\0" * 24 + pixels.tobytes())


class CaptureAndReportTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def test_framebuffer_colours(self):
        rgb = np.zeros((4, 6, 3), np.uint8)
        rgb[1, 2] = (255, 0, 0)
        rgb[2, 5] = (0, 128, 255)
        for little in (True, False):
            with self.subTest(little=little):
                path = os.path.join(self.dir.name, f"screen{little}")
                xwd(path, rgb, little)
                fb = tc.Framebuffer(path)
                self.assertTrue(np.array_equal(np.asarray(fb.picture(fb.grab())), rgb))
                fb.close()

    def test_framebuffer_refuses_other_depths(self):
        path = os.path.join(self.dir.name, "screen")
        with open(path, "wb") as f:
            f.write(struct.pack(">25I", 100, 7, 2, 16, 4, 4, 0, 0, 32, 0, 32, 16, 8, 4, 0, 0, 0, 8,
                                0, 0, 4, 4, 0, 0, 0) + b"\0" * 32)
        with self.assertRaises(ValueError):
            tc.Framebuffer(path)

    def test_capture_keeps_pairs(self):
        host, guest = screen(64, 48), screen(64, 48)
        put_enemy(guest, 5, 5, 20, 20)
        for name, rgb in (("host", host), ("guest", guest)):
            xwd(os.path.join(self.dir.name, name), rgb)
        out = os.path.join(self.dir.name, "out")
        count = tc.capture(os.path.join(self.dir.name, "host"), os.path.join(self.dir.name, "guest"),
                           out, every=0.05, seconds=0.12)
        self.assertEqual(count, 3)
        self.assertEqual(tc.pairs(out), [1, 2, 3])
        self.assertTrue(np.array_equal(np.asarray(tc.load(out, "guest", 2)), guest))
        with open(os.path.join(out, "times.tsv")) as f:
            rows = [line.split("\t") for line in f.read().splitlines()[1:]]
        self.assertEqual([r[0] for r in rows], ["1", "2", "3"])
        starts = [float(r[1]) for r in rows]
        self.assertAlmostEqual(starts[2] - starts[0], 0.1, delta=0.04)
        self.assertTrue(all(float(r[3]) >= 0 for r in rows))
        # one more pair, numbered on
        self.assertEqual(tc.capture(os.path.join(self.dir.name, "host"),
                                    os.path.join(self.dir.name, "guest"), out, 1, 0, first=4), 1)
        self.assertEqual(tc.pairs(out), [1, 2, 3, 4])
        with open(os.path.join(out, "times.tsv")) as f:
            self.assertEqual([line.split("\t")[0] for line in f.read().splitlines()],
                             ["pair", "1", "2", "3", "4"])

    def test_report(self):
        folder = self.dir.name
        for n, shift in ((1, 8), (2, 4)):
            host, guest = screen(), screen()
            for x, y in ((300, 300), (800, 600), (1400, 900)):
                put_enemy(host, x, y)
                put_enemy(guest, x, y + shift)
            if n == 2:
                put_enemy(guest, 1700, 400)  # an enemy the host does not show
            Image.fromarray(host).save(os.path.join(folder, f"host-{n:03d}.png"))
            Image.fromarray(guest).save(os.path.join(folder, f"guest-{n:03d}.png"))
        out = io.StringIO()
        self.assertEqual(tc.report(folder, mark_pair=2, out=out), 0)
        text = out.getvalue()
        self.assertIn("matched 6", text)
        self.assertIn("median 6.0 px, 90th percentile 8.0 px, worst 8.0 px", text)
        self.assertIn("minus the host's (within 60 px): median 6.0 px", text)
        self.assertIn("0 on the host's screens, 1 on the guest's", text)
        self.assertTrue(os.path.exists(os.path.join(folder, "marked-002.png")))

    @unittest.skipUnless(shutil.which("tesseract"), "tesseract-ocr is not installed")
    def test_report_reads_kills(self):
        font = ImageFont.truetype(os.path.join(HERE, "..", "assets", "fonts", "Play-Bold.ttf"), 22)
        folder = self.dir.name
        for n, host_kills, guest_kills in ((1, "9", "9"), (2, "12", "11"), (3, "40/50", "40/50")):
            for name, text in (("host", host_kills), ("guest", guest_kills)):
                image = Image.fromarray(screen())
                ImageDraw.Draw(image).text((180, 1028), f"LEVEL 1    KILLS {text}", font=font,
                                           fill=(200, 205, 225))
                image.save(os.path.join(folder, f"{name}-{n:03d}.png"))
        out = io.StringIO()
        tc.report(folder, settled=3, out=out)
        text = out.getvalue()
        self.assertIn("KILLS 12 / 11 (KILLS lettering differs)", text)
        self.assertIn("equal in 2 of 3 pairs read", text)
        self.assertIn("KILLS once settled (pair 3, the players had stopped firing): host 40/50,"
                      " guest 40/50", text)
        self.assertIn("alike pixel by pixel in 2 of 3 pairs", text)

    def test_report_of_an_empty_folder_fails(self):
        self.assertEqual(tc.report(self.dir.name, out=io.StringIO()), 1)


class ToolArgumentsTest(unittest.TestCase):
    def test_refused_before_anything_starts(self):
        for args in (["--delay", "-5"], ["--displays", "86"], ["--seconds", "0"], ["--bogus"],
                     ["--port", "65535"]):
            with self.subTest(args=args):
                run = subprocess.run([os.path.join(HERE, "two-copies.sh")] + args,
                                     capture_output=True, text=True, timeout=10)
                self.assertEqual(run.returncode, 2, run.stderr)


if __name__ == "__main__":
    unittest.main()

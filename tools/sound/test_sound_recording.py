#!/usr/bin/env python3
"""Tests of tools/sound/sound_recording.py on recordings made here the way the game mixes its
sound (one voice at a time, a new one taking the old one's place; effects added, ducked to 35 %
while a voice sounds, moving there in about 55 ms; a soft limit above 0.8), from the game's own
clip and effect files.

    python3 tools/sound/test_sound_recording.py      (needs numpy: Debian's python3-numpy)
"""

import os
import struct
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import sound_recording as sr  # noqa: E402

SOUND = os.path.join(HERE, "..", "..", "assets", "sound")
RATE = sr.RATE
CLIPS = sr.voice_clips(SOUND)
EFFECTS = sr.effect_sounds(SOUND)


def mix(seconds, voices=(), effects=(), gaps=()):
    """A recording as the game's mixer makes it. voices: (time s, clip name), a later one taking
    the place of the one still sounding; effects: (time s, effect name); gaps: (time s, length s)
    of silence the server put in (the stream stopped and came back where it was)."""
    n = int(seconds * RATE)
    voice = np.zeros(n)
    speaking = np.zeros(n, bool)
    for at, name in sorted(voices):
        start, clip = int(at * RATE), CLIPS[name]
        part = clip[:n - start]
        voice[start:] = 0
        speaking[start:] = False
        voice[start:start + len(part)] = part
        speaking[start:start + len(part)] = True
    sounds = np.zeros(n)
    for at, name in effects:
        start, clip = int(at * RATE), EFFECTS[name]
        part = clip[:n - start]
        sounds[start:start + len(part)] += part
    gain, step, out = 1.0, 1 / 1200, np.empty(n)
    target = np.where(speaking, sr.DUCKED_GAIN, 1.0)
    for i in range(n):  # the effects' gain moves one step a sample towards its target
        gain += min(step, max(-step, target[i] - gain))
        out[i] = gain
    total = voice + sounds * out
    size = np.abs(total)
    bent = 0.8 + 0.2 * np.tanh((size - 0.8) / 0.2)
    total = np.where(size <= 0.8, total, np.copysign(bent, total))
    total = np.round(total * 32767) / 32768
    for at, length in sorted(gaps, reverse=True):
        start = int(at * RATE)
        total = np.concatenate((total[:start], np.zeros(int(length * RATE)), total[start:]))[:n]
    return total


def names_and_states(voices):
    return [(v["name"], "cut" if v["cut"] else "gap" if v["gap"] else "whole") for v in voices]


class VoicesHeard(unittest.TestCase):
    def test_whole_and_cut_clips_and_what_took_their_place(self):
        cases = [
            # (what the mixer played, what a listener heard)
            ("one clip alone", [(0.5, "gotthem.wav")], [("gotthem.wav", "whole")]),
            ("back to back, the second on the first's last sample",
             [(0.5, "conversation/1-1.wav"), (0.5 + len(CLIPS["conversation/1-1.wav"]) / RATE,
                                               "conversation/2-1.wav")],
             [("conversation/1-1.wav", "whole"), ("conversation/2-1.wav", "whole")]),
            ("a conversation line cut after 0.31 s by the next",
             [(0.5, "conversation/1-2.wav"), (0.81, "conversation/2-3.wav")],
             [("conversation/1-2.wav", "cut"), ("conversation/2-3.wav", "whole")]),
            ("the commander's call cutting a death cry near its end",
             [(0.5, "argh1.wav"), (1.7, "calls/1.wav")],
             [("argh1.wav", "cut"), ("calls/1.wav", "whole")]),
            # "Base out." and "Base here. Go ahead." begin with the same 250 ms, so do 1-2 and 1-4
            ("lines sharing their first words, each named right",
             [(0.5, "conversation/4-6.wav"), (2.0, "conversation/2-2.wav"),
              (4.0, "conversation/1-4.wav"), (6.5, "conversation/1-2.wav")],
             [("conversation/4-6.wav", "whole"), ("conversation/2-2.wav", "whole"),
              ("conversation/1-4.wav", "whole"), ("conversation/1-2.wav", "whole")]),
            ("a line cut within the words it shares with another",
             [(0.5, "conversation/1-4.wav"), (0.9, "die.wav")],
             [("conversation/1-4.wav", "cut"), ("die.wav", "whole")]),
        ]
        for what, played, heard in cases:
            with self.subTest(what):
                end = max(t + len(CLIPS[c]) / RATE for t, c in played) + 0.5
                voices = sr.find_voices(mix(end, played), CLIPS)
                self.assertEqual(names_and_states(voices), heard)
                for v, (t, _) in zip(voices, played):
                    self.assertAlmostEqual(v["start"], t, delta=1 / RATE)

    def test_a_cut_tells_how_much_was_heard(self):
        voices = sr.find_voices(mix(4, [(0.5, "conversation/3-2.wav"), (1.37, "shootthem.wav")]),
                                CLIPS)
        self.assertTrue(voices[0]["cut"])
        self.assertAlmostEqual(voices[0]["heard"], 0.87, delta=1 / RATE)
        self.assertAlmostEqual(voices[0]["length"], len(CLIPS["conversation/3-2.wav"]) / RATE)

    def test_a_clip_stopped_with_nothing_after_it_is_cut(self):
        # The stream stopped under the clip and never came back with its rest.
        recording = mix(4, [(0.5, "conversation/4-1.wav")])
        recording[int(1.4 * RATE):] = 0
        (voice,) = sr.find_voices(recording, CLIPS)
        self.assertTrue(voice["cut"])
        self.assertAlmostEqual(voice["heard"], 0.9, delta=sr.BLOCK_S)

    def test_a_clip_whose_rest_comes_after_a_gap_is_not_cut(self):
        recording = mix(5, [(0.5, "conversation/4-1.wav")], gaps=[(1.4, 0.4)])
        (voice,) = sr.find_voices(recording, CLIPS)
        self.assertFalse(voice["cut"])
        self.assertAlmostEqual(voice["gap"], 0.4, delta=0.01)

    def test_effects_under_a_voice_leave_it_whole(self):
        # Shots piled four at a time on the voice's first sample, before the ducking has moved,
        # and enemy explosions under it.
        shots = [(0.5, "shot_player")] * 4 + [(t, "shot_player") for t in np.arange(0.6, 3, 0.15)]
        booms = [(0.5, "explosion_enemy"), (1.2, "explosion_enemy"), (2.0, "explosion_enemy")]
        recording = mix(4, [(0.5, "conversation/1-3.wav")], shots + booms)
        self.assertEqual(names_and_states(sr.find_voices(recording, CLIPS)),
                         [("conversation/1-3.wav", "whole")])

    def test_a_death_cry_over_the_ships_death_is_whole(self):
        # The cry, the ship's death and an explosion start on one sample, as the game starts them
        # together; the cry's held vowel is alike itself one pitch period on.
        for cry in ("argh1.wav", "argh2.wav", "argh3.wav"):
            with self.subTest(cry):
                recording = mix(3, [(0.5, cry)], [(0.5, "death_ship"), (0.5, "explosion_enemy"),
                                                  (0.5, "shot_player"), (0.5, "shot_player")])
                (voice,) = sr.find_voices(recording, CLIPS)
                self.assertEqual((voice["name"], voice["cut"]), (cry, False))
                self.assertAlmostEqual(voice["start"], 0.5, delta=1 / RATE)

    def test_a_clip_running_past_the_recording_is_unfinished_not_cut(self):
        (voice,) = sr.find_voices(mix(1.5, [(0.5, "conversation/5-4.wav")]), CLIPS)
        self.assertFalse(voice["cut"])
        self.assertTrue(voice["unfinished"])

    def test_effects_alone_are_no_voice(self):
        shots = [(t, "shot_player") for t in np.arange(0.2, 5, 0.15)]
        other = [(t, name) for t, name in zip(np.arange(0.3, 5, 0.7), sorted(EFFECTS) * 2)]
        self.assertEqual(sr.find_voices(mix(6, [], shots + other), CLIPS), [])


class EffectsHeard(unittest.TestCase):
    def run_analysis(self, seconds, voices, effects, clicks=()):
        run = {"play_start": 0.0, "play_end": seconds, "clicks": list(clicks), "interludes": []}
        return sr.analyse(mix(seconds, voices, effects), run, CLIPS, EFFECTS)

    def test_copies_started_on_one_sample_are_each_counted(self):
        # Shots gathered on a 371.5 ms grid, 1 to 4 at a time, as the sink takes the stream.
        grid = 8192 / RATE
        piles = [1, 2, 3, 4, 2, 1, 3, 1]
        shots = [(0.3 + k * grid, "shot_player") for k, pile in enumerate(piles)
                 for _ in range(pile)]
        figures = self.run_analysis(4, [], shots + [(1.1, "explosion_enemy")])
        self.assertEqual(len(figures["effects"]["shot_player"]), len(piles))
        self.assertEqual(figures["copies"]["shot_player"], sum(piles))
        self.assertEqual(figures["copies"]["explosion_enemy"], 1)
        self.assertEqual(figures["copies"]["hit_ship"], 0)

    def test_every_kind_of_effect_is_told_apart(self):
        names = sorted(EFFECTS)
        placed = [(0.3 + 1.4 * k, name) for k, name in enumerate(names)]
        figures = self.run_analysis(1.4 * len(names) + 0.5, [], placed)
        self.assertEqual(figures["copies"], {name: 1 for name in names})

    def test_shots_under_a_voice_are_counted_and_show_the_ducking(self):
        shots = [(t, "shot_player") for t in np.arange(0.2, 6, 0.15)]
        figures = self.run_analysis(6.5, [(2.0, "conversation/1-1.wav")], shots)
        self.assertEqual(figures["copies"]["shot_player"], len(shots))
        self.assertAlmostEqual(np.median(figures["ducked"]), sr.DUCKED_GAIN, delta=0.03)
        self.assertAlmostEqual(np.median(figures["clear"]), 1.0, delta=0.03)
        self.assertAlmostEqual(sr.ducked_share(figures["ducked"], figures["clear"]),
                               sr.DUCKED_GAIN, delta=0.03)
        self.assertGreater(len(figures["ducked"]), 10)

    def test_a_busy_battle_piled_on_the_sinks_read_step(self):
        # Every effect starts where the sink next reads, 371.5 ms apart, up to several of a kind
        # and several kinds on one sample, some under voices: each kind counted closely.
        rng = np.random.default_rng(3)
        rates = {"shot_player": 2.5, "shot_enemy": 0.4, "explosion_enemy": 0.8,
                 "death_ship": 0.3, "hit_ship": 0.1, "level_end": 0.05}
        placed = [(0.2 + k * 8192 / RATE, name) for k in range(52) for name, rate in
                  rates.items() for _ in range(rng.poisson(rate))]
        voices = [(3.0, "conversation/1-1.wav"), (9.0, "argh2.wav"), (14.0, "gotthem.wav")]
        figures = self.run_analysis(21, voices, placed)
        self.assertEqual(names_and_states(figures["voices"]),
                         [(name, "whole") for _, name in voices])
        for name in rates:
            with self.subTest(name):
                made = sum(1 for _, n in placed if n == name)
                self.assertAlmostEqual(figures["copies"][name], made, delta=max(2, 0.1 * made))

    def test_shots_over_an_explosion_are_still_heard(self):
        shots = [(t, "shot_player") for t in (1.0, 1.15, 1.3, 1.45)]
        figures = self.run_analysis(3, [], shots + [(0.98, "explosion_enemy")])
        self.assertEqual(figures["copies"]["shot_player"], 4)


class Silence(unittest.TestCase):
    def tone(self, seconds, dbfs):
        t = np.arange(int(seconds * RATE)) / RATE
        return 10 ** (dbfs / 20) * np.sqrt(2) * np.sin(2 * np.pi * 440 * t)

    def test_coverage_and_the_longest_silence_while_firing(self):
        # 2 s of sound, 3 s of silence, 1 s of sound just above the line, 4 s just below it.
        recording = np.concatenate((self.tone(2, -30), np.zeros(3 * RATE), self.tone(1, -48),
                                    self.tone(4, -52)))
        clicks = [0.5, 2.5, 3.0, 4.0]  # none after 5 s: the last silence is not while firing
        run = {"play_start": 0.0, "play_end": 10.0, "clicks": clicks, "interludes": []}
        figures = sr.analyse(recording, run, CLIPS, EFFECTS)
        self.assertAlmostEqual(figures["coverage"], 0.3, delta=0.011)
        a, b, n = figures["longest_silence"]
        self.assertEqual((round(a, 1), round(b, 1), n), (6.0, 10.0, 0))
        a, b, n = figures["longest_silence_firing"]
        self.assertEqual((round(a, 1), round(b, 1), n), (2.0, 5.0, 3))

    def test_clicks_in_an_interlude_or_a_pause_are_not_firing(self):
        recording = np.concatenate((self.tone(1, -30), np.zeros(8 * RATE), self.tone(1, -30)))
        run = {"play_start": 0.0, "play_end": 10.0, "clicks": [2.0, 3.0, 7.5],
               "interludes": [[1.5, 4.0]], "boxes": [8.5]}
        figures = sr.analyse(recording, run, CLIPS, EFFECTS)
        self.assertEqual(figures["clicks_firing"], 0)
        self.assertIsNone(figures["longest_silence_firing"])


class OnsetGrid(unittest.TestCase):
    def test_the_sinks_read_step_is_found_only_where_there_is_one(self):
        rng = np.random.default_rng(7)
        step = 8192 / RATE
        on_grid = np.cumsum(rng.integers(1, 4, 40)) * step
        self.assertAlmostEqual(sr.onset_grid(on_grid)[0], step, places=4)
        self.assertIsNone(sr.onset_grid(np.cumsum(rng.uniform(0.1, 0.5, 40))))


class WaveFiles(unittest.TestCase):
    def write(self, chunks):
        body = b"WAVE" + b"".join(k + struct.pack("<I", len(d)) + d + b"\0" * (len(d) & 1)
                                  for k, d in chunks)
        f = tempfile.NamedTemporaryFile(suffix=".wav", delete=False)
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
        f.close()
        self.addCleanup(os.unlink, f.name)
        return f.name

    def fmt(self, channels=1, rate=RATE, bits=16):
        return b"fmt ", struct.pack("<HHIIHH", 1, channels, rate, rate * channels * bits // 8,
                                    channels * bits // 8, bits)

    def test_samples_after_other_chunks(self):
        samples = struct.pack("<3h", 0, 16384, -32768)
        name = self.write([self.fmt(), (b"LIST", b"odd"), (b"data", samples)])
        self.assertEqual(list(sr.read_wave(name)), [0, 0.5, -1])

    def test_other_formats_are_refused(self):
        for what, fmt in [("stereo", self.fmt(channels=2)), ("44.1 kHz", self.fmt(rate=44100)),
                          ("8 bits", self.fmt(bits=8))]:
            with self.subTest(what):
                with self.assertRaises(ValueError):
                    sr.read_wave(self.write([fmt, (b"data", b"\0\0")]))


if __name__ == "__main__":
    unittest.main()

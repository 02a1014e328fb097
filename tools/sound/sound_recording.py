#!/usr/bin/env python3
"""What a player heard in a recording of the game's sound (22050 Hz, mono, 16-bit raw).

    python3 tools/sound/sound_recording.py [--sound FOLDER] RUN_FOLDER

RUN_FOLDER is what tools/sound/play-recording.sh leaves: sink.raw (the null sink's recording) and
run.json (the player's clicks, the interludes and the play's start and end on the recording's
clock). FOLDER is the game's sound folder (default: assets/sound of this repository): its voice
clips (the waves directly in it, conversation/ and calls/) and its effects (effects/).

How it finds things. The game mixes its sound sample by sample at the recording's rate, so a clip
or an effect is in the recording as its very samples, with at most the battle's effects added
under a voice (ducked to 35 %) or a voice over an effect:

* A voice clip is looked for by normalised cross-correlation of its first 250 ms with the whole
  recording (above 0.5), each place then moved by up to 30 ms to where the clip's first second
  fits best (a held vowel is alike itself a pitch period on). Each place is checked along the
  whole clip in 50 ms blocks: a block of the clip with something in it (above -32 dBFS) is
  "there" when the recording, projected on the block, holds at least half of it. Where two clips
  match one place (radio lines share words and static) the one there longest is taken, and a
  clip found inside another that goes on past its start is a likeness, not a clip (the game plays
  one voice at a time). A clip is cut when the next clip starts before it ends (it took its
  place there) and the part lost holds sound, or when at least 150 ms of its checked blocks are
  missing at its end and do not turn up within 3 s (then it was interrupted, not cut).
* The voices found are taken out of the recording. Places where an effect's first 50 ms
  correlates above 0.3 with what is left are taken in time order; at each, the gains of all the
  effects are fitted at once over 150 ms (least squares), those from 0.15 up are kept and taken
  out before the next place. A gain is 1 for one copy as the file is, 2 for two copies started on
  the same sample, 0.35 for one ducked under a voice.
* Sound coverage: 100 ms windows whose RMS is above -50 dBFS are sounding. Clicks sent while an
  interlude or a message box (a pause) showed are not firing.
"""

import argparse
import glob
import json
import os
import sys

import numpy as np

RATE = 22050
VOICE_PROBE_S = 0.25  # the length of a clip's start looked for
VOICE_MATCH = 0.5  # the normalised correlation a clip's start must reach
BLOCK_S = 0.05  # the blocks a clip is checked in
BLOCK_LOUD_DB = -32.0  # a clip's block above this is checked
BLOCK_THERE = 0.5  # the share of a block the recording must hold
CUT_MISSING_S = 0.15  # a clip missing at least this much of its checked end was cut
SAME_PLACE_S = 0.02  # two clips found this close start at one place
ALIGN_S = 0.03  # how far a match of a clip's start is moved to fit its first second
EFFECT_PROBE_S = 0.05
EFFECT_LOOK = 0.3  # the normalised correlation of an effect's start that marks a place to fit
EFFECT_FIT_S = 0.15  # the stretch the effects starting at a place are fitted over
EFFECT_GAIN = 0.15  # the least gain of an effect kept (one ducked under a voice is 0.35)
EFFECT_FIT = 0.5  # the share of a place's sound the effects fitted there must explain
EFFECT_APART_S = 0.06
SILENCE_DB = -50.0
WINDOW_S = 0.1
DUCKED_GAIN = 0.35
DUCK_SETTLE_S = 0.06  # the game moves the effects' gain to and from ducked in about 55 ms


def db(value):
    return 20 * np.log10(np.maximum(value, 1e-12))


def rms(samples):
    return float(np.sqrt(np.mean(np.square(samples)))) if len(samples) else 0.0


def read_wave(path):
    """The samples of a 16-bit PCM mono wave file, from -1 to 1."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a wave file")
    at, fmt = 12, None
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], int.from_bytes(data[at + 4:at + 8], "little")
        body = data[at + 8:at + 8 + size]
        if kind == b"fmt ":
            fmt = (int.from_bytes(body[0:2], "little"), int.from_bytes(body[2:4], "little"),
                   int.from_bytes(body[4:8], "little"), int.from_bytes(body[14:16], "little"))
        elif kind == b"data":
            if fmt != (1, 1, RATE, 16):
                raise ValueError(f"{path}: not 16-bit PCM mono at {RATE} Hz: {fmt}")
            return np.frombuffer(body[:len(body) // 2 * 2], "<i2").astype(np.float64) / 32768
        at += 8 + size + (size & 1)
    raise ValueError(f"{path}: no data chunk")


def read_raw(path):
    with open(path, "rb") as f:
        data = f.read()
    return np.frombuffer(data[:len(data) // 2 * 2], "<i2").astype(np.float64) / 32768


def voice_clips(folder):
    """The voice clips by their name under the sound folder: never the effects."""
    names = sorted(glob.glob(os.path.join(folder, "*.wav")))
    names += sorted(glob.glob(os.path.join(folder, "conversation", "*.wav")))
    names += sorted(glob.glob(os.path.join(folder, "calls", "*.wav")))
    return {os.path.relpath(n, folder): read_wave(n) for n in names}


def effect_sounds(folder):
    names = sorted(glob.glob(os.path.join(folder, "effects", "*.wav")))
    return {os.path.splitext(os.path.basename(n))[0]: read_wave(n) for n in names}


class Correlator:
    """Cross-correlation of short probes with one long signal, through its spectrum."""

    def __init__(self, signal):
        self.signal = signal
        self.size = 1 << int(np.ceil(np.log2(len(signal) + RATE * 13)))
        self.spectrum = np.fft.rfft(signal, self.size)
        self.energy = np.concatenate(([0.0], np.cumsum(np.square(signal))))

    def correlate(self, probe):
        """For each start t: (normalised correlation, gain) of signal[t:t+len] with the probe;
        the gain is the signal projected on the probe (1 where the probe is there as it is)."""
        n = len(self.signal) - len(probe) + 1
        if n <= 0:
            return np.zeros(0), np.zeros(0)
        product = np.fft.irfft(self.spectrum * np.conj(np.fft.rfft(probe, self.size)), self.size)
        dot = product[:n]
        probe_energy = float(np.dot(probe, probe))
        window = np.maximum(self.energy[len(probe):len(probe) + n] - self.energy[:n], 0)
        audible = window > len(probe) * 1e-8  # below -80 dBFS there is nothing to match
        ncc = np.where(audible, dot / np.sqrt(probe_energy * np.maximum(window, 1e-30)), 0)
        return ncc, dot / probe_energy


def peaks(score, threshold, apart):
    """The highest point of each stretch of score above threshold; stretches closer than
    `apart` samples are one."""
    above = np.flatnonzero(score > threshold)
    if len(above) == 0:
        return []
    breaks = np.flatnonzero(np.diff(above) > apart) + 1
    found = []
    for run in np.split(above, breaks):
        found.append(int(run[np.argmax(score[run])]))
    return found


def check_blocks(recording, clip, start):
    """The clip's checked blocks at `start`: a list of (block start in the clip, there)."""
    block = int(BLOCK_S * RATE)
    blocks = []
    for at in range(0, len(clip), block):
        part = clip[at:at + block]
        heard = recording[start + at:start + at + len(part)]
        if len(heard) < len(part):
            break  # the recording ended here: what follows was never recorded
        if db(rms(part)) < BLOCK_LOUD_DB:
            continue
        gain = float(np.dot(heard, part) / np.dot(part, part))
        blocks.append((at, gain >= BLOCK_THERE))
    return blocks


def best_alignment(recording, clip, start):
    """The start near `start` where the clip's first second matches best: a held vowel is alike
    itself a pitch period on, and an effect starting with the clip may tip its first 250 ms
    there, where the whole of it does not."""
    reach = int(ALIGN_S * RATE)
    probe = clip[:RATE]
    lo = max(0, start - reach)
    window = recording[lo:start + reach + len(probe)]
    ncc, _ = Correlator(window).correlate(probe)
    return lo + int(np.argmax(ncc)) if len(ncc) else start


def find_voices(recording, clips, correlator=None):
    """Every clip heard, in order: dicts of name, start, end and length (s), heard (s of it
    heard), cut, gap (s, for a clip that stopped and came back) and unfinished (still playing
    when the recording ended)."""
    correlator = correlator or Correlator(recording)
    block = int(BLOCK_S * RATE)
    found = []
    for name, clip in clips.items():
        probe = clip[:int(VOICE_PROBE_S * RATE)]
        ncc, _ = correlator.correlate(probe)
        for start in peaks(ncc, VOICE_MATCH, int(0.2 * RATE)):
            start = best_alignment(recording, clip, start)
            blocks = check_blocks(recording, clip, start)
            there = [at for at, ok in blocks if ok]
            if len(there) < 3:
                continue
            upto = [ok for at, ok in blocks if at <= there[-1]]
            if sum(upto) < 0.8 * len(upto):
                continue  # a likeness here and there, not the clip
            found.append({"name": name, "start": start, "length": len(clip), "there": there,
                          "heard": min(len(clip), there[-1] + block), "blocks": blocks,
                          "unfinished": start + len(clip) > len(recording),
                          "score": float(ncc[start])})
    # One clip at each place: the one that matches longest, then best.
    found.sort(key=lambda f: f["start"])
    places = []
    for f in found:
        if places and f["start"] - places[-1]["start"] <= SAME_PLACE_S * RATE:
            if (len(f["there"]), f["score"]) > (len(places[-1]["there"]), places[-1]["score"]):
                places[-1] = f
            continue
        places.append(f)
    # One voice at a time: a clip found inside another that goes on past its start is a likeness
    # (a word or static two clips share), not a clip that took the other's place.
    chosen = []
    for f in places:
        if chosen:
            before = chosen[-1]
            inside_it = f["start"] < before["start"] + before["length"]
            if inside_it and before["there"][-1] + before["start"] >= f["start"] + block:
                continue
        chosen.append(f)
    voices = []
    for i, f in enumerate(chosen):
        clip = clips[f["name"]]
        ends = f["start"] + f["length"]
        follower = chosen[i + 1]["start"] if i + 1 < len(chosen) else None
        gap, cut = None, False
        if follower is not None and follower < ends:
            # The next clip started before this one ended: it took its place there.
            f["heard"] = follower - f["start"]
            cut = db(rms(clip[f["heard"]:])) > SILENCE_DB
        else:
            missing = sum(min(block, len(clip) - at) for at, ok in f["blocks"]
                          if not ok and at > f["there"][-1])
            if missing >= CUT_MISSING_S * RATE:
                gap = resumed_after(correlator, clip, f)
                cut = gap is None
        voices.append({"name": f["name"], "start": f["start"] / RATE, "end": ends / RATE,
                       "length": f["length"] / RATE, "heard": f["heard"] / RATE, "cut": cut,
                       "gap": gap, "unfinished": f["unfinished"]})
    return voices


def resumed_after(correlator, clip, f):
    """For a clip that stops matching: the gap (s) after which its missing part is heard, or
    None when it is not heard within 3 s (it was cut)."""
    rest = clip[f["heard"]:f["heard"] + int(VOICE_PROBE_S * RATE)]
    if db(rms(rest)) < BLOCK_LOUD_DB - 6:
        return None
    at = f["start"] + f["heard"]
    window = correlator.signal[at:at + 3 * RATE + len(rest)]
    if len(window) < len(rest):
        return None
    ncc, _ = Correlator(window).correlate(rest)
    hits = peaks(ncc, 0.7, len(ncc))
    if not hits or hits[0] < int(0.01 * RATE):
        return None
    return hits[0] / RATE


def without_voices(recording, voices, clips):
    """The recording less the voices found, each up to where it was heard."""
    rest = recording.copy()
    for v in voices:
        start = int(round(v["start"] * RATE))
        clip = clips[v["name"]][:int(round(v["heard"] * RATE))]
        part = rest[start:start + len(clip)]
        rest[start:start + len(part)] = part - clip[:len(part)]
    return rest


def find_effects(rest, effects, correlator=None):
    """Each effect's matches: lists of (time in s, gain) by effect name.

    The places where any effect's start matches are taken in time order. At each, the gains of
    all the effects starting there are fitted at once (least squares over the next 150 ms of what
    is left, the effects' own starts as the parts), so that effects the game started on one
    sample are each found; those fitted at a gain of at least EFFECT_GAIN are kept and taken out
    of what is left before the next place is judged, so that an effect's own later part (its
    noise, its flutter, its reverb) is never taken for another copy."""
    correlator = correlator or Correlator(rest)
    probe_n, fit_n = int(EFFECT_PROBE_S * RATE), int(EFFECT_FIT_S * RATE)
    places = set()
    for sound in effects.values():
        ncc, _ = correlator.correlate(sound[:probe_n])
        places.update(peaks(ncc, EFFECT_LOOK, int(EFFECT_APART_S * RATE)))
    names = list(effects)
    parts = np.zeros((fit_n, len(names)))
    for k, name in enumerate(names):
        head = effects[name][:fit_n]
        parts[:len(head), k] = head
    left = rest.copy()
    found = {name: [] for name in names}
    last = -RATE
    for p in sorted(places):
        if p - last <= 2:
            continue  # one start, found by two effects a sample apart
        heard = left[p:p + fit_n]
        if len(heard) < fit_n or not np.any(heard):
            continue
        gains = fitted_gains(parts, heard)
        if not gains:
            continue
        model = sum(g * parts[:, k] for k, g in gains.items())
        if 1 - np.sum(np.square(heard - model)) / np.sum(np.square(heard)) < EFFECT_FIT:
            continue
        last = p
        for k, gain in gains.items():
            sound = effects[names[k]]
            found[names[k]].append((p / RATE, gain))
            part = left[p:p + len(sound)]
            left[p:p + len(part)] = part - gain * sound[:len(part)]
    return found


def fitted_gains(parts, heard):
    """The least-squares gains of the parts (columns) in `heard`, those under EFFECT_GAIN left
    out and the rest fitted again: {column: gain}."""
    active = list(range(parts.shape[1]))
    while active:
        gains, *_ = np.linalg.lstsq(parts[:, active], heard, rcond=None)
        keep = [k for k, g in zip(active, gains) if g >= EFFECT_GAIN]
        if keep == active:
            return dict(zip(active, (float(g) for g in gains)))
        active = keep
    return {}


def sounding_windows(recording, threshold_db=SILENCE_DB):
    n = int(WINDOW_S * RATE)
    count = len(recording) // n
    windows = recording[:count * n].reshape(count, n)
    return db(np.sqrt(np.mean(np.square(windows), axis=1))) > threshold_db


def silences(sounding, start_s, end_s):
    """The silent stretches between two times: (start, end) in s, longest first."""
    first, last = int(start_s / WINDOW_S), min(len(sounding), int(np.ceil(end_s / WINDOW_S)))
    runs, open_at = [], None
    for i in range(first, last):
        if not sounding[i] and open_at is None:
            open_at = i
        if sounding[i] and open_at is not None:
            runs.append((open_at * WINDOW_S, i * WINDOW_S))
            open_at = None
    if open_at is not None:
        runs.append((open_at * WINDOW_S, last * WINDOW_S))
    return sorted(runs, key=lambda r: r[0] - r[1])


def inside(t, spans, margin=0.0):
    return any(a + margin <= t <= b - margin for a, b in spans)


def ducking(shots, voices):
    """The gains of the matches heard fully inside a voice, fully outside every voice, and in
    between (while the effects' gain moves)."""
    spans = [(v["start"], v["start"] + v["heard"]) for v in voices]
    near = [(a - DUCK_SETTLE_S - EFFECT_PROBE_S, b + DUCK_SETTLE_S) for a, b in spans]
    under = [g for t, g in shots if inside(t, spans, DUCK_SETTLE_S)]
    clear = [g for t, g in shots if not inside(t, near)]
    moving = [g for t, g in shots if inside(t, near) and not inside(t, spans, DUCK_SETTLE_S)]
    return under, clear, moving


def ducked_share(under, clear):
    """The effects' level under a voice over their level with no voice: the mean gain of the
    matches under a voice over that of the matches clear of them (copies pile up alike in both,
    so their mean number cancels out), or None without matches of both."""
    if not under or not clear:
        return None
    return float(np.mean(under) / np.mean(clear))


def stacked_count(gains, unit):
    """How many copies of an effect the matches hold, each match at least one."""
    if not gains:
        return 0
    return int(sum(max(1, round(g / unit)) for g in gains))


def voice_gain(recording, voices, clips):
    """The level of the voices heard whole against their files (1: as the file is)."""
    gains = []
    for v in voices:
        if v["cut"] or v["gap"]:
            continue
        start, clip = int(round(v["start"] * RATE)), clips[v["name"]]
        heard = recording[start:start + len(clip)]
        if len(heard) == len(clip):
            gains.append(float(np.dot(heard, clip) / np.dot(clip, clip)))
    return float(np.median(gains)) if gains else None


def analyse(recording, run, clips, effects):
    """The figures of one run, as a dict (what report() prints)."""
    correlator = Correlator(recording)
    voices = find_voices(recording, clips, correlator)
    rest = without_voices(recording, voices, clips)
    heard = find_effects(rest, effects)
    play = (run["play_start"], min(run["play_end"], len(recording) / RATE))
    sounding = sounding_windows(recording)
    first, last = int(play[0] / WINDOW_S), int(play[1] / WINDOW_S)
    clicks = [c for c in run["clicks"] if play[0] <= c <= play[1]]
    interludes = [(a, b if b is not None else play[1]) for a, b in run.get("interludes", [])]
    firing = [c for c in clicks if not inside(c, interludes)]
    in_play = {name: [(t, g) for t, g in hits if play[0] <= t <= play[1]]
               for name, hits in heard.items()}
    under, clear, moving = ducking(in_play.get("shot_player", []), voices)
    pauses = [(b - 1.5, b + 0.5) for b in run.get("boxes", [])]
    firing = [c for c in firing if not inside(c, pauses)]
    quiet = [(a, b, sum(1 for c in firing if a <= c < b)) for a, b in silences(sounding, *play)]
    quiet_firing = [q for q in quiet if q[2] > 0]
    # Each effect's copies: a match outside the voices at the file's own level (the game's volume
    # is full), one under a voice at the ducked level found there.
    unit_under = ducked_share(under, clear) or DUCKED_GAIN
    copies = {}
    for name, hits in in_play.items():
        u, c, m = ducking(hits, voices)
        copies[name] = stacked_count(u, unit_under) + stacked_count(c + m, 1.0)
    peak = float(np.max(np.abs(recording))) if len(recording) else 0.0
    return {
        "play": play,
        "voices": voices,
        "effects": in_play,
        "coverage": float(np.mean(sounding[first:last])) if last > first else 0.0,
        "longest_silence": quiet[0] if quiet else None,
        "longest_silence_firing": quiet_firing[0] if quiet_firing else None,
        "clicks": len(clicks),
        "clicks_firing": len(firing),
        "copies": copies,
        "ducked": under,
        "clear": clear,
        "voice_gain": voice_gain(recording, voices, clips),
        "peak": peak,
        "full_scale": int(np.sum(np.abs(recording) >= 32766 / 32768)),
        "above_knee": int(np.sum(np.abs(recording) > 0.8)),
    }


def onset_grid(times):
    """The step most of the gaps between onsets are whole multiples of, with the share (%) of
    gaps that are, when one step of 20 ms or more fits at least 80 % of them; else None."""
    gaps = np.diff(sorted(times))
    gaps = gaps[gaps > 0.01]
    if len(gaps) < 10:
        return None
    best = None
    for step in np.sort(gaps)[: max(1, len(gaps) // 4)]:
        if step < 0.02:
            continue
        k = gaps / step
        share = float(np.mean(np.abs(k - np.round(k)) * step < 0.002))
        if share >= 0.8 and (best is None or step > best[0]):
            best = (float(step), 100 * share)
    return best


def report(figures, run, effects, out=sys.stdout):
    p = lambda *a: print(*a, file=out)
    play_s = figures["play"][1] - figures["play"][0]
    voices = figures["voices"]
    p(f"play: {figures['play'][0]:.1f} s to {figures['play'][1]:.1f} s of the recording "
      f"({play_s / 60:.1f} min); audio buffer: "
      f"{run.get('buffer_ms') or 'as the server sets it'}"
      + (f" ms (ORVANE_AUDIO_BUFFER_MS)" if run.get("buffer_ms") else ""))
    cut = [v for v in voices if v["cut"]]
    gaps = [v for v in voices if v["gap"]]
    p(f"\n1. voice clips heard: {len(voices)}; cut: {len(cut)}; interrupted and resumed: "
      f"{len(gaps)}")
    for v in voices:
        state = ("still playing when the recording ended" if v["unfinished"] and not v["cut"]
                 else f"CUT after {v['heard']:.2f} s of {v['length']:.2f} s" if v["cut"] else
                 f"resumed after a gap of {v['gap']:.2f} s" if v["gap"] else "whole")
        p(f"   {v['start']:8.2f} s  {v['name']:30s} {v['length']:5.2f} s  {state}")
    for v in cut:
        at = v["start"] + v["heard"]
        after = [w for w in voices if abs(w["start"] - at) <= BLOCK_S + 0.02]
        p(f"   cut: {v['name']} at {v['start']:.2f} s, heard {v['heard']:.2f} of "
          f"{v['length']:.2f} s" + (f", {after[0]['name']} took its place" if after else
                                    ", then no clip took its place"))
    p(f"\n2. sound coverage: {100 * figures['coverage']:.1f} % of play time sounding "
      f"(RMS over 100 ms windows above {SILENCE_DB:.0f} dBFS)")
    s = figures["longest_silence"]
    if s:
        p(f"   longest silence in play: {s[1] - s[0]:.1f} s ({s[0]:.1f} s to {s[1]:.1f} s, "
          f"{s[2]} clicks sent in it)")
    s = figures["longest_silence_firing"]
    p("   longest silence while the player fired: " +
      (f"{s[1] - s[0]:.1f} s ({s[0]:.1f} s to {s[1]:.1f} s, {s[2]} clicks in it)" if s else
       "none"))
    shots = figures["effects"].get("shot_player", [])
    kills = figures["effects"].get("explosion_enemy", [])
    p(f"\n3. effects (in the recording less its voices: places where an effect's first 50 ms"
      f" correlate above {EFFECT_LOOK}, there every effect's gain fitted at once over 150 ms,"
      f" kept from {EFFECT_GAIN}):")
    p("   A match's gain tells how many copies started on the same sample (2 is two copies, at"
      " twice the level);\n   copies = each match's gain over one copy's (1 with no voice, the"
      " ducked share under a voice), rounded, at least 1.")
    p(f"   {'effect':16s} {'matches':>7s} {'copies':>7s}  matches holding 1/2/3/4+ copies")
    unit = ducked_share(figures["ducked"], figures["clear"]) or DUCKED_GAIN
    for name, hits in sorted(figures["effects"].items()):
        u, c, m = ducking(hits, figures["voices"])
        n = [max(1, round(g / unit)) for g in u] + [max(1, round(g)) for g in c + m]
        spread = "/".join(str(sum(1 for k in n if k == i)) for i in (1, 2, 3)) + \
            f"/{sum(1 for k in n if k >= 4)}"
        p(f"   {name:16s} {len(hits):7d} {figures['copies'][name]:7d}  {spread}")
    grid = onset_grid([t for t, _ in shots])
    if grid:
        p(f"   player shots start on a grid of {grid[0] * 1000:.1f} ms ({grid[1]:.0f} % of"
          f" their gaps are whole multiples of it): effects begin only where the server next"
          f" reads the stream")
    p(f"   clicks sent in play: {figures['clicks']}, of them outside the level interludes and"
      f" pauses: {figures['clicks_firing']}")
    if figures["clicks_firing"]:
        n = figures["copies"].get("shot_player", 0)
        p(f"   player shots heard per click: {n / figures['clicks_firing']:.2f} "
          f"({n} copies / {figures['clicks_firing']} clicks); separate shot sounds per click: "
          f"{len(shots) / figures['clicks_firing']:.2f}")
    p(f"   enemy explosions heard: {figures['copies'].get('explosion_enemy', 0)} copies in"
      f" {len(kills)} matches (one per kill; compare with the kills in the status line of"
      f" shots/end.png)")
    p(f"\n4. ducking (player shots' matches: their gain, 1 for one shot as its file is):")
    probe = effects["shot_player"][:int(EFFECT_PROBE_S * RATE)] if "shot_player" in effects else np.zeros(1)
    for what, gains in (("under a voice", figures["ducked"]), ("with no voice", figures["clear"])):
        if gains:
            p(f"   {what}: {len(gains)} matches, gain mean {np.mean(gains):.2f}, median "
              f"{np.median(gains):.2f} ({db(np.median(gains) * rms(probe)):.1f} dBFS RMS over"
              f" the first 50 ms)")
    share = ducked_share(figures["ducked"], figures["clear"])
    if share:
        p(f"   under a voice the shots are {-db(share):.1f} dB quieter (x{share:.2f} by the means;"
          f" the game ducks to x{DUCKED_GAIN})")
    if figures["voice_gain"]:
        p(f"   the voices heard whole are at gain {figures['voice_gain']:.3f} of their files")
    p(f"\nlevels: highest sample {db(figures['peak']):.1f} dBFS, samples at full scale "
      f"{figures['full_scale']}, samples above the limiter's knee (0.8) {figures['above_knee']}")


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--sound", default=os.path.join(here, "..", "..", "assets", "sound"))
    parser.add_argument("run")
    args = parser.parse_args(argv)
    recording = read_raw(os.path.join(args.run, "sink.raw"))
    run = json.load(open(os.path.join(args.run, "run.json")))
    clips, effects = voice_clips(args.sound), effect_sounds(args.sound)
    figures = analyse(recording, run, clips, effects)
    report(figures, run, effects)
    with open(os.path.join(args.run, "figures.json"), "w") as f:
        json.dump({k: v for k, v in figures.items()}, f, indent=1, default=float)


if __name__ == "__main__":
    main()

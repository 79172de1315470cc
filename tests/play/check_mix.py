#!/usr/bin/env python3
"""Runs tests/play/mix/corner_volumes.play headless, recording its mix, and checks in the
recording what the corner's volume sliders did: each press plays its bus's sample at the volume
just set, so the last sounds of the run are the pop at full volume, the pop at a quarter, a
stretch of silence while the tune plays at none, and the tune once its slider is up.

Usage: check_mix.py RUNNER SCRIPT DATA_DIR LEVELS"""
import os
import shutil
import struct
import subprocess
import sys
import wave

QUIET = 0.004   # below this a sample is silence
GAP = 0.3       # seconds of silence that part two sounds


def bursts(samples, rate):
    """(start, end, peak) of each sound, in seconds, parted by GAP of silence."""
    out, start, last, peak = [], None, None, 0.0
    for i, s in enumerate(samples):
        if abs(s) < QUIET:
            continue
        if start is None or (i - last) / rate > GAP:
            if start is not None:
                out.append((start / rate, last / rate, peak))
            start, peak = i, 0.0
        last, peak = i, max(peak, abs(s))
    if start is not None:
        out.append((start / rate, last / rate, peak))
    return out


def main():
    runner, script, data_dir, levels = sys.argv[1:5]
    shutil.rmtree(data_dir, ignore_errors=True)
    os.makedirs(data_dir)
    wav = os.path.join(data_dir, "mix.wav")
    run = subprocess.run([runner, "--headless", "--scene", "0", "--script", script, "--data-dir", data_dir,
                          "--levels", levels, "--set", "promo.host=", "--audio-out", wav],
                         stdout=subprocess.DEVNULL)
    if run.returncode != 0:
        sys.exit("the play script failed (exit code %d)" % run.returncode)
    with wave.open(wav) as w:
        rate = w.getframerate()
        raw = w.readframes(w.getnframes())
    samples = [v / 32768.0 for v in struct.unpack("<%dh" % (len(raw) // 2), raw)]
    found = bursts(samples, rate)
    print("sounds (start, end, peak):", ", ".join("%.2f-%.2f %.3f" % b for b in found))
    if len(found) < 3:
        sys.exit("expected the two pops and the tune at the end of the recording")
    full, quarter, tune = found[-3:]
    ratio = quarter[2] / full[2]
    if not 0.15 <= ratio <= 0.35:
        sys.exit("the pop at a quarter of the volume peaks at %.2f of the pop at full, expected about 0.25" % ratio)
    if tune[0] - quarter[1] < 2.5:
        sys.exit("the tune was heard %.2f s after the second pop, while its volume was none" % (tune[0] - quarter[1]))
    if tune[1] - tune[0] < 1.5:
        sys.exit("the tune played %.2f s after its slider went up, expected it to go on" % (tune[1] - tune[0]))
    print("the mix follows the sliders")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Synthesises one of the meter's sounds with sox.

The meter plays "build" while it shakes (2.2 s) and one "score_N" when the
needle fires, N the child's score: the four scores rise in cheer, from a
modest two-note chime to a bright fanfare. Output is mono 16-bit PCM WAV at
44.1 kHz, which SDL_mixer plays as is. sox runs with -R so a rebuild gives
the same bytes.
"""

import argparse
import os
import subprocess
import sys

FORMAT = ["-r", "44100", "-b", "16", "-c", "1", "-e", "signed-integer"]


def notes(length, tones, step, fade_out, extra=()):
    """A plucked arpeggio: each tone starts step seconds after the previous."""
    synth = ["synth", str(length)]
    for tone in tones:
        synth += ["pluck", tone]
    delays = [f"{i * step:.3f}" for i in range(len(tones))]
    return synth + ["delay", *delays, "remix", "-", *extra, "fade", "0", str(length), str(fade_out)]


SOUNDS = {
    # A rising, wobbling hum: the dial winding up while it shakes.
    "build": ["synth", "2.2", "sine", "180-520", "triangle", "360-1040", "remix", "-",
              "tremolo", "11", "45", "fade", "h", "0.08", "2.2", "0.25"],
    "score_0": notes(0.6, ["G4", "C5"], 0.12, 0.35),
    "score_1": notes(0.75, ["C5", "E5", "G5"], 0.1, 0.4),
    "score_2": notes(0.95, ["C5", "E5", "G5", "C6"], 0.09, 0.45),
    "score_3": notes(1.4, ["C5", "E5", "G5", "C6", "E6", "G6"], 0.08, 0.6, ["reverb", "30", "50", "60"]),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--sox", default="sox", help="the sox executable")
    parser.add_argument("name", choices=sorted(SOUNDS))
    parser.add_argument("output")
    args = parser.parse_args()

    # Pluck leaves a small DC offset; the high-pass removes it before the
    # level is set to leave some headroom.
    effects = SOUNDS[args.name] + ["highpass", "30", "gain", "-n", "-3"]
    command = [args.sox, "-R", "-n", *FORMAT, args.output, *effects]
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0 or not os.path.isfile(args.output):
        sys.stderr.write(f"make_sound: {' '.join(command)} failed:\n{result.stderr}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Measures every sound of a built asset tree: its peak and its loudness (assets/sounds/levels.py),
the spread of loudness over the spoken lines (those sounds/voices.txt names), how loud each
effect is against the music once mixed at the game's levels, and its bit rate. Fails when a
file peaks above -1 dBFS, the spoken lines lie more than 4 dB apart, an effect is mixed quieter
than the music, or a file's bit rate is over its budget.

Usage: scripts/sound-levels.py [BUILT_ASSETS] (default build/assets)
"""
import math
import pathlib
import sys

sys.dont_write_bytecode = True  # no cache folder in the source tree
ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "assets" / "sounds"))
import levels  # noqa: E402
import synth  # noqa: E402

MOST_PEAK_DB = -1.0
MOST_SPREAD_DB = 4.0
# As the game mixes them (engine/sound_mix.h): music and effects at these fractions of their
# files' levels.
MUSIC_LEVEL, EFFECT_LEVEL = 0.30, 0.60
# A short file's headers weigh on its rate; a file encoded at a higher rate is well over this.
BIT_RATE_SLACK = 1.3


def main():
    tree = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "assets")
    sounds = tree / "sounds"
    files = sorted(sounds.rglob("*.mp3"))
    if not files:
        sys.exit(f"sound-levels: no sounds under {sounds}")
    listed = sounds / "voices.txt"
    if not listed.exists():
        sys.exit(f"sound-levels: no list of spoken lines {listed}")
    spoken = {line.removeprefix("sounds/") for line in listed.read_text().split()}
    loud, effects, music, faults = {}, {}, {}, []
    print(f"{'file':40} {'peak dBFS':>10} {'loudness':>9} {'kbit/s':>7}")
    for f in files:
        name = str(f.relative_to(sounds))
        data = levels.samples(f)
        peak, loudness = levels.peak_db(data), levels.loudness_db(data)
        seconds = len(data) / levels.RATE
        kbps = f.stat().st_size * 8 / seconds / 1000 if seconds else math.inf
        long = seconds > synth.LONGEST_EFFECT_SECONDS
        budget = synth.MUSIC_KBPS if long else synth.EFFECT_KBPS
        mark = " (spoken)" if name in spoken else " (music)" if long else ""
        print(f"{name:40} {peak:10.2f} {loudness:9.2f} {kbps:7.1f}{mark}")
        if peak > MOST_PEAK_DB:
            faults.append(f"{name} peaks at {peak:.2f} dBFS, above {MOST_PEAK_DB}")
        if kbps > budget * BIT_RATE_SLACK:
            faults.append(f"{name} is {kbps:.1f} kbit/s, over its budget of {budget}")
        if name in spoken:
            loud[name] = loudness
        (music if long else effects)[name] = loudness
    missing = spoken - set(loud)
    if missing:
        faults.append("spoken lines not built: " + ", ".join(sorted(missing)))
    if loud:
        spread = max(loud.values()) - min(loud.values())
        print(f"{len(files)} files; {len(loud)} spoken lines from {min(loud.values()):.2f} to "
              f"{max(loud.values()):.2f} dBFS: a spread of {spread:.2f} dB")
        if spread > MOST_SPREAD_DB:
            faults.append(f"the spoken lines spread over {spread:.2f} dB, more than "
                          f"{MOST_SPREAD_DB}")
    if music and effects:
        tune = max(music.values()) + levels.db(MUSIC_LEVEL)
        quiet = min(effects, key=effects.get)
        over = effects[quiet] + levels.db(EFFECT_LEVEL) - tune
        print(f"mixed, the quietest effect ({quiet}) is {over:.2f} dB over the music")
        for name, loudness in effects.items():
            if loudness + levels.db(EFFECT_LEVEL) < tune:
                faults.append(f"{name} is mixed {tune - loudness - levels.db(EFFECT_LEVEL):.2f} "
                              "dB under the music")
    for fault in faults:
        print("sound-levels: " + fault, file=sys.stderr)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()

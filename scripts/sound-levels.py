#!/usr/bin/env python3
"""Measures every sound of a built asset tree: its peak and its loudness (assets/sounds/levels.py),
and the spread of loudness over the spoken lines (the recipes with a 'say' line). Fails when a
file peaks above -1 dBFS or the spoken lines lie more than 4 dB apart.

Usage: scripts/sound-levels.py [BUILT_ASSETS] (default build/assets)
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "assets" / "sounds"))
import levels  # noqa: E402

MOST_PEAK_DB = -1.0
MOST_SPREAD_DB = 4.0


def spoken_names():
    recipes = ROOT / "assets" / "sounds"
    return {str(r.relative_to(recipes).with_suffix(".mp3")) for r in recipes.rglob("*.recipe")
            if any(line.split()[:1] == ["say"] for line in r.read_text().splitlines())}


def main():
    tree = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "assets")
    sounds = tree / "sounds"
    files = sorted(sounds.rglob("*.mp3"))
    if not files:
        sys.exit(f"sound-levels: no sounds under {sounds}")
    spoken = spoken_names()
    loud, faults = {}, []
    print(f"{'file':40} {'peak dBFS':>10} {'loudness':>9}")
    for f in files:
        name = str(f.relative_to(sounds))
        data = levels.samples(f)
        peak, loudness = levels.peak_db(data), levels.loudness_db(data)
        mark = " (spoken)" if name in spoken else ""
        print(f"{name:40} {peak:10.2f} {loudness:9.2f}{mark}")
        if peak > MOST_PEAK_DB:
            faults.append(f"{name} peaks at {peak:.2f} dBFS, above {MOST_PEAK_DB}")
        if name in spoken:
            loud[name] = loudness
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
    for fault in faults:
        print("sound-levels: " + fault, file=sys.stderr)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()

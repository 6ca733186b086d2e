#!/usr/bin/env python3
"""Listens to the game by measuring its mix. Plays the shopping job headless twice with the same
touches, once with the music switched off by the sound button, each mixed into a WAV file
(station --mix); the music is the difference of the two mixes. For each spoken line it reports
the line's level over the music's while it plays (sox), and for the mix its peak. Fails when a
line is less than 6 dB over the music, the peak lies outside -3 to -1 dBFS, or a sample clips.

Usage: scripts/voice-over-music.py [BUILD [STATION]] (default build, and the station in it; a
build for another processor names the command that runs its station under the emulator)
"""
import json
import pathlib
import statistics
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEAST_VOICE_OVER_MUSIC_DB = 6.0
PEAK_RANGE_DB = (-3.0, -1.0)
# The sound button is tapped in the main menu, or the same two frames pass without it.
PLAY = """until scene MainMenu 20
{sound}
tap @playBtn
until scene GamePlaySceneSelection
wait 1
tap @board2
until scene GamePlaySceneShopping 10
autoplay
wait 3
"""


def sox_stats(wav, start=None, seconds=None):
    """sox's statistics of the file, or of a stretch of it: {name: overall value}."""
    trim = ["trim", f"{start:.4f}", f"{seconds:.4f}"] if start is not None else []
    done = subprocess.run(["sox", str(wav), "-n", *trim, "stats"], capture_output=True,
                          text=True, check=True)
    stats = {}
    for line in done.stderr.splitlines():
        parts = line.rsplit(None, 3)
        if len(parts) == 4:
            try:
                stats[parts[0].strip()] = float(parts[1])
            except ValueError:
                pass
    return stats


def play(station, assets, work, name, sound):
    script, trace, mix = (work / f"{name}.{ext}" for ext in ("txt", "jsonl", "wav"))
    script.write_text(PLAY.format(sound=sound))
    done = subprocess.run([str(station), "--headless", "--assets", str(assets), "--script",
                           str(script), "--trace", str(trace), "--mix", str(mix)],
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"voice-over-music: the {name} play failed ({done.returncode}): {done.stderr}")
    return [json.loads(line) for line in trace.read_text().splitlines()], mix


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build")
    station = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else build / "station"
    assets = build / "assets"
    voices = set((assets / "sounds" / "voices.txt").read_text().split())
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        heard, on = play(station, assets, work, "music-on", "wait 0.0667")
        events, off = play(station, assets, work, "music-off", "tap 60,60")
        if [e for e in heard if e["ev"] == "effect"] != [e for e in events if e["ev"] == "effect"]:
            sys.exit("voice-over-music: the two plays did not play the same sounds")
        if ("soundState", False) not in [(e.get("key"), e.get("value")) for e in events]:
            sys.exit("voice-over-music: the sound button did not switch the music off")
        music = work / "music.wav"
        subprocess.run(["sox", "-m", "-v", "1", str(on), "-v", "-1", str(off), str(music)],
                       check=True, capture_output=True)
        lines = [e for e in events if e["ev"] == "effect" and e["path"] in voices]
        if not lines:
            sys.exit("voice-over-music: no spoken line was played")
        margins = []
        print(f"{'t':>8} {'line':32} {'voice dBFS':>10} {'music dBFS':>10} {'over':>6}")
        for e in lines:
            seconds = float(subprocess.run(["soxi", "-D", str(assets / e["path"])],
                                           capture_output=True, text=True, check=True).stdout)
            voice = sox_stats(off, e["t"], seconds)["RMS lev dB"]
            under = sox_stats(music, e["t"], seconds)["RMS lev dB"]
            margins.append(voice - under)
            print(f"{e['t']:8.2f} {e['path']:32} {voice:10.2f} {under:10.2f} "
                  f"{voice - under:6.2f}")
            if voice - under < LEAST_VOICE_OVER_MUSIC_DB:
                faults.append(f"{e['path']} at {e['t']} s is only {voice - under:.2f} dB over "
                              f"the music")
        whole = sox_stats(on)
        peak = whole["Pk lev dB"]
        clipped = whole["Max level"] >= 1.0 or whole["Min level"] <= -1.0
        print(f"{len(lines)} spoken lines, a median of {statistics.median(margins):.2f} dB over "
              f"the music; the mix peaks at {peak:.2f} dBFS, its RMS {whole['RMS lev dB']:.2f} "
              f"dBFS; {'some' if clipped else 'no'} sample clipped")
        if not PEAK_RANGE_DB[0] <= peak <= PEAK_RANGE_DB[1]:
            faults.append(f"the mix peaks at {peak:.2f} dBFS, outside {PEAK_RANGE_DB}")
        if clipped:
            faults.append("the mix clips")
    for fault in faults:
        print("voice-over-music: " + fault, file=sys.stderr)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()

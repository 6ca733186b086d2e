#!/usr/bin/env python3
"""Builds one MP3 from a sound recipe (docs/assets.md, "Sound recipes").

Usage: synth.py RECIPE OUT.mp3
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

import levels

RATE = "44100"
# Every file peaks at most here once encoded (the decoder's overshoot included), and each
# spoken line has this loudness, so the voices sound alike.
MOST_PEAK_DB = -1.0
PEAK_DB = -1.5
SPOKEN_LOUDNESS_DB = -16.0
# The natural voice (Debian's festival and festvox-us-slt-hts); espeak-ng where it is missing.
FESTIVAL_VOICE = "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts"
WAVES = {"sine", "square", "triangle", "sawtooth", "trapezium", "exp", "whitenoise",
         "pinknoise", "brownnoise", "tpdfnoise", "pluck"}
COMMENT = re.compile(r"(^|\s)#.*")  # a '#' inside a word is a sharp: F#4
NOTE = re.compile(r"^([A-G])(#|b)?(\d)$")
SEMITONE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


# MP3 bit rates in kbit/s: a short mono effect keeps its sound at half of what music needs.
EFFECT_KBPS, MUSIC_KBPS = 48, 64
LONGEST_EFFECT_SECONDS = 10


# sox in its repeatable mode: its noise and dither are seeded the same on every run, so a build
# makes the same files (and a noisy sound does not pass the level checks on one run and fail on
# the next).
SOX = ["sox", "-R"]


class RecipeError(Exception):
    pass


def run(args):
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        raise RecipeError(f"{args[0]} failed: {done.stderr.strip()}")
    return done.stdout


def bit_rate(sound):
    seconds = float(run(["soxi", "-D", sound]))
    return EFFECT_KBPS if seconds <= LONGEST_EFFECT_SECONDS else MUSIC_KBPS


def note_frequency(token):
    """'A4' is 440 Hz; sox takes '%N' as N semitones from it."""
    m = NOTE.match(token)
    if not m:
        raise RecipeError(f"bad note '{token}'")
    letter, accidental, octave = m.groups()
    n = SEMITONE[letter] + (int(octave) - 4) * 12 + {"#": 1, "b": -1, None: 0}[accidental]
    return f"%{n}"


class Builder:
    def __init__(self, workdir):
        self.workdir = workdir
        self.count = 0
        self.tracks = [[]]
        self.final = []
        self.voice = ["en-us+f3", "150", "60"]
        self.spoken = False

    def new_file(self):
        self.count += 1
        return os.path.join(self.workdir, f"{self.count}.wav")

    def add(self, path):
        self.tracks[-1].append(path)

    def synth(self, duration, tones, effects):
        waves = sum(1 for t in tones if t in WAVES)
        if waves == 0:
            raise RecipeError("synth needs a waveform")
        out = self.new_file()
        mix = ["remix", "-"] if waves > 1 else []
        # One channel per waveform on the null input, mixed down into a mono piece.
        run([*SOX, "-r", RATE, "-c", str(waves), "-n", "-c", "1", out, "synth", duration, *tones,
             *mix, *effects])
        self.add(out)

    def notes(self, words, effects):
        """notes BEAT WAVE N... : N is C5, F#4, a chord C4+E4+G4, R (a rest); '*k' lasts k beats."""
        if len(words) < 3:
            raise RecipeError("notes needs a beat, a waveform and notes")
        beat, wave = float(words[0]), words[1]
        if wave not in WAVES:
            raise RecipeError(f"unknown waveform '{wave}'")
        for token in words[2:]:
            name, _, beats = token.partition("*")
            length = f"{beat * float(beats or 1):.4f}"
            if name == "R":
                self.rest(length)
                continue
            pitches = [note_frequency(p) for p in name.split("+")]
            tones = [part for p in pitches for part in (wave, p)]
            self.synth(length, tones, ["fade", "0.005", length, f"{float(length) * 0.6:.4f}",
                                      *effects])

    def rest(self, duration):
        out = self.new_file()
        run([*SOX, "-n", "-r", RATE, "-c", "1", out, "trim", "0", duration])
        self.add(out)

    def say(self, text, effects):
        raw = self.new_file()
        name, speed, pitch = self.voice
        out = self.new_file()
        if shutil.which("text2wave") and os.path.isdir(FESTIVAL_VOICE):
            # The recipe's speed and pitch are espeak-ng's (words a minute, 0..99): 150 and 60
            # give the voice as it is, a little slower than it speaks by itself; a warm tone.
            done = subprocess.run(["text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)", "-o",
                                   raw], input=text, capture_output=True, text=True)
            if done.returncode != 0:
                raise RecipeError(f"text2wave failed: {done.stderr.strip()}")
            tempo = f"{0.9 * float(speed) / 150:.3f}"
            cents = str(int((float(pitch) - 60) * 10))
            run([*SOX, raw, "-r", RATE, "-c", "1", out, "tempo", "-s", tempo, "pitch", cents,
                 "bass", "+3", "treble", "-2", *effects])
        else:
            run(["espeak-ng", "-v", name, "-s", speed, "-p", pitch, "-w", raw, text])
            run([*SOX, raw, "-r", RATE, "-c", "1", out, *effects])
        self.spoken = True
        self.add(out)

    def line(self, text):
        head, _, tail = text.partition("|")
        words, effects = head.split(), tail.split()
        command, args = words[0], words[1:]
        if command == "synth" and len(args) >= 2:
            self.synth(args[0], args[1:], effects)
        elif command == "notes":
            self.notes(args, effects)
        elif command == "rest" and len(args) == 1:
            self.rest(args[0])
        elif command == "say" and args:
            self.say(" ".join(args), effects)
        elif command == "voice" and len(args) == 3:
            self.voice = args
        elif command == "track" and not args:
            self.tracks.append([])
        elif command == "final" and not args:
            self.final = effects
        else:
            raise RecipeError(f"cannot read '{text}'")

    def write(self, out):
        tracks = [t for t in self.tracks if t]
        if not tracks:
            raise RecipeError("the recipe makes no sound")
        joined = []
        for parts in tracks:
            path = self.new_file()
            run([*SOX, *parts, path] if len(parts) > 1 else [*SOX, parts[0], path])
            joined.append(path)
        mixed = self.new_file()
        run([*SOX, "-m", *joined, mixed] if len(joined) > 1 else [*SOX, joined[0], mixed])
        # Headroom before the final effects, so that they cannot clip; the level is set below.
        shaped = self.new_file()
        run([*SOX, mixed, shaped, "gain", "-6", *self.final])
        data = levels.samples(shaped)
        peak = levels.peak_db(data)
        gain = PEAK_DB - peak
        if self.spoken:
            gain = min(gain, SPOKEN_LOUDNESS_DB - levels.loudness_db(data))
        partial = out + ".part.mp3"
        try:
            self.encode(shaped, partial, gain)
        except (RecipeError, OSError):
            if os.path.exists(partial):
                os.remove(partial)
            raise
        shutil.move(partial, out)

    @staticmethod
    def encode(shaped, partial, gain):
        # MP3 overshoots the peak a little; lower the level until the decoded file keeps it.
        kbps = str(bit_rate(shaped))
        for _ in range(6):
            run([*SOX, shaped, "-C", kbps, partial, "gain", f"{gain:.2f}"])
            over = levels.peak_db(levels.samples(partial)) - MOST_PEAK_DB
            if over <= 0:
                break
            gain -= over + 0.5
        else:
            raise RecipeError(f"the encoded file still peaks {over:.2f} dB too high")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: synth.py RECIPE OUT.mp3")
    recipe, out = sys.argv[1:]
    with tempfile.TemporaryDirectory() as workdir:
        builder = Builder(workdir)
        try:
            with open(recipe) as f:
                number = 0
                for number, text in enumerate(f, 1):
                    text = COMMENT.sub("", text).strip()
                    if text:
                        builder.line(text)
        except (RecipeError, ValueError) as e:
            sys.exit(f"{recipe}:{number}: {e}")
        except OSError as e:
            sys.exit(f"{recipe}: {e}")
        try:
            builder.write(out)
        except (RecipeError, OSError) as e:
            sys.exit(f"{recipe}: {e}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""scripts/sound-levels.py on small asset trees made here with sox and lame: it passes a tree
that keeps every limit and fails each fault a little over its limit, naming the file."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
CHECKER = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "sound-levels.py"


def tone(path, seconds, peak_db, kbps=48, hz=440):
    """A sine tone peaking at `peak_db` once encoded, as the asset build makes its files."""
    path.parent.mkdir(parents=True, exist_ok=True)
    wav = path.with_suffix(".wav")
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "1", str(wav), "synth", str(seconds),
                    "sine", str(hz), "gain", "-n", str(peak_db)], check=True)
    subprocess.run(["lame", "--quiet", "--cbr", "-b", str(kbps), str(wav), str(path)],
                   check=True)
    wav.unlink()


class SoundLevels(unittest.TestCase):
    def check(self, tree):
        done = subprocess.run([sys.executable, str(CHECKER), str(tree)], capture_output=True,
                              text=True)
        return done.returncode, done.stderr

    def tree(self, folder, **changes):
        """A tree that keeps every limit, but for `changes`: name -> (seconds, peak, kbps)."""
        sounds = pathlib.Path(folder) / "sounds"
        files = {"bg.mp3": (12, -1.5, 64), "hello.mp3": (1, -1.5, 48),
                 "bye.mp3": (1, -1.5, 48), "ding.mp3": (0.5, -1.5, 48), **changes}
        for name, (seconds, peak, kbps) in files.items():
            tone(sounds / name, seconds, peak, kbps)
        (sounds / "voices.txt").write_text("sounds/hello.mp3\nsounds/bye.mp3\n")
        return folder

    def test_a_tree_within_every_limit_passes(self):
        with tempfile.TemporaryDirectory() as folder:
            self.assertEqual(self.check(self.tree(folder)), (0, ""))

    def test_each_fault_a_little_over_its_limit_fails_naming_the_file(self):
        cases = {
            "a file 0.5 dB over the peak limit": ({"ding.mp3": (0.5, -0.5, 48)},
                                                  "ding.mp3 peaks at"),
            "an effect at twice its bit rate": ({"ding.mp3": (2, -1.5, 96)},
                                                "ding.mp3 is 9"),
            "music at 96 kbit/s": ({"bg.mp3": (12, -1.5, 96)}, "bg.mp3 is 9"),
            "spoken lines 5 dB apart": ({"bye.mp3": (1, -6.5, 48)}, "spread over 5.0"),
            "an effect mixed under the music": ({"ding.mp3": (0.5, -9, 48)},
                                                "ding.mp3 is mixed"),
        }
        for name, (changes, says) in cases.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                status, errors = self.check(self.tree(folder, **changes))
                self.assertEqual(status, 1, errors)
                self.assertIn(says, errors)

    def test_a_listed_line_that_was_not_built_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            self.tree(folder)
            (pathlib.Path(folder) / "sounds" / "hello.mp3").unlink()
            status, errors = self.check(folder)
        self.assertEqual(status, 1)
        self.assertIn("spoken lines not built: hello.mp3", errors)


if __name__ == "__main__":
    unittest.main(verbosity=2)

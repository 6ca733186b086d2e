"""Plays the whole game headless with this machine's station and another processor's (under
its emulator), with and without screenshots, and checks that both write the same trace byte
for byte and the same pictures pixel for pixel.

usage: same_play.py NATIVE_STATION OTHER_STATION
"""
import concurrent.futures
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "web" / "test"))
import png  # noqa: E402


def play(station, folder, shots):
    """Runs one whole game into `folder`; returns its trace's bytes, the data folder's name in
    them (where the photo is saved) written as DATA."""
    trace, data = folder / "trace.jsonl", folder / "data"
    command = [station, "--headless", "--autoplay", "--trace", str(trace), "--data", str(data)]
    if shots:
        command += ["--shots", str(folder / "shots")]
    run = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                         check=False)
    if run.returncode != 0:
        raise RuntimeError(f"{station} {' '.join(command[1:])} ended with {run.returncode}:\n"
                           f"{run.stderr}")
    return trace.read_bytes().replace(str(data).encode(), b"DATA")


def first_difference(ours, theirs):
    """The first line where two traces differ, both ways, for the report."""
    for number, (a, b) in enumerate(zip(ours.splitlines(), theirs.splitlines()), 1):
        if a != b:
            return f"line {number}:\n  here:  {a.decode(errors='replace')}\n  there: {b.decode(errors='replace')}"
    return f"one trace stops after {min(len(ours.splitlines()), len(theirs.splitlines()))} lines"


def picture_differences(here, there):
    """Names of the pictures whose pixels differ (or that only one run wrote)."""
    names = {p.relative_to(here) for p in here.rglob("*") if p.is_file()}
    names_there = {p.relative_to(there) for p in there.rglob("*") if p.is_file()}
    found = [f"{name}: only in one run" for name in sorted(names ^ names_there)]
    pictures = 0
    for name in sorted(names & names_there):
        a, b = (here / name).read_bytes(), (there / name).read_bytes()
        if name.suffix == ".png":
            pictures += 1
            # The same pixels give the same bytes, so only a difference is decoded.
            if a != b and png.read(a) != png.read(b):
                found.append(f"{name}: other pixels")
        elif a != b:
            found.append(f"{name}: other contents")
    return pictures, found


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    native, other = sys.argv[1:]
    failures = []
    with tempfile.TemporaryDirectory(prefix="same-play-") as scratch:
        root = pathlib.Path(scratch)
        runs = {(who, shots): root / f"{who}-{'shots' if shots else 'plain'}"
                for who in ("here", "there") for shots in (False, True)}
        for folder in runs.values():
            folder.mkdir()
        with concurrent.futures.ThreadPoolExecutor(len(runs)) as pool:
            traces = {key: pool.submit(play, native if key[0] == "here" else other, folder, key[1])
                      for key, folder in runs.items()}
            traces = {key: job.result() for key, job in traces.items()}
        for shots in (False, True):
            what = "with --shots" if shots else "without --shots"
            here, there = traces[("here", shots)], traces[("there", shots)]
            if here != there:
                failures.append(f"the traces {what} differ at {first_difference(here, there)}")
            else:
                print(f"the traces {what} are the same: {len(here.splitlines())} lines")
        pictures, found = picture_differences(runs[("here", True)] / "shots",
                                              runs[("there", True)] / "shots")
        failures += found
        if not found:
            print(f"the {pictures} pictures have the same pixels")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()

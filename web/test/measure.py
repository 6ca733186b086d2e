"""Measures the web build in a headless Chromium: the site's size, the longest main-loop call
at each scene change of a play through every job, and the time to the first frame on a first
and a later visit over a slow network.

    measure.py --site build-web/site
"""
import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from web_test import page_url  # noqa: E402

# A phone's slow mobile network, as DevTools emulates it.
NETWORK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
           "uploadThroughput": 750e3 / 8}

# Each job from the selection and back by its home button (where it is in that job); a
# locked board opens at once.
JOBS = [("Cleaning", "340,560"), ("Shopping", "40,550"), ("Repairing", "520,550"),
        ("Bagloading", "700,550"), ("TrainInner", "40,550"), ("TrackFinding", "40,550")]
PLAY = "until scene MainMenu 20\ntap @playBtn\n" + "".join(
    f"until scene GamePlaySceneSelection 20\nwait 1\ntap @board{n}\n"
    + (f"wait 0.3\ntap @board{n}\n" if n > 3 else "")
    + f"until scene GamePlayScene{job} 20\nwait 3\ntap {home}\n"
    for n, (job, home) in enumerate(JOBS, 1)) + "until scene GamePlaySceneSelection 20\nwait 1\n"

# Times every call of emscripten's main loop, which calls these around each one.
TIMING = """
window.frameCalls = [];
let started = 0;
Module.preMainLoop = () => { started = performance.now(); };
Module.postMainLoop = () => {
  frameCalls.push([started, performance.now() - started, station.out.length]);
};
"""


def site_size(site):
    sizes = {n: os.path.getsize(os.path.join(site, n)) for n in sorted(os.listdir(site))}
    for name, size in sizes.items():
        print(f"  {name:24} {size:>9}")
    print(f"  {'the site':24} {sum(sizes.values()):>9} bytes")


def longest_calls(server):
    with browser.Browser() as page:
        page.open(page_url(server, trace="-", script=PLAY))
        page.evaluate(TIMING)
        if page.wait_for("station.status !== null", 300) is None:
            sys.exit("the play did not end")
        calls = page.evaluate("frameCalls")
        lines = page.evaluate("station.out")
        print(f"  status {page.evaluate('station.status')}, errors "
              f"{page.evaluate('station.errors')}")
    # Each call after the game's first frame belongs to the scene change before it: the last
    # scene line printed before it started (or during it: the call that made the scene).
    scenes = [(i, json.loads(line)["class"]) for i, line in enumerate(lines)
              if line.startswith('{"t"') and json.loads(line)["ev"] == "scene"]
    # The first call that printed made the game and its first frame.
    first = next(i for i, c in enumerate(calls) if c[2] > 0)
    worst = {}
    for start, took, printed in calls[first + 1:]:
        change = max([n for n, (i, _) in enumerate(scenes) if i < printed], default=-1)
        if change >= 0:
            worst[change] = max(worst.get(change, 0), took)
    median = sorted(c[1] for c in calls)[len(calls) // 2]
    print(f"  {len(calls)} calls, median {median:.1f} ms; the longest from each scene change on:")
    for change, took in sorted(worst.items()):
        print(f"  {scenes[change][1]:28} {took:6.1f} ms")


def first_frames(server):
    with browser.Browser() as page:
        page.call("Network.enable")
        page.call("Network.emulateNetworkConditions", **NETWORK)
        for visit in ("first", "later"):
            page.open(server.url)
            shown = page.wait_for("station.shownAt", 120)
            print(f"  {visit} visit: the first frame at {shown / 1000:.1f} s")
            page.wait_for("navigator.serviceWorker.controller &&"
                          " fetch('files.json').then(r => r.json()).then(f =>"
                          " caches.open('station-' + f.version)).then(c => c.keys())"
                          " .then(k => k.length > 5)", 120)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the web build's page and files")
    site = os.path.abspath(parser.parse_args().site)
    server = browser.Server(site)
    try:
        print("Site size:")
        site_size(site)
        print("Main-loop calls, playing every job in real time:")
        longest_calls(server)
        print("Time to the first frame at 1.6 Mbit/s and 150 ms:")
        first_frames(server)
    finally:
        server.close()


if __name__ == "__main__":
    main()

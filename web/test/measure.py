"""Measures the web build in a headless Chromium: the site's size (and what a visit at each
density of the pictures downloads); at each CPU slow-down, the longest main-loop call from
each scene change on through a play that visits every job; the browser's GPU and renderer
processor time a second while the game idles in the main menu and in a job; and the times to
the first frame, the main menu and the rest of the files on a first and a later visit over a
slow network.

    measure.py --site build-web/site [--rates 1,4,6]

The page's trace goes to its own list only: DevTools is not told of its console, which would
slow the page it measures.
"""
import argparse
import json
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from web_test import page_url  # noqa: E402

# A phone's slow mobile network, as DevTools emulates it.
NETWORK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
           "uploadThroughput": 750e3 / 8}
# A frame of the game's 30 steps a second, and the longest a slow tablet's call may be.
BUDGETS = (33, 50)

# Each job from the selection and back by its home button (where it is in that job); a
# locked board opens at once.
JOBS = [("Cleaning", "340,560"), ("Shopping", "40,550"), ("Repairing", "520,550"),
        ("Bagloading", "700,550"), ("TrainInner", "40,550"), ("TrackFinding", "40,550")]
PLAY = "until scene MainMenu 20\ntap @playBtn\n" + "".join(
    f"until scene GamePlaySceneSelection 20\nwait 1\ntap @board{n}\n"
    + (f"wait 0.3\ntap @board{n}\n" if n > 3 else "")
    + f"until scene GamePlayScene{job} 20\nwait 3\ntap {home}\n"
    for n, (job, home) in enumerate(JOBS, 1)) + "until scene GamePlaySceneSelection 20\nwait 1\n"
# Where the game idles: the main menu after its introduction, and the first job's first step.
IDLE = {"the main menu": "until scene MainMenu 20\nwait 600\n",
        "the cleaning job": "until scene MainMenu 20\ntap @playBtn\nuntil scene "
                            "GamePlaySceneSelection 20\nwait 1\ntap @board1\nuntil scene "
                            "GamePlaySceneCleaning 20\nwait 600\n"}
IDLE_AFTER = 8  # seconds from the scene line to idling (the menu's introduction, the job's)
IDLE_FOR = 5

# Times every call of emscripten's main loop, which calls these around each one; installed
# before the page's own script runs, so that no call is missed.
TIMING = """
window.frameCalls = [];
let started = 0;
Object.defineProperty(window, 'Module', {
  configurable: true,
  set(m) {
    m.preMainLoop = () => { started = performance.now(); };
    m.postMainLoop = () => {
      frameCalls.push([started, performance.now() - started, station.out.length]);
    };
    Object.defineProperty(window, 'Module', { value: m, writable: true, configurable: true });
  },
});
"""


def quiet_browser():
    """A browser whose page does not report its console to DevTools."""
    page = browser.Browser()
    page.call("Runtime.disable")
    return page


def site_size(site):
    """Each file's size as it goes on the wire (compressed where the page inflates it), and what
    a visit at each density of the pictures downloads: the site but the other set's files."""
    sizes = {n: os.path.getsize(os.path.join(site, n)) for n in sorted(os.listdir(site))}
    with open(os.path.join(site, "files.json")) as f:
        sets = json.load(f).get("density", {})
    for name, size in sizes.items():
        print(f"  {name:24} {size:>9}" + (f"  (density {sets[name]} only)" if name in sets else ""))
    for density in (1, 2):
        visit = sum(size for name, size in sizes.items() if sets.get(name, density) == density)
        print(f"  {f'a visit at density {density}':24} {visit:>9} bytes")
    print(f"  {'the site':24} {sum(sizes.values()):>9} bytes")


def scene_lines(lines):
    """(index in the output, scene class) of each scene change the trace printed."""
    out = []
    for i, line in enumerate(lines):
        if line.startswith('{"t"') and '"ev":"scene"' in line:
            out.append((i, json.loads(line)["class"]))
    return out


def longest_calls(server, rate):
    with quiet_browser() as page:
        page.call("Page.addScriptToEvaluateOnNewDocument", source=TIMING)
        page.call("Emulation.setCPUThrottlingRate", rate=rate)
        page.open(page_url(server, trace="-", script=PLAY))
        if page.wait_for("station.status !== null", 600) is None:
            sys.exit("the play did not end")
        calls = page.evaluate("frameCalls")
        lines = page.evaluate("station.out")
        status, errors = page.evaluate("station.status"), page.evaluate("station.errors")
    if status != 0 or errors:
        print(f"  status {status}, errors {errors}")
    scenes = scene_lines(lines)
    # The first call that printed made the game and its first frame; each call after it
    # belongs to the scene change before it (the last scene line printed before it started,
    # or during it: the call that made the scene).
    first = next(i for i, c in enumerate(calls) if c[2] > 0)
    worst = {}
    for _, took, printed in calls[first + 1:]:
        change = max([n for n, (i, _) in enumerate(scenes) if i < printed], default=-1)
        if change >= 0:
            worst[change] = max(worst.get(change, 0), took)
    after = [c[1] for c in calls[first + 1:]]
    over = "; ".join(f"{sum(t > b for t in after)} over {b} ms" for b in BUDGETS)
    print(f"  {rate}x: {len(after)} calls, median {statistics.median(after):.1f} ms, "
          f"longest {max(after):.1f} ms; {over}")
    for change, took in sorted(worst.items()):
        print(f"    {scenes[change][1]:28} {took:6.1f} ms")


def process_times(page):
    """Processor seconds so far of the browser's GPU process and of its renderers."""
    infos = page.call("SystemInfo.getProcessInfo", browser=True)["processInfo"]
    times = {"GPU": 0.0, "renderer": 0.0}
    for info in infos:
        if info["type"] in ("GPU", "gpu"):
            times["GPU"] += info["cpuTime"]
        elif info["type"] == "renderer":
            times["renderer"] += info["cpuTime"]
    return times


def idle_times(server):
    for where, script in IDLE.items():
        with quiet_browser() as page:
            page.open(page_url(server, trace="-", script=script))
            scene = script.split("until scene ")[-1].split()[0]
            if not page.wait_for(f"station.out.some(l => l.includes('\"class\":\"{scene}\"'))",
                                 60):
                sys.exit(f"the page did not reach {scene}")
            time.sleep(IDLE_AFTER)
            before = process_times(page)
            time.sleep(IDLE_FOR)
            after = process_times(page)
        per = {k: (after[k] - before[k]) / IDLE_FOR for k in before}
        print(f"  idle in {where}: GPU {per['GPU']:.2f} s, renderer {per['renderer']:.2f} s "
              "a second")


def first_frames(server):
    with quiet_browser() as page:
        page.call("Network.enable")
        page.call("Network.emulateNetworkConditions", **NETWORK)
        for visit in ("first", "later"):
            page.open(page_url(server, trace="-"))
            menu = None
            end = time.monotonic() + 120
            while menu is None and time.monotonic() < end:
                if page.evaluate("station.out.some(l => l.includes('\"class\":\"MainMenu\"'))"):
                    menu = page.evaluate("performance.now()")
                time.sleep(0.1)
            shown = page.evaluate("station.shownAt")
            if shown is None or menu is None:
                sys.exit(f"the {visit} visit did not reach the main menu")
            if not page.wait_for("station.allAt !== null", 120):
                sys.exit(f"the rest of the {visit} visit's files did not arrive")
            rest = page.evaluate("station.allAt")
            print(f"  {visit} visit: the first frame at {shown / 1000:.1f} s, "
                  f"the main menu at {menu / 1000:.1f} s, the rest of the files at "
                  f"{rest / 1000:.1f} s")
            page.wait_for("navigator.serviceWorker.controller &&"
                          " fetch('files.json').then(r => r.json()).then(f =>"
                          " caches.open('station-' + f.version)).then(c => c.keys())"
                          " .then(k => k.length > 5)", 120)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the web build's page and files")
    parser.add_argument("--rates", default="1,4,6", help="the CPU slow-downs to play at")
    args = parser.parse_args()
    site = os.path.abspath(args.site)
    server = browser.Server(site)
    try:
        print("Site size:")
        site_size(site)
        print("Main-loop calls after the first frame, playing every job in real time:")
        for rate in (float(r) for r in args.rates.split(",")):
            longest_calls(server, rate if rate != int(rate) else int(rate))
        print("Processor time at idle (after the scene's introduction):")
        idle_times(server)
        print("At 1.6 Mbit/s and 150 ms:")
        first_frames(server)
    finally:
        server.close()


if __name__ == "__main__":
    main()

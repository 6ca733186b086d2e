"""The web build in a real browser, against the desktop's headless host: headless Chromium
over DevTools, or (--engine) WebKitGTK or Firefox over WebDriver, where the cases marked for
that engine run and the others, which need DevTools (or touch), are skipped.

    web_test.py --site build-web/site --station build/station --assets build/assets
                [--engine chromium|webkit|firefox] [unittest arguments]
"""
import argparse
import base64
import gzip
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import png  # noqa: E402
import webdriver  # noqa: E402

SITE = STATION = ASSETS = None
ENGINE = "chromium"
# Longest a whole run of the built-in player may take in the page (it takes seconds).
AUTOPLAY_SECONDS = 300


def engines(*names):
    """Marks a case that needs nothing but the calls the pages of these engines offer (a case
    without the mark needs DevTools, and runs in Chromium only)."""
    def mark(test):
        test.engines = names
        return test
    return mark


every_engine = engines("chromium", *webdriver.ENGINES)
# WebKitGTK takes no touch input through WebDriver: its touches arrive as the mouse.
touch_engines = engines("chromium", "firefox")


def new_page(width=960, height=640, webgl=True):
    """A fresh browser of the engine under test, its page `width` x `height`, without WebGL
    unless `webgl`."""
    if ENGINE == "chromium":
        return browser.Browser(width, height, flags=[] if webgl else ["--disable-webgl"])
    return webdriver.ENGINES[ENGINE](width, height, webgl=webgl)


def page_url(server, **query):
    """The page with the game's options; True stands for an option without a value."""
    parts = [name.replace("_", "-") if value is True
             else f"{name.replace('_', '-')}={urllib.parse.quote(str(value))}"
             for name, value in query.items()]
    return server.url + "?" + "&".join(parts)


def events(lines, ev=None):
    out = [json.loads(line) for line in lines if line.startswith("{")]
    return [e for e in out if ev is None or e["ev"] == ev]


def desktop(*args, assets=None):
    """Runs the desktop's headless host; (its trace events, its standard error)."""
    with tempfile.TemporaryDirectory() as work:
        trace = os.path.join(work, "trace.jsonl")
        cmd = [STATION, "--headless", "--trace", trace, "--assets", assets or ASSETS, *args]
        run = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
        with open(trace) as f:
            return events(f.read().splitlines()), run.stderr


def relist(site):
    """Lists a changed site anew, as the build does: its files.json and worker.js."""
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run([sys.executable, os.path.join(here, "..", "site_files.py"), site,
                    os.path.join(here, "..", "page", "worker.js")], check=True)


def run_page(page, url, seconds=60):
    """Opens `url` and waits for the run to end; (status, trace events, error lines)."""
    page.open(url)
    page.wait_for("station.status !== null", seconds)
    status = page.evaluate("station.status")
    out = page.evaluate("station.out")
    errors = page.evaluate("station.errors")
    return status, events(out), errors


# Counts, from now on, each main-loop call (the output lines printed before and after it, and
# the drawings made by then), each drawing (its first call clears the canvas) and each of the
# browser's animation frames.
COUNTING = """
window.calls = []; window.draws = 0; window.ticks = 0;
let before = 0;
Module.preMainLoop = () => { before = station.out.length; };
Module.postMainLoop = () => { calls.push([before, station.out.length, draws]); };
for (const gl of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
  if (!gl || !gl.prototype || !gl.prototype.clear) continue;
  const clear = gl.prototype.clear;
  gl.prototype.clear = function (...a) { draws++; return clear.apply(this, a); };
}
(function tick() { ticks++; requestAnimationFrame(tick); })();
"""
# One value line in the trace at every step, for so many steps.
PROBE_EVERY_STEP = "wait 0.03\nprobekey p int\n" * 1800


def value_lines(lines):
    return sum('"ev":"value"' in line for line in lines)


def kept_files(files, density=1):
    """How many files the offline worker of a page at `density` keeps: the site's but the other
    set of pictures', and files.json."""
    return 1 + sum(files.get("density", {}).get(name, density) == density for name in files["sizes"])


# The 10-90 % widths of the strong edges in a screenshot's boxes of device pixels: each run of
# pixels along a row (every other row) whose brightness keeps rising, or falling, by at least
# 96 of 255 in all. `shot` is the PNG as a data URL.
EDGE_WIDTHS = """(async (shot, boxes) => {
  const image = await createImageBitmap(await (await fetch(shot)).blob());
  const g = new OffscreenCanvas(image.width, image.height).getContext('2d');
  g.drawImage(image, 0, 0);
  const widths = [];
  const at = (run, level) => {
    for (let i = 1; i < run.length; i++) {
      const a = run[i - 1], b = run[i];
      if ((a - level) * (b - level) <= 0 && a !== b) return i - 1 + (level - a) / (b - a);
    }
    return 0;
  };
  for (const [x0, y0, x1, y1] of boxes) {
    const w = x1 - x0, d = g.getImageData(x0, y0, w, y1 - y0).data;
    for (let y = 0; y < y1 - y0; y += 2) {
      const lum = [];
      for (let x = 0; x < w; x++) {
        const i = (y * w + x) * 4;
        lum.push((2 * d[i] + 5 * d[i + 1] + d[i + 2]) / 8);
      }
      for (let x = 0; x + 1 < w;) {
        const sign = Math.sign(lum[x + 1] - lum[x]);
        let end = x + 1;
        while (sign && end + 1 < w && Math.sign(lum[end + 1] - lum[end]) === sign) end++;
        const run = lum.slice(x, end + 1), lo = run[0], hi = run[run.length - 1];
        if (Math.abs(hi - lo) >= 96)
          widths.push(Math.abs(at(run, lo + 0.9 * (hi - lo)) - at(run, lo + 0.1 * (hi - lo))));
        x = end;
      }
    }
  }
  return widths;
})"""


def storage_idle(page):
    """Waits until no write-back to the browser's storage is running."""
    return page.wait_for("!Module.stationStorage || !Module.stationStorage.running", 30)


# The page's sign that progress is not being kept is shown.
UNKEPT = "getComputedStyle(document.getElementById('unkept')).display !== 'none'"

# Each file a JavaScript function `files` gives ({path: bytes}) as its size and FNV-1a hash.
FINGERPRINTS = """((files) => Object.fromEntries(Object.entries(files).map(([path, bytes]) => {
  let h = 0x811c9dc5;
  for (const b of bytes) h = Math.imul(h ^ b, 0x01000193) >>> 0;
  return [path, bytes.length + ':' + h];
})))"""

# What the browser's storage holds of the game's folder, and what the page's own folder holds.
STORED = FINGERPRINTS + """(await new Promise((ok, fail) => {
  const open = indexedDB.open('/data');
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const db = open.result, files = {};
    const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
    cursor.onsuccess = () => {
      if (!cursor.result) return db.close(), ok(files);
      if (cursor.result.value.contents) files[cursor.result.key] = cursor.result.value.contents;
      cursor.result.continue();
    };
  };
}))"""
IN_MEMORY = FINGERPRINTS + """((function walk(dir, files) {
  for (const name of Module.FS.readdir(dir)) {
    if (name === '.' || name === '..') continue;
    const path = dir + '/' + name;
    if (Module.FS.isDir(Module.FS.stat(path).mode)) walk(path, files);
    else files[path] = Module.FS.readFile(path);
  }
  return files;
})('/data', {}))"""

# Counts the page's requests to keep its storage, and where its output was at each.
PERSIST_ASKED = """window.persistAsked = [];
if (navigator.storage && navigator.storage.persist) {
  const persist = navigator.storage.persist.bind(navigator.storage);
  navigator.storage.persist = () => {
    persistAsked.push(station.out.length);
    return persist();
  };
}"""


class WebBuild(unittest.TestCase):
    def setUp(self):
        wanted = getattr(getattr(self, self._testMethodName), "engines", ("chromium",))
        if ENGINE not in wanted:
            self.skipTest(f"needs what {ENGINE} does not offer here (DevTools, or touch)")

    @classmethod
    def setUpClass(cls):
        cls.server = browser.Server(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    @every_engine
    def test_the_player_plays_every_job_in_the_order_of_the_desktop(self):
        wanted, _ = desktop("--autoplay")
        with new_page() as page:
            status, trace, errors = run_page(
                page, page_url(self.server, headless=True, autoplay=True, trace="-"),
                AUTOPLAY_SECONDS)
            self.assertEqual(status, 0, errors)
            scenes = [e["class"] for e in trace if e["ev"] == "scene"]
            self.assertEqual(scenes, [e["class"] for e in wanted if e["ev"] == "scene"])
            self.assertIn("GamePlaySceneCleaning", scenes)
            self.assertEqual([e for e in trace if e["ev"] == "error"], [])
            # The repairing job's photo, and the stand-in's copy of it, outlive the page.
            photos = [e["file"] for e in trace if e["ev"] == "capture" and e["ok"]]
            self.assertEqual(photos, [e["file"].replace(os.path.dirname(e["file"]), "/data")
                                      for e in wanted if e["ev"] == "capture" and e["ok"]])
            self.assertTrue(photos)
            self.assertTrue(storage_idle(page))
            status, _, errors = run_page(page, page_url(self.server, headless=True, seconds=0.1))
            self.assertEqual(status, 0, errors)
            for photo in photos:
                self.assertTrue(page.evaluate(f"Module.FS.analyzePath('{photo}').exists"))
            self.assertEqual(len(page.evaluate("Module.FS.readdir('/data/gallery')")) - 2,
                             len(photos))

    def test_a_second_tab_keeps_nothing_and_erases_nothing_of_the_first(self):
        stored = f"(async () => {STORED})()"
        with browser.Browser() as page:
            page.call("Page.addScriptToEvaluateOnNewDocument", source=PERSIST_ASKED)
            # B takes the storage; A, opened behind it, reads it back and says at once that it
            # keeps nothing.
            page.open(page_url(self.server, headless=True, autoplay=True, trace="-"))
            self.assertTrue(page.wait_for("station.out.length > 0", 30))
            other = page.new_tab(page_url(self.server, headless=True, trace="-",
                                          script="until scene MainMenu 20\ntap 60,60\nwait 0.5\n"))
            self.assertTrue(other.wait_for(UNKEPT, 5), "the sign in the second tab")
            self.assertEqual([e for e in other.evaluate("station.errors") if "storage" in e or
                              "keep" in e],
                             ["station: another tab of the game keeps its progress in this "
                              "browser; this visit plays without keeping its progress"])
            self.assertFalse(page.evaluate(UNKEPT))
            # B plays the whole game while A waits behind it.
            self.assertTrue(page.wait_for("station.status !== null", AUTOPLAY_SECONDS))
            self.assertEqual(page.evaluate("station.status"), 0)
            self.assertTrue(storage_idle(page))
            kept = page.evaluate(stored)
            self.assertEqual(kept, page.evaluate(IN_MEMORY))
            self.assertIn("/data/gallery/photo-1.png", kept)
            # The page asked the browser to keep its storage once, after the photo.
            out = page.evaluate("station.out")
            photo = next(i for i, e in enumerate(out) if '"ev":"capture"' in e)
            asked = page.evaluate("persistAsked")
            self.assertEqual(len(asked), 1)
            self.assertGreater(asked[0], photo)
            # Then A plays on and writes its keys, into its memory only.
            other.call("Page.bringToFront")
            self.assertTrue(other.wait_for("station.status !== null", 30))
            self.assertIn('{"ev":"key","key":"soundState","value":false}',
                          [re.sub(r'"t":[^,]*,', "", line) for line in other.evaluate("station.out")])
            self.assertTrue(storage_idle(other))
            self.assertEqual(other.evaluate(stored), kept, "the second tab wrote")
            self.assertNotEqual(other.evaluate(IN_MEMORY), kept)

    def test_a_full_storage_shows_the_sign_and_saving_goes_on_once_there_is_room(self):
        with browser.Browser() as page:
            origin = self.server.url.rstrip("/")
            page.call("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=60 * 1024)
            page.open(page_url(self.server, headless=True, autoplay=True))
            failing = "station.errors.some(l => l.includes('cannot save'))"
            self.assertTrue(page.wait_for(failing, AUTOPLAY_SECONDS), page.evaluate("station.errors"))
            self.assertTrue(page.wait_for(UNKEPT, 3), "the sign within a few seconds")
            self.assertEqual(len([l for l in page.evaluate("station.errors") if "cannot save" in l]),
                             1)
            self.assertTrue(page.wait_for("station.status !== null", AUTOPLAY_SECONDS))
            self.assertTrue(page.evaluate(UNKEPT))
            page.call("Storage.overrideQuotaForOrigin", origin=origin)
            self.assertTrue(page.wait_for(f"!({UNKEPT})", 20), "the sign goes once saved")
            self.assertTrue(storage_idle(page))
            self.assertIn("station: the browser's storage keeps the game's progress again",
                          page.evaluate("station.errors"))
            kept = page.evaluate(f"(async () => {STORED})()")
            self.assertEqual(kept, page.evaluate(IN_MEMORY))
            self.assertIn("/data/gallery/photo-1.png", kept)

    def test_without_storage_or_with_one_that_does_not_answer_the_game_plays_from_memory(self):
        cases = [
            ("no indexedDB", "Object.defineProperty(window, 'indexedDB', {get: () => undefined});",
             "the browser gives this page no storage (no indexedDB)"),
            ("an open that never answers", "IDBFactory.prototype.open = function () { return {}; };",
             "the browser's storage cannot be read (no answer within 3 s)"),
        ]
        script = ("until scene MainMenu 20\ntap 60,60\nwait 0.5\nprobekey soundState bool\n")
        for name, broken, why in cases:
            with self.subTest(name), browser.Browser() as page:
                page.call("Page.addScriptToEvaluateOnNewDocument", source=broken)
                status, trace, errors = run_page(
                    page, page_url(self.server, headless=True, trace="-", script=script))
                self.assertEqual(status, 0, errors)
                self.assertEqual([l for l in errors if "storage" in l],
                                 [f"station: {why}; this visit plays without keeping its progress"])
                self.assertTrue(page.evaluate(UNKEPT))
                # The game's keys work for the visit.
                self.assertEqual([e["value"] for e in trace if e["ev"] == "value"], [False])

    @every_engine
    def test_the_page_shows_the_frame_the_desktop_draws(self):
        with tempfile.TemporaryDirectory() as shots:
            script = os.path.join(shots, "script.txt")
            with open(script, "w") as f:
                f.write("wait 9\nshot frame\n")
            desktop("--java-side", "none", "--script", script, "--shots", shots)
            with open(os.path.join(shots, "frame.png"), "rb") as f:
                want = png.read(f.read())
        with new_page(960, 640) as page:
            status, _, errors = run_page(
                page, page_url(self.server, headless=True, seconds=9, java_side="none"))
            self.assertEqual(status, 0, errors)
            got = png.read(page.screenshot())
        self.assertEqual(got[:2], want[:2])
        colours = set()
        difference = 0
        for got_row, want_row in zip(got[2], want[2]):
            for a, b in zip(got_row, want_row):
                colours.add(a)
                difference += sum(abs(x - y) for x, y in zip(a, b))
        self.assertGreater(len(colours), 500, "the page shows no picture")
        mean = difference / (960 * 640 * 3)
        self.assertLess(mean, 6, f"the page differs from the desktop's frame by {mean:.1f}")

    def test_a_dense_screen_downloads_the_pictures_at_twice_the_pixels_and_is_as_sharp(self):
        """The main menu on a 1024 x 768 screen, at 20 s of a headless run: at a density of 2 the
        page downloads the pictures at two pixels a point, and only those, and its edges (the
        title, the play button, the train) are as sharp in device pixels as at a density of 1;
        the pictures at one pixel a point spread them over two to three."""
        # Design boxes (x, y from the top): the title's letters, the play button, the engine.
        design = [(260, 70, 700, 130), (400, 170, 560, 330), (30, 380, 590, 540)]
        median = {}
        for ratio, pictures in ((1, None), (2, None), (2, 1)):
            query = {"density": pictures} if pictures else {}
            self.server.requests.clear()
            with browser.Browser(1024, 768, density=ratio) as page:
                status, _, errors = run_page(page, page_url(
                    self.server, headless=True, seconds=20, java_side="none", **query))
                self.assertEqual(status, 0, errors)
                shot = page.screenshot()
                width, height = png.size(shot)
                self.assertEqual((width, height), (1024 * ratio, 768 * ratio))
                boxes = [[round(x * width / 960), round(y * height / 640)] for box in design
                         for x, y in (box[:2], box[2:])]
                boxes = [boxes[i] + boxes[i + 1] for i in range(0, len(boxes), 2)]
                url = "data:image/png;base64," + base64.b64encode(shot).decode()
                widths = page.evaluate(f"{EDGE_WIDTHS}({json.dumps(url)}, {json.dumps(boxes)})")
                if ratio == 2 and not pictures:
                    # The offline copy is of this set too.
                    files = json.loads(page.fetch("files.json"))
                    keys = (f"caches.open('station-{files['version']}').then(c => c.keys())"
                            ".then(k => k.map(r => new URL(r.url).pathname.slice(1)))")
                    self.assertTrue(page.wait_for(
                        f"{keys}.then(k => k.length === {kept_files(files, 2)})", 30))
                    kept = set(page.evaluate(keys))
                    self.assertLessEqual({"assets@2x.data.gz", "assets-rest@2x.data.gz"}, kept)
                    self.assertFalse({"assets.data.gz", "assets-rest.data.gz"} & kept)
            self.assertGreater(len(widths), 50)
            median[ratio, pictures] = statistics.median(widths)
            got = {p for p in self.server.requests if p.startswith("/assets")}
            wanted = "@2x" if ratio == 2 and not pictures else ""
            self.assertEqual(got, {f"/assets{part}{wanted}.{ext}.gz" for part in ("", "-rest")
                                   for ext in ("data", "js")})
        print(f"median edge widths: density 1 {median[1, None]:.2f} px, density 2 "
              f"{median[2, None]:.2f} px, density 2 with the 1x pictures {median[2, 1]:.2f} px")
        self.assertLessEqual(median[2, None], median[1, None] * 1.2, "as sharp at density 2")
        self.assertGreater(median[2, 1], median[2, None] * 1.4, "the 1x pictures would be soft")

    @every_engine
    def test_the_menu_plays_before_the_rest_has_arrived_and_play_waits_for_it(self):
        # The rest of the pictures and sounds is held back by the server, as a slow link
        # would: the game starts on the first package, and play waits, with the train shown.
        rest = "/assets-rest.data.gz"
        script = ("until scene MainMenu 20\ntap @playBtn\n"
                  "until scene GamePlaySceneSelection 86400\nwait 1\n")
        server = browser.Server(SITE, held=[rest])
        start = "document.getElementById('start')"
        try:
            with new_page() as page:
                page.open(page_url(server, headless=True, trace="-", script=script))
                self.assertTrue(page.wait_for("station.awaited !== null", 60),
                                page.evaluate("station.errors"))
                self.assertFalse(page.evaluate(f"{start}.hidden"), "the train shows again")
                travelled = float(page.evaluate(
                    "document.getElementById('travelled').getAttribute('width')"))
                self.assertTrue(0 < travelled < 600, "it counts both packages")
                time.sleep(0.5)
                scenes = [e["class"] for e in events(page.evaluate("station.out"), "scene")]
                self.assertEqual(scenes, ["Policy", "Splash", "MainMenu"])
                self.assertEqual(page.evaluate("station.errors"), [])
                self.assertIsNone(page.evaluate("station.allAt"))
                server.release()
                self.assertTrue(page.wait_for("station.status !== null", 60))
                status, trace = page.evaluate("station.status"), events(page.evaluate("station.out"))
                self.assertTrue(page.evaluate(f"{start}.hidden"), "the train goes with it")
                self.assertLess(page.evaluate("station.shownAt"), page.evaluate("station.allAt"))
                self.assertEqual(page.evaluate("station.errors"), [])
        finally:
            server.close()
        self.assertEqual(status, 0)
        self.assertIn("GamePlaySceneSelection", [e["class"] for e in trace if e["ev"] == "scene"])

    @every_engine
    def test_a_reload_keeps_the_sound_setting_and_the_unlocked_boards(self):
        # Every launch writes the sound on again, but the first scene reads the stored
        # setting just before: the first music volume of a run is the setting of the last.
        unlock = json.dumps({"calling_method_name": "returnFromUnity",
                             "calling_method_params": {"bundleid": "21"}})
        probe = "probekey video21Viewed bool\n"
        sound_button = "60,60"  # the main menu's

        def run(page, script):
            status, trace, errors = run_page(page, page_url(
                self.server, headless=True, trace="-", script=script))
            self.assertEqual(status, 0, errors)
            self.assertTrue(storage_idle(page))
            volumes = [e["music"] for e in trace if e["ev"] == "volume"]
            return volumes[0], [e["value"] for e in trace if e["ev"] == "value"]

        with new_page() as page:
            # A new browser has nothing stored: the setting reads as off, no board is open.
            self.assertEqual(run(page, f"{probe}java {unlock}\nwait 0.2\n"), (0, [False]))
            self.assertEqual(run(page, f"{probe}until scene MainMenu\ntap {sound_button}\n"
                                       "wait 0.5\n"), (1, [True]))
            self.assertEqual(run(page, f"{probe}"), (0, [True]))

    @every_engine
    def test_a_malformed_scene_file_gives_the_error_line_of_the_desktop(self):
        name = "scenes/MainMenuBack.csb"
        garbage = b"not a scene file "
        with tempfile.TemporaryDirectory() as work:
            site, assets = os.path.join(work, "site"), os.path.join(work, "assets")
            shutil.copytree(SITE, site)
            # The same damage in the desktop's tree and in the page's package of it.
            shutil.copytree(ASSETS, assets)
            with open(os.path.join(assets, name), "r+b") as f:
                size = len(f.read())
                f.seek(0)
                f.write((garbage * size)[:size])
            _, desktop_errors = desktop("--seconds", "9", assets=assets)
            with gzip.open(os.path.join(site, "assets.js.gz"), "rt") as f:
                listing = f.read()
            entry = re.search(r'"filename":\s*"/assets/' + re.escape(name) +
                              r'",\s*"start":\s*(\d+),\s*"end":\s*(\d+)', listing)
            start, end = int(entry[1]), int(entry[2])
            self.assertEqual(end - start, size)
            package = os.path.join(site, "assets.data.gz")
            with gzip.open(package) as f:
                data = bytearray(f.read())
            data[start:end] = (garbage * size)[:size]
            with open(package, "wb") as f:
                f.write(gzip.compress(data))
            relist(site)
            server = browser.Server(site)
            try:
                with new_page() as page:
                    status, _, errors = run_page(page, page_url(server, headless=True, seconds=9))
            finally:
                server.close()
        self.assertEqual(status, 0)
        file = os.path.basename(name)
        wanted = [line for line in desktop_errors.splitlines() if file in line]
        self.assertIn(f"station: scene file {file}: not a scene file (wrong magic) at offset 0",
                      wanted)
        self.assertEqual([line for line in errors if file in line], wanted)

    @touch_engines
    def test_sound_starts_on_the_first_touch(self):
        with new_page() as page:
            page.open(page_url(self.server))
            self.assertTrue(page.wait_for("!!(Module.SDL2 && Module.SDL2.audioContext)", 30))
            self.assertEqual(page.evaluate("Module.SDL2.audioContext.state"), "suspended")
            page.touch("touchStart", 480, 320)
            page.touch("touchEnd")
            self.assertTrue(page.wait_for("Module.SDL2.audioContext.state === 'running'", 10))
            self.assertTrue(page.wait_for("Module.SDL2.audioContext.currentTime > 0.5", 10))

    @touch_engines
    def test_a_finger_and_the_mouse_touch_the_design_point_under_them(self):
        # A page twice as wide as high: the design area is stretched across it.
        with new_page(1280, 640) as page:
            page.open(page_url(self.server, trace="-"))
            self.assertTrue(page.wait_for("station.out.length > 0", 30))
            page.touch("touchStart", 640, 160)
            page.touch("touchMove", 320, 480)
            page.touch("touchEnd")
            page.mouse("mousePressed", 1280 * 0.75, 640 * 0.25)
            page.mouse("mouseReleased", 1280 * 0.75, 640 * 0.25)
            # A press without a move to its point (a pen, an automated click) is where it is,
            # not where the mouse last moved.
            page.mouse("mouseMoved", 1280 * 0.5, 640 * 0.5)
            page.mouse("mousePressed", 1280 * 0.25, 640 * 0.75)
            page.mouse("mouseReleased", 1280 * 0.25, 640 * 0.75)
            self.assertTrue(page.wait_for(
                "station.out.filter(l => l.includes('\"ev\":\"touch\"')).length >= 7", 10))
            touches = [(e["phase"], e["x"], e["y"]) for e in events(page.evaluate("station.out"))
                       if e["ev"] == "touch"]
        self.assertEqual(touches, [("began", 480, 480), ("moved", 240, 160),
                                   ("ended", 240, 160), ("began", 720, 480),
                                   ("ended", 720, 480), ("began", 240, 160),
                                   ("ended", 240, 160)])

    def test_a_fast_drag_reaches_the_game_as_at_most_one_move_a_step(self):
        # As the window does: the browser's many moves between two steps are merged into the
        # last, so a drag rubs as much as in the window on any screen.
        path = [(100 + 10 * i, 320) for i in range(61)] + [(700, 320)]
        drags = {
            "mouse": ("Input.dispatchMouseEvent",
                      [{"type": kind, "x": x, "y": y, "button": "left",
                        "buttons": 0 if kind == "mouseReleased" else 1, "clickCount": 1}
                       for kind, (x, y) in zip(["mousePressed"] + ["mouseMoved"] * 60 +
                                               ["mouseReleased"], path)]),
            "finger": ("Input.dispatchTouchEvent",
                       [{"type": kind, "touchPoints": [{"x": x, "y": y, "id": 1}] if n < 61
                         else []}
                        for n, (kind, (x, y)) in enumerate(zip(
                            ["touchStart"] + ["touchMove"] * 60 + ["touchEnd"], path))]),
        }
        for name, (method, commands) in drags.items():
            with self.subTest(name), browser.Browser(touch=name == "finger") as page:
                page.open(page_url(self.server, trace="-"))
                self.assertTrue(page.wait_for("station.shownAt !== null", 30))
                page.call_all(method, commands)
                self.assertTrue(page.wait_for(
                    "station.out.some(l => l.includes('\"phase\":\"ended\"'))", 10))
                touches = [e for e in events(page.evaluate("station.out")) if e["ev"] == "touch"]
                steps = [e["t"] for e in touches]
                self.assertEqual(len(steps), len(set(steps)), "one touch event a step")
                moves = [e for e in touches if e["phase"] == "moved"]
                self.assertLess(len(moves), 60)
                self.assertEqual((moves[-1]["x"], moves[-1]["y"]), (700, 320))

    def test_a_tablets_finger_drags_once_its_first_tap_has_taken_the_whole_screen(self):
        # A child's first tap asks for the whole screen; the drags after it must still move.
        with browser.Browser(1024, 768, touch=True, density=2) as page:
            page.open(page_url(self.server, trace="-"))
            self.assertTrue(page.wait_for("station.out.some(l => l.includes('MainMenu'))", 30))
            page.touch("touchStart", 100, 648)
            time.sleep(0.1)
            page.touch("touchEnd")
            self.assertTrue(page.wait_for("!!document.fullscreenElement", 10))
            time.sleep(1)  # as a child's next touch comes
            page.touch("touchStart", 234.67, 552)
            for n in range(1, 25):
                time.sleep(0.03)
                page.touch("touchMove", 234.67 + 533.33 * n / 24, 552 - 108 * n / 24)
            page.touch("touchEnd")
            self.assertTrue(page.wait_for(
                "station.out.filter(l => l.includes('\"phase\":\"ended\"')).length >= 2", 10))
            touches = [(e["phase"], round(e["x"]), round(e["y"]))
                       for e in events(page.evaluate("station.out")) if e["ev"] == "touch"]
        self.assertIn(("moved", 720, 270), touches)
        self.assertEqual(touches[-1], ("ended", 720, 270))

    def test_a_resting_thumb_gives_way_to_a_new_finger_and_a_new_one_to_nobody(self):
        def fingers(kind, *points):
            page.call("Input.dispatchTouchEvent", type=kind,
                      touchPoints=[{"x": x, "y": y, "id": n} for n, x, y in points])

        thumb, finger = (1, 20, 600), (2, 480, 320)
        with browser.Browser(touch=True) as page:
            page.open(page_url(self.server, trace="-"))
            self.assertTrue(page.wait_for("station.shownAt !== null", 30))
            fingers("touchStart", thumb)
            time.sleep(0.8)
            fingers("touchStart", thumb, finger)  # the thumb has rested: it gives way
            fingers("touchStart", thumb, finger, (3, 100, 100))  # the finger just down keeps it
            fingers("touchEnd", thumb, finger)
            fingers("touchEnd", thumb)
            fingers("touchEnd")
            self.assertTrue(page.wait_for(
                "station.out.filter(l => l.includes('\"ev\":\"touch\"')).length >= 4", 10))
            time.sleep(0.3)
            touches = [(e["phase"], e["x"], e["y"]) for e in events(page.evaluate("station.out"))
                       if e["ev"] == "touch"]
        self.assertEqual(touches, [("began", 20, 40), ("cancelled", 20, 40),
                                   ("began", 480, 320), ("ended", 480, 320)])

    def test_the_page_installs_and_a_later_visit_plays_without_the_network(self):
        server = browser.Server(SITE)
        try:
            with browser.Browser() as page:
                page.open(page_url(server, headless=True, trace="-"))
                manifest = page.call("Page.getAppManifest")
                self.assertEqual(manifest["errors"], [])
                data = json.loads(manifest["data"])
                self.assertEqual((data["display"], data["orientation"]), ("fullscreen", "landscape"))
                icons = {i["src"]: (i["sizes"], i.get("purpose", "any")) for i in data["icons"]}
                self.assertEqual(icons, {"icon-192.png": ("192x192", "any"),
                                         "icon-512.png": ("512x512", "any"),
                                         "icon-maskable.png": ("512x512", "maskable")})
                icons["apple-touch-icon.png"] = ("180x180", "any")
                self.assertEqual(page.evaluate(
                    "document.querySelector('link[rel=apple-touch-icon]').getAttribute('href')"),
                    "apple-touch-icon.png")
                for name, (sizes, _) in icons.items():
                    width, height = png.size(page.fetch(name))
                    self.assertEqual(f"{width}x{height}", sizes, name)
                self.assertEqual(page.call("Page.getInstallabilityErrors")["installabilityErrors"],
                                 [])
                self.assertTrue(page.wait_for("!!navigator.serviceWorker.controller", 30),
                                "the worker takes the page")
                # Every file of the site is kept under the one version.
                files = json.loads(page.fetch("files.json"))
                self.assertTrue(page.wait_for(
                    f"caches.open('station-{files['version']}').then(c => c.keys())"
                    f".then(k => k.length === {kept_files(files)})", 30))
                server.close()
                page.call("Network.enable")
                page.call("Network.setCacheDisabled", cacheDisabled=True)
                status = page.evaluate("fetch('/files.json', {cache: 'no-store'})"
                                       ".then(r => r.status, () => 'offline')")
                # Both packages are kept: the selection plays from the rest.
                page.open(page_url(server, headless=True, trace="-", script=(
                    "until scene MainMenu 20\ntap @playBtn\nuntil scene GamePlaySceneSelection\n")))
                self.assertTrue(page.wait_for(
                    "station.out.some(l => l.includes('\"class\":\"GamePlaySceneSelection\"'))",
                    60), page.evaluate("station.errors"))
                self.assertEqual(page.evaluate("station.errors"), [])
        finally:
            server.close()
        self.assertEqual(status, 200, "the worker answers for the stopped server")

    @every_engine
    def test_a_new_version_is_taken_once_whole_and_keeps_the_keys(self):
        unlock = json.dumps({"calling_method_name": "returnFromUnity",
                             "calling_method_params": {"bundleid": "21"}})
        kept = "caches.keys().then(k => k.join())"
        with tempfile.TemporaryDirectory() as work:
            site, made = os.path.join(work, "site"), os.path.join(work, "new")
            shutil.copytree(SITE, site)
            # A new version, made beside the site and copied into it file by file.
            shutil.copytree(SITE, made)
            with open(os.path.join(made, "index.html"), "a") as f:
                f.write("<!-- a new version -->\n")
            relist(made)
            with open(os.path.join(made, "files.json")) as f:
                new = json.load(f)["version"]
            server = browser.Server(site)
            try:
                with new_page() as page:
                    status, _, errors = run_page(page, page_url(
                        server, headless=True, script=f"java {unlock}\nwait 0.2\n"))
                    self.assertEqual(status, 0, errors)
                    self.assertTrue(storage_idle(page))
                    old = page.evaluate("station.version")
                    self.assertNotEqual(new, old)
                    self.assertTrue(page.wait_for(
                        f"navigator.serviceWorker.ready.then(() => {kept})"
                        f".then(k => k === 'station-{old}')", 30))
                    # The deploy has copied the new list and worker but not yet the page: the
                    # launch plays the old version, whose copy stays whole, and the new one
                    # is not taken.
                    for name in ("files.json", "worker.js"):
                        shutil.copy(os.path.join(made, name), os.path.join(site, name))
                    server.requests.clear()
                    status, _, errors = run_page(page, page_url(server, headless=True, seconds=2))
                    self.assertEqual((status, errors), (0, []))
                    self.assertEqual(page.evaluate("station.version"), old)
                    installing = ("navigator.serviceWorker.getRegistration()"
                                  ".then(r => !!(r.installing || r.waiting))")
                    end = time.monotonic() + 30
                    while server.requests.count("/index.html") < 2 and time.monotonic() < end:
                        time.sleep(0.2)
                    self.assertEqual(server.requests.count("/index.html"), 2,
                                     "the new worker fetches the page, and again past the cache")
                    self.assertTrue(page.wait_for(f"{installing}.then(i => !i)", 10))
                    self.assertEqual(page.evaluate(kept), f"station-{old}")
                    # Once the page is there too, the next launch takes the new version in the
                    # background while it plays the old one; the launch after plays it.
                    shutil.copy(os.path.join(made, "index.html"), os.path.join(site, "index.html"))
                    status, _, errors = run_page(page, page_url(server, headless=True, seconds=2))
                    self.assertEqual(status, 0, errors)
                    self.assertEqual(page.evaluate("station.version"), old)
                    self.assertTrue(page.wait_for(f"{kept}.then(k => k === 'station-{new}')", 30))
                    probe = "probekey video21Viewed bool\n"
                    status, trace, errors = run_page(
                        page, page_url(server, headless=True, trace="-", script=probe))
                    self.assertEqual(status, 0, errors)
                    self.assertEqual(page.evaluate("station.version"), new)
                    self.assertEqual([e["value"] for e in trace if e["ev"] == "value"], [True])
            finally:
                server.close()

    def test_a_spoiled_stored_copy_is_dropped_and_the_next_launch_plays_from_the_network(self):
        server = browser.Server(SITE)
        try:
            with browser.Browser() as page:
                status, _, errors = run_page(page, page_url(server, headless=True, seconds=1))
                self.assertEqual(status, 0, errors)
                files = json.loads(page.fetch("files.json"))
                cache = f"caches.open('station-{files['version']}')"
                self.assertTrue(page.wait_for(
                    f"{cache}.then(c => c.keys()).then(k => k.length === {kept_files(files)})",
                    30))
                # Half of the wasm and of the page, as a write cut short would leave them.
                for name in ("station.wasm.gz", "index.html"):
                    page.evaluate(f"Promise.all([{cache}, fetch('{name}').then(r => r.arrayBuffer())])"
                                  f".then(([c, b]) => c.put('{name}', "
                                  "new Response(b.slice(0, b.byteLength >> 1))))")
                server.requests.clear()
                status, _, errors = run_page(page, page_url(server, headless=True, seconds=1))
                self.assertEqual((status, errors), (0, []))
                self.assertEqual(sorted(set(server.requests) & {"/index.html", "/station.wasm.gz"}),
                                 ["/index.html", "/station.wasm.gz"], "fetched from the network")
                stored = page.evaluate(f"{cache}.then(c => c.match('station.wasm.gz'))"
                                       ".then(r => r.arrayBuffer()).then(b => b.byteLength)")
                self.assertEqual(stored, files["sizes"]["station.wasm.gz"], "stored whole again")
        finally:
            server.close()

    @every_engine
    def test_a_cut_answer_is_fetched_again_from_the_network(self):
        with tempfile.TemporaryDirectory() as work:
            site = os.path.join(work, "site")
            shutil.copytree(SITE, site)

            def cut(name):
                with open(os.path.join(site, name), "rb") as f:
                    whole = f.read()
                with open(os.path.join(site, name), "wb") as f:
                    f.write(whole[:len(whole) // 2])
                return lambda: shutil.copy(os.path.join(SITE, name), os.path.join(site, name))

            server = browser.Server(site, max_age=600)
            try:
                # Half a page tries again by itself until it gets the whole one.
                mend = cut("index.html")
                with new_page() as page:
                    page.open(page_url(server, headless=True, seconds=1))
                    mend()
                    self.assertTrue(page.wait_for("station.status !== null", 30))
                    self.assertEqual(page.evaluate("station.status"), 0)
                # Half a package is fetched once more, then the train stops at its signal; its
                # retry fetches past the browser's cache, which holds the half one.
                mend = cut("assets.data.gz")
                with new_page() as page:
                    server.requests.clear()
                    page.open(page_url(server, headless=True, seconds=1))
                    self.assertTrue(page.wait_for(
                        "document.getElementById('start').classList.contains('failed')", 30))
                    self.assertEqual(server.requests.count("/assets.data.gz"), 2)
                    self.assertIn("station: cannot load the game: assets.data.gz is not the file of "
                                  f"version {page.evaluate('station.version')}",
                                  page.evaluate("station.errors"))
                    mend()
                    page.evaluate("document.getElementById('retry').click()")
                    self.assertTrue(page.wait_for("station.status !== null", 30))
                    self.assertEqual(page.evaluate("station.status"), 0)
            finally:
                server.close()

    def test_leaving_through_the_exit_menu_offers_to_play_again(self):
        # The page cannot close as the phone's app does; its last frame would answer no tap.
        with browser.Browser() as page:
            page.open(page_url(self.server, trace="-"))
            self.assertTrue(page.wait_for("station.out.some(l => l.includes('MainMenu'))", 30))
            for kind in ("keyDown", "keyUp"):
                page.call("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape",
                          windowsVirtualKeyCode=27)
            time.sleep(1)
            page.mouse("mousePressed", 390, 640 - 235)  # the exit menu's leave button
            page.mouse("mouseReleased", 390, 640 - 235)
            self.assertTrue(page.wait_for("station.status !== null", 10))
            self.assertEqual(page.evaluate("station.status"), 0)
            # Its sound, started by the key, stops with it.
            self.assertTrue(page.wait_for("Module.SDL2.audioContext.state === 'suspended'", 5))
            shown = "(e => getComputedStyle(e).display !== 'none')"
            self.assertEqual(page.evaluate(
                f"[start.hidden, {shown}(document.getElementById('retry')),"
                f" {shown}(document.querySelector('#start .when-failed'))]"),
                [False, True, False])  # the button, without the red signal
            page.evaluate("document.getElementById('retry').click()")
            time.sleep(1)
            self.assertTrue(page.wait_for("station.shownAt !== null", 30))
            self.assertEqual(page.evaluate("[station.status, start.hidden, location.hash]"),
                             [None, True, ""])

    def test_a_file_that_cannot_be_fetched_stops_the_train_and_a_retry_loads_the_game(self):
        with browser.Browser() as page:
            page.call("Network.enable")
            page.call("Network.setBlockedURLs", urls=["*/assets.data.gz"])
            page.open(page_url(self.server, headless=True, seconds=1))
            self.assertTrue(page.wait_for(
                "document.getElementById('start').classList.contains('failed')", 30))
            self.assertNotEqual(page.evaluate(
                "getComputedStyle(document.getElementById('retry')).display"), "none")
            page.call("Network.setBlockedURLs", urls=[])
            page.evaluate("document.getElementById('retry').click()")
            self.assertTrue(page.wait_for("station.status !== null", 30))
            self.assertEqual(page.evaluate("station.status"), 0)

    def test_a_portrait_phone_shows_the_turn_picture_until_turned(self):
        with browser.Browser(390, 844, touch=True) as page:
            page.open(page_url(self.server, trace="-"))
            self.assertTrue(page.wait_for("!!(Module.SDL2 && Module.SDL2.audioContext)", 30))
            self.assertEqual(page.evaluate(
                "[getComputedStyle(document.getElementById('turn')).display,"
                " getComputedStyle(Module.canvas).visibility]"), ["flex", "hidden"])
            width, height, rows = png.read(page.screenshot())
            phone = (0x33, 0x3a, 0x44)
            self.assertIn(phone, rows[height // 2], "the phone of the turn picture")
            # The game waits, as in the background: nothing steps.
            self.assertFalse(page.wait_for("station.shownAt !== null", 2))
            self.assertEqual([e for e in events(page.evaluate("station.out")) if e["t"] > 0], [])
            # No pinch zooms the page.
            page.call("Input.synthesizePinchGesture", x=195, y=422, scaleFactor=2,
                      gestureSourceType="touch")
            self.assertEqual(page.evaluate("visualViewport.scale"), 1)

            page.resize(844, 390, touch=True)
            self.assertTrue(page.wait_for("station.shownAt !== null", 10))
            self.assertEqual(page.evaluate(
                "getComputedStyle(document.getElementById('turn')).display"), "none")
            page.touch("touchStart", 844 * 0.25, 390 * 0.6)
            page.touch("touchEnd")
            self.assertTrue(page.wait_for(
                "station.out.filter(l => l.includes('\"ev\":\"touch\"')).length >= 2", 10))
            touches = [(e["phase"], e["x"], e["y"]) for e in events(page.evaluate("station.out"))
                       if e["ev"] == "touch"]
        self.assertEqual(touches, [("began", 240, 256), ("ended", 240, 256)])

    def test_a_hidden_page_stops_stepping_and_its_sound_and_steps_once_when_back(self):
        values = "station.out.filter(l => l.includes('\"ev\":\"value\"')).length"
        with browser.Browser() as page:
            page.open(page_url(self.server, trace="-", script=PROBE_EVERY_STEP))
            self.assertTrue(page.wait_for("!!(Module.SDL2 && Module.SDL2.audioContext)", 30))
            page.touch("touchStart", 20, 20)
            page.touch("touchEnd")
            self.assertTrue(page.wait_for("Module.SDL2.audioContext.state === 'running'", 10))
            self.assertTrue(page.wait_for(f"{values} >= 3", 10))
            other = page.hide()
            self.assertEqual(page.evaluate("document.hidden"), True)
            self.assertTrue(page.wait_for("Module.SDL2.audioContext.state === 'suspended'", 5))
            before = page.evaluate(values)
            time.sleep(1.5)
            self.assertEqual(page.evaluate(values), before, "steps while hidden")
            page.evaluate(COUNTING)
            page.show(other)
            self.assertTrue(page.wait_for("Module.SDL2.audioContext.state === 'running'", 5))
            self.assertTrue(page.wait_for(f"{values} > {before + 2}", 10))
            lines = page.evaluate("station.out")
            calls = page.evaluate("calls")
        # The first call back that stepped stepped once: the time away is not owed.
        stepped = [value_lines(lines[a:b]) for a, b, _ in calls if value_lines(lines[a:b])]
        self.assertEqual(stepped[0], 1, stepped[:10])

    @every_engine
    def test_the_page_steps_on_the_displays_frames_and_draws_only_what_changed(self):
        with new_page() as page:
            page.open(page_url(self.server, trace="-", script=PROBE_EVERY_STEP))
            self.assertTrue(page.wait_for("station.shownAt !== null", 30))
            page.evaluate(COUNTING)
            time.sleep(2)
            calls, ticks, lines = page.evaluate("[calls, ticks, station.out]")
        self.assertGreater(len(calls), 20)
        # On timers the main loop would be called twice as often as the screen shows a frame.
        self.assertLessEqual(len(calls), ticks + 2, "main-loop calls against animation frames")
        # A call without a step (half of them on a 60 Hz screen) draws nothing.
        steps = sum(value_lines(lines[a:b]) for a, b, _ in calls[1:])
        draws = calls[-1][2] - calls[0][2]
        self.assertGreater(steps, 20)
        self.assertLessEqual(draws, steps, f"{len(calls)} calls")

    @every_engine
    def test_an_exception_in_the_main_loop_stops_the_train_and_a_retry_loads_the_game(self):
        failed = ("!document.getElementById('start').hidden &&"
                  " document.getElementById('start').classList.contains('failed')")
        with new_page() as page:
            page.open(page_url(self.server, seconds=3))
            self.assertTrue(page.wait_for("station.shownAt !== null", 30))
            self.assertFalse(page.evaluate(failed))
            # The game's own frame asks the page for the time: a fault there unwinds through it.
            page.evaluate("performance.now = () => { throw new Error('a fault in the frame'); }")
            self.assertTrue(page.wait_for(failed, 10), "the red signal")
            self.assertNotEqual(page.evaluate(
                "getComputedStyle(document.getElementById('retry')).display"), "none")
            page.evaluate("document.getElementById('retry').click()")
            self.assertTrue(page.wait_for("station.status !== null", 30))
            self.assertEqual(page.evaluate("station.status"), 0)
            self.assertFalse(page.evaluate(failed))

    def test_without_webgl_the_picture_fills_a_dense_page_under_its_touches(self):
        with browser.Browser(960, 640, density=2, flags=["--disable-webgl"]) as page:
            page.open(page_url(self.server, trace="-", java_side="none"))
            self.assertTrue(page.wait_for("station.shownAt !== null", 30))
            self.assertIsNone(page.evaluate("document.createElement('canvas').getContext('webgl')"))
            time.sleep(1)
            width, height, rows = png.read(page.screenshot())
            self.assertEqual((width, height), (1920, 1280))
            for name, (x0, y0) in {"top left": (0, 0), "top right": (960, 0),
                                   "bottom left": (0, 640), "bottom right": (960, 640)}.items():
                colours = {rows[y][x] for y in range(y0, y0 + 640, 8)
                           for x in range(x0, x0 + 960, 8)}
                self.assertGreater(len(colours), 20, f"the picture in the {name} quarter")
            page.touch("touchStart", 960 * 0.25, 640 * 0.6)
            page.touch("touchEnd")
            page.mouse("mousePressed", 960 * 0.75, 640 * 0.25)
            page.mouse("mouseReleased", 960 * 0.75, 640 * 0.25)
            self.assertTrue(page.wait_for(
                "station.out.filter(l => l.includes('\"ev\":\"touch\"')).length >= 4", 10))
            touches = [(e["phase"], e["x"], e["y"]) for e in events(page.evaluate("station.out"))
                       if e["ev"] == "touch"]
        self.assertEqual(touches, [("began", 240, 256), ("ended", 240, 256),
                                   ("began", 720, 480), ("ended", 720, 480)])

    @every_engine
    def test_without_webgl_the_game_fills_the_page_and_the_mouse_lands_on_its_point(self):
        with new_page(webgl=False) as page:
            page.open(page_url(self.server, trace="-", java_side="none"))
            self.assertTrue(page.wait_for("station.shownAt !== null", 30))
            self.assertFalse(page.evaluate(
                "!!document.createElement('canvas').getContext('webgl')"))
            time.sleep(1)
            width, height, rows = png.read(page.screenshot())
            self.assertEqual((width, height), (960, 640))
            for name, (x0, y0) in {"top left": (0, 0), "top right": (480, 0),
                                   "bottom left": (0, 320), "bottom right": (480, 320)}.items():
                colours = {rows[y][x] for y in range(y0, y0 + 320, 8)
                           for x in range(x0, x0 + 480, 8)}
                self.assertGreater(len(colours), 8, f"the picture in the {name} quarter")
            page.mouse("mousePressed", 720, 160)
            page.mouse("mouseReleased", 720, 160)
            self.assertTrue(page.wait_for(
                "station.out.filter(l => l.includes('\"ev\":\"touch\"')).length >= 2", 10))
            touches = [(e["phase"], e["x"], e["y"]) for e in events(page.evaluate("station.out"))
                       if e["ev"] == "touch"]
            self.assertEqual(page.evaluate("station.errors"), [])
        self.assertEqual(touches, [("began", 720, 480), ("ended", 720, 480)])

    @every_engine
    def test_without_a_java_side_there_is_no_banner_and_a_locked_board_opens_at_once(self):
        script = ("until scene MainMenu 20\ntap @playBtn\nuntil scene GamePlaySceneSelection\n"
                  "wait 1\ntap @board6\nwait 0.5\ntap @board6\n"
                  "until scene GamePlaySceneTrackFinding 5\n")
        with new_page() as page:
            status, trace, errors = run_page(
                page, page_url(self.server, headless=True, trace="-", script=script))
        self.assertEqual(status, 0, errors)
        received = [e for e in trace if e["ev"] == "receive"]
        self.assertEqual([json.loads(e["text"])["calling_method_name"] for e in received],
                         ["returnFromUnity"], "no banner answer")
        asked = next(e for e in trace if e["ev"] == "send" and "callUnityAd10" in e["text"])
        self.assertLessEqual(received[0]["t"] - asked["t"], 1 / 30 + 1e-6, "watched at once")
        self.assertIn(("video10Viewed", True),
                      [(e["key"], e["value"]) for e in trace if e["ev"] == "key"])
        self.assertIn("GamePlaySceneTrackFinding", [e["class"] for e in trace if e["ev"] == "scene"])


def main():
    global SITE, STATION, ASSETS, ENGINE
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the web build's page and files")
    parser.add_argument("--station", required=True, help="the desktop build's station")
    parser.add_argument("--assets", required=True, help="the asset tree the site packaged")
    parser.add_argument("--engine", default="chromium", choices=["chromium", *webdriver.ENGINES],
                        help="the browser engine to play the page in")
    args, rest = parser.parse_known_args()
    SITE, STATION, ASSETS = (os.path.abspath(p) for p in (args.site, args.station, args.assets))
    ENGINE = args.engine
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()

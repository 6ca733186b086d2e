"""A headless Chromium driven over the DevTools protocol through a pipe, and a server of
one folder on 127.0.0.1: what the browser tests of the web build need, with nothing but
Python's standard library."""
import base64
import copy
import fcntl
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


def find_chromium():
    """The browser named by $STATION_CHROMIUM, else chromium on PATH."""
    named = os.environ.get("STATION_CHROMIUM")
    path = named or shutil.which("chromium") or shutil.which("chromium-browser")
    if not path:
        raise RuntimeError("no chromium on PATH (set STATION_CHROMIUM to the browser to use)")
    return path


class Server:
    """Serves `folder` on 127.0.0.1 at a free port until closed; `requests` lists the paths
    asked for, in order. With `max_age` the answers may be kept that many seconds by the
    browser's cache, as many hosts allow. The paths in `held` are answered only once
    release() is called, as a slow link would take long over them."""

    def __init__(self, folder, max_age=None, held=()):
        handler = functools.partial(_QuietHandler, directory=str(folder))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.requests = self.httpd.requests = []
        self.httpd.max_age = max_age
        self.httpd.held = set(held)
        self.httpd.released = threading.Event()
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def release(self):
        self.httpd.released.set()

    def close(self):
        self.release()
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def do_GET(self):
        self.server.requests.append(self.path.split("?")[0])
        if self.path.split("?")[0] in self.server.held:
            self.server.released.wait(120)
        super().do_GET()

    def end_headers(self):
        if self.server.max_age is not None:
            self.send_header("Cache-Control", f"max-age={self.server.max_age}")
        super().end_headers()

    def log_message(self, *args):
        pass


class PageCalls:
    """What every engine's page offers on top of its own `evaluate`: waiting on an
    expression, and fetching as the page does."""

    def wait_for(self, expression, seconds):
        """Polls `expression` in the page until it is true; its last value otherwise."""
        end = time.monotonic() + seconds
        while True:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None  # the page is between documents
            if value or time.monotonic() > end:
                return value
            time.sleep(0.2)

    def fetch(self, path):
        """The bytes the page gets for `path`."""
        text = self.evaluate(f"fetch({json.dumps(path)}).then(r => r.arrayBuffer()).then(b => {{"
                             "let s = ''; for (const c of new Uint8Array(b)) "
                             "s += String.fromCharCode(c); return btoa(s); })")
        return base64.b64decode(text)


class Browser(PageCalls):
    """One headless Chromium with a fresh profile and one page of the given size (a phone's
    touch screen with `touch`), at `density` pixels a point, started with `flags` besides."""

    def __init__(self, width=960, height=640, touch=False, density=1, flags=()):
        self.density = density
        self.profile = tempfile.mkdtemp(prefix="station-chromium-")
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", f"--user-data-dir={self.profile}",
                 "--remote-debugging-pipe", "--autoplay-policy=document-user-activation-required",
                 f"--window-size={width},{height}",
                 # A screen that holds the page either way round, as a phone's or tablet's does:
                 # headless Chromium's own is smaller, and a page that takes the whole screen
                 # (as the page's first tap asks) larger than it loses its fingers' moves.
                 f"--screen-info={{{max(width, height)}x{max(width, height)}}}", *flags]
        # Chromium refuses to start as root with its sandbox; other users keep it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def pipes_as_3_and_4():
            # Copies above 4 first: either end may itself be 3 or 4, and dup2 of a descriptor
            # onto itself would leave it to be closed at exec.
            ends = [fcntl.fcntl(fd, fcntl.F_DUPFD, 5) for fd in (to_browser_r, from_browser_w)]
            for target, end in zip((3, 4), ends):
                os.dup2(end, target)

        self.proc = subprocess.Popen([find_chromium(), *flags, "about:blank"],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, close_fds=False,
                                     preexec_fn=pipes_as_3_and_4)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._link = {"buffer": b"", "id": 0}  # shared by the tabs of this browser
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"],
                                 flatten=True, browser=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.resize(width, height, touch)

    def resize(self, width, height, touch=False):
        """The page's size, as a desktop's window or a phone's screen turned either way."""
        self.size = (width, height, touch)
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=self.density, mobile=touch)
        self.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5)

    def close(self):
        self.proc.kill()
        self.proc.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def call(self, method, browser=False, **params):
        """Sends one command (to the page unless `browser`) and returns its result."""
        wanted = self._new_id()
        message = {"id": wanted, "method": method, "params": params}
        if self.session and not browser:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read()  # events in between are not used
            if reply.get("id") == wanted:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})

    def call_all(self, method, params_list):
        """Sends the commands at once, as fast input comes, and then waits for their results."""
        waiting = set()
        for params in params_list:
            number = self._new_id()
            waiting.add(number)
            message = {"id": number, "method": method, "params": params,
                       "sessionId": self.session}
            os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while waiting:
            reply = self._read()
            if reply.get("id") in waiting:
                waiting.discard(reply["id"])
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error'].get('message')}")

    def _new_id(self):
        self._link["id"] += 1
        return self._link["id"]

    def _read(self):
        link = self._link
        while b"\0" not in link["buffer"]:
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError("chromium closed its DevTools pipe")
            link["buffer"] += chunk
        text, link["buffer"] = link["buffer"].split(b"\0", 1)
        return json.loads(text)

    def new_tab(self, url):
        """A second page of this browser (its storage and worker the same), opened at `url`
        behind this one, hidden until brought to the front. It closes with the browser."""
        target = self.call("Target.createTarget", browser=True, url="about:blank",
                           background=True)["targetId"]
        tab = copy.copy(self)
        tab.session = self.call("Target.attachToTarget", browser=True, targetId=target,
                                flatten=True)["sessionId"]
        tab.call("Page.enable")
        tab.call("Runtime.enable")
        tab.resize(*self.size)
        tab.open(url)
        return tab

    def open(self, url):
        self.call("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete'", 30)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")


    def hide(self):
        """Hides the page behind a new tab, as a phone's home button would; that tab's id."""
        other = self.call("Target.createTarget", browser=True, url="about:blank")["targetId"]
        self.wait_for("document.hidden", 10)
        return other

    def show(self, other):
        """Closes the tab `hide` opened and brings the page back."""
        self.call("Target.closeTarget", browser=True, targetId=other)
        self.call("Page.bringToFront")
        self.wait_for("!document.hidden", 10)

    def screenshot(self):
        """The page as PNG bytes."""
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def mouse(self, kind, x, y):
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                  buttons=1 if kind != "mouseReleased" else 0, clickCount=1)

    def touch(self, kind, x=None, y=None):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

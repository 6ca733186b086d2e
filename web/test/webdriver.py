"""WebKitGTK and Firefox driven over the W3C's WebDriver protocols, with nothing but Python's
standard library: WebKit's MiniBrowser through Debian's WebKitWebDriver (WebDriver over HTTP)
on a virtual display of its own, and Firefox ESR headless over WebDriver BiDi, which it speaks
itself on a WebSocket (Debian has no geckodriver). Both offer the page calls the browser tests
use: open, evaluate, wait_for, screenshot and mouse."""
import base64
import glob
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request

import browser



def find_minibrowser():
    """The MiniBrowser that $STATION_MINIBROWSER names, else Debian's (webkit2gtk-driver)."""
    found = glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser")
    path = os.environ.get("STATION_MINIBROWSER") or (found[0] if found else None)
    if not path:
        raise RuntimeError("no MiniBrowser (install webkit2gtk-driver, or set STATION_MINIBROWSER)")
    return path


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def _wait_for_port(port, seconds, proc, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if proc.poll() is not None:
            raise RuntimeError(f"{what} ended with {proc.returncode} before it listened")
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.1)
    raise RuntimeError(f"{what} did not listen on port {port} within {seconds} s")


def _as_script(source):
    """`source` (an expression, or statements) run as DevTools runs it: in the page's global
    scope, its value that of its last statement."""
    return f"(0, eval)({json.dumps(source)})"


class _Page(browser.PageCalls):
    """What both engines share: the mouse as W3C actions."""

    def mouse(self, kind, x, y):
        """A mouse press, move or release at the page's point (x, y), as DevTools names them."""
        step = {"mousePressed": {"type": "pointerDown", "button": 0},
                "mouseMoved": None,
                "mouseReleased": {"type": "pointerUp", "button": 0}}[kind]
        moves = [{"type": "pointerMove", "duration": 0, "x": int(x), "y": int(y)}]
        self._actions([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                        "actions": moves + ([step] if step else [])}])

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class WebKit(_Page):
    """One WebKitGTK MiniBrowser with a fresh profile, its page `width` x `height` (without
    WebGL unless `webgl`)."""

    name = "webkit"

    def __init__(self, width=960, height=640, webgl=True):
        self.display = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1600x1200x24",
                                         "-nolisten", "tcp"], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        number = self.display.stdout.readline().strip().decode()
        if not number:
            raise RuntimeError("Xvfb gave no display")
        self.profile = tempfile.mkdtemp(prefix="station-webkit-")
        port = _free_port()
        env = {**os.environ, "DISPLAY": f":{number}", "XDG_DATA_HOME": self.profile,
               "XDG_CACHE_HOME": self.profile, "XDG_CONFIG_HOME": self.profile}
        env.pop("WAYLAND_DISPLAY", None)
        self.driver = subprocess.Popen(["WebKitWebDriver", f"--port={port}"], env=env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        self.session = None
        try:
            _wait_for_port(port, 30, self.driver, "WebKitWebDriver")
            self.base = f"http://127.0.0.1:{port}/session"
            args = ["--automation"] + ([] if webgl else ["--enable-webgl=false"])
            options = {"binary": find_minibrowser(), "args": args}
            made = self._send("POST", "", {"capabilities": {"alwaysMatch": {
                "webkitgtk:browserOptions": options}}})
            self.session = made["sessionId"]
            self.resize(width, height)
        except Exception:
            self.close()
            raise

    def _send(self, method, path, body=None):
        url = self.base + (f"/{self.session}" if self.session else "") + path
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(url, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as answer:
                return json.loads(answer.read())["value"]
        except urllib.error.HTTPError as error:
            value = json.loads(error.read() or b"{}").get("value", {})
            raise RuntimeError(f"{method} {path}: {value.get('error')}: {value.get('message')}")

    def resize(self, width, height):
        """The window whose page (its inner size) is `width` x `height`."""
        self._send("POST", "/window/rect", {"width": width, "height": height})
        inner = self.evaluate("[innerWidth, innerHeight]")
        self._send("POST", "/window/rect", {"width": 2 * width - inner[0],
                                            "height": 2 * height - inner[1]})

    def open(self, url):
        self._send("POST", "/url", {"url": url})
        self.wait_for("document.readyState === 'complete'", 30)

    def evaluate(self, expression):
        """The value of `expression` in the page, a promise awaited."""
        script = ("const done = arguments[arguments.length - 1];"
                  f"Promise.resolve().then(() => {_as_script(expression)})"
                  ".then(v => done({ok: v === undefined ? null : v}),"
                  " e => done({error: String(e)}));")
        result = self._send("POST", "/execute/async", {"script": script, "args": []})
        if "error" in result:
            raise RuntimeError(f"{expression}: {result['error']}")
        return result["ok"]

    def screenshot(self):
        return base64.b64decode(self._send("GET", "/screenshot"))

    def _actions(self, sources):
        self._send("POST", "/actions", {"actions": sources})

    def close(self):
        if self.session:
            try:
                self._send("DELETE", "")
            except (RuntimeError, OSError):
                pass
        for proc in (self.driver, self.display):
            proc.kill()
            proc.wait()
        self.display.stdout.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class _WebSocket:
    """A client's end of a WebSocket on 127.0.0.1: text messages, masked as clients must."""

    def __init__(self, port, path):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=120)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
                           "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                           f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
                          .encode())
        self.buffer = b""
        while b"\r\n\r\n" not in self.buffer:
            self.buffer += self._receive()
        head, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
        status = head.split(b"\r\n")[0].decode()
        if " 101 " not in status:
            raise RuntimeError(f"no WebSocket at {path}: {status}")

    def _receive(self):
        chunk = self.sock.recv(1 << 20)
        if not chunk:
            raise RuntimeError("the browser closed its WebSocket")
        return chunk

    def _take(self, n):
        while len(self.buffer) < n:
            self.buffer += self._receive()
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def send(self, text):
        data, mask = text.encode(), os.urandom(4)
        n = len(data)
        size = (bytes([0x80 | n]) if n < 126 else
                bytes([0x80 | 126]) + struct.pack(">H", n) if n < 1 << 16 else
                bytes([0x80 | 127]) + struct.pack(">Q", n))
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
        self.sock.sendall(b"\x81" + size + mask + masked)

    def receive(self):
        """The next text message, pings answered and fragments joined."""
        message = b""
        while True:
            first, second = self._take(2)
            n = second & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._take(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._take(8))[0]
            payload = self._take(n)
            kind = first & 0x0F
            if kind == 0x9:  # ping
                self.sock.sendall(b"\x8a" + bytes([0x80 | len(payload)]) + b"\0\0\0\0" + payload)
                continue
            if kind == 0x8:
                raise RuntimeError("the browser closed its WebSocket")
            message += payload
            if first & 0x80:
                return message.decode()

    def close(self):
        self.sock.close()


class Firefox(_Page):
    """One headless Firefox ESR with a fresh profile, its page `width` x `height` (without
    WebGL unless `webgl`), its sound played into its own stand-in for a device (there is none
    here)."""

    name = "firefox"

    def __init__(self, width=960, height=640, webgl=True):
        self.profile = tempfile.mkdtemp(prefix="station-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            for name, value in {
                    "browser.shell.checkDefaultBrowser": False,
                    "datareporting.policy.dataSubmissionEnabled": False,
                    "toolkit.telemetry.reportingpolicy.firstRun": False,
                    "app.update.disabledForTesting": True,
                    "browser.startup.homepage_override.mstone": "ignore",
                    "media.cubeb.force_mock_context": True,  # a sound device that plays nowhere
                    "media.autoplay.default": 1,  # sound waits for a touch, as on a phone
                    "network.proxy.type": 0,
                    "webgl.disabled": not webgl}.items():
                prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        port = _free_port()
        env = {**os.environ, "MOZ_HEADLESS": "1"}
        self.proc = subprocess.Popen(
            ["firefox-esr", "--headless", "--no-remote", "--profile", self.profile,
             f"--remote-debugging-port={port}", f"--width={width}", f"--height={height}",
             "about:blank"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.socket = None
        try:
            _wait_for_port(port, 60, self.proc, "firefox")
            self.socket = _WebSocket(port, "/session")
            self.id = 0
            self._call("session.new", capabilities={})
            tree = self._call("browsingContext.getTree")
            self.context = tree["contexts"][0]["context"]
            self.resize(width, height)
        except Exception:
            self.close()
            raise

    def _call(self, method, **params):
        self.id += 1
        wanted = self.id
        self.socket.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            reply = json.loads(self.socket.receive())
            if reply.get("id") != wanted:
                continue  # events are not used
            if reply.get("type") == "error":
                raise RuntimeError(f"{method}: {reply.get('error')}: {reply.get('message')}")
            return reply.get("result", {})

    def resize(self, width, height):
        self._call("browsingContext.setViewport", context=self.context,
                   viewport={"width": width, "height": height})

    def open(self, url):
        self._call("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def evaluate(self, expression):
        """The value of `expression` in the page, a promise awaited."""
        result = self._call("script.evaluate", expression=_as_script(expression),
                            target={"context": self.context}, awaitPromise=True,
                            resultOwnership="none",
                            serializationOptions={"maxObjectDepth": 8})
        if result.get("type") == "exception":
            details = result.get("exceptionDetails", {})
            raise RuntimeError(f"{expression}: {details.get('text')}")
        return _from_bidi(result["result"])

    def screenshot(self):
        shot = self._call("browsingContext.captureScreenshot", context=self.context)
        return base64.b64decode(shot["data"])

    def _actions(self, sources):
        self._call("input.performActions", context=self.context, actions=sources)

    def touch(self, kind, x=None, y=None):
        """One finger's start, move or end, as DevTools names them; the finger stays down
        between the calls."""
        if kind == "touchEnd":
            steps = [{"type": "pointerUp", "button": 0}]
        else:
            steps = [{"type": "pointerMove", "duration": 0, "x": int(x), "y": int(y)}]
            if kind == "touchStart":
                steps.append({"type": "pointerDown", "button": 0})
        self._actions([{"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                        "actions": steps}])

    def close(self):
        if self.socket:
            try:
                self._call("session.end")
            except (RuntimeError, OSError):
                pass
            self.socket.close()
        self.proc.kill()
        self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def _from_bidi(value):
    """A BiDi remote value as the plain Python value DevTools' returnByValue would give."""
    kind, inner = value["type"], value.get("value")
    if kind in ("undefined", "null"):
        return None
    if kind == "number":
        return {"NaN": float("nan"), "Infinity": float("inf"), "-Infinity": float("-inf"),
                "-0": -0.0}.get(inner, inner) if isinstance(inner, str) else inner
    if kind in ("string", "boolean"):
        return inner
    if kind == "bigint":
        return int(inner)
    if kind in ("array", "set"):
        return [_from_bidi(v) for v in inner or []]
    if kind in ("object", "map"):
        return {(k if isinstance(k, str) else _from_bidi(k)): _from_bidi(v) for k, v in inner or []}
    return None  # functions, nodes and the like have no plain value


ENGINES = {"webkit": WebKit, "firefox": Firefox}

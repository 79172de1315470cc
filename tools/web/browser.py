"""Headless Chromium driven over its DevTools protocol: open a page, read its console, evaluate
script in it, touch it and take screenshots. Uses Debian's chromium and python3-websocket."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket

CHROMIUM_FLAGS = [
    "--headless", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--autoplay-policy=user-gesture-required", "--no-first-run", "--no-default-browser-check",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
]


class BrowserError(Exception):
    pass


class Browser:
    def __init__(self, width=1280, height=720, profile=None):
        self.width, self.height = width, height
        self._own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="candyshop-chromium-")
        flags = list(CHROMIUM_FLAGS)
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to start as root with its sandbox
        flags += [f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
                  f"--window-size={width},{height}", "about:blank"]
        self.process = subprocess.Popen(["chromium", *flags], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.console = []
        self.opened_pages = []  # addresses of the pages the game's page opened (new tabs)
        self._id = 0
        self.ws = None
        try:
            self._connect()
        except Exception:
            self.close()
            raise

    def _connect(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise BrowserError("chromium did not start")
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        while True:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5) as r:
                    pages = [t for t in json.load(r) if t.get("type") == "page"]
                if pages:
                    break
            except OSError:
                pass
            if time.monotonic() > deadline:
                raise BrowserError("chromium has no page to drive")
            time.sleep(0.05)
        self.ws = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=60,
                                              suppress_origin=True)
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=self.width, height=self.height,
                  deviceScaleFactor=1, mobile=False)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.page_target = pages[0]["id"]
        self.call("Target.setDiscoverTargets", discover=True)

    def _event(self, message):
        if message.get("method") in ("Target.targetCreated", "Target.targetInfoChanged"):
            info = message["params"]["targetInfo"]
            if info.get("type") == "page" and info.get("targetId") != self.page_target:
                self.opened_pages.append((info["targetId"], info.get("url", "")))
        elif message.get("method") == "Runtime.consoleAPICalled":
            args = message["params"].get("args", [])
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("EXCEPTION: " + details.get("exception", {}).get("description", details.get("text", "")))

    def call(self, method, **params):
        self._id += 1
        my_id = self._id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == my_id:
                if "error" in message:
                    raise BrowserError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._event(message)

    def pump(self, seconds):
        """Reads events (console lines) for a while."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.evaluate("0")
            time.sleep(0.05)

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload", ignoreCache=True)

    def evaluate(self, expression):
        """The expression's value; None when it threw, or when the page navigated meanwhile."""
        try:
            result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        except BrowserError as e:
            if "navigated or closed" in str(e) or "context" in str(e).lower():
                return None
            raise
        if "exceptionDetails" in result:
            return None
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout=120, what=None):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.1)
        raise BrowserError(f"timed out waiting for {what or expression}")

    def touch(self, x, y, hold=0.1):
        """A finger down and up at (x, y) in CSS pixels."""
        point = [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(hold)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def drag(self, x0, y0, x1, y1, seconds=0.6, steps=20, hold=0.1):
        """A finger pressed at (x0, y0), moved to (x1, y1), held there `hold` seconds and lifted."""
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x0, "y": y0, "id": 1}])
        for i in range(1, steps + 1):
            time.sleep(seconds / steps)
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            self.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y, "id": 1}])
        time.sleep(hold)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def close_opened_pages(self):
        for target in {t for t, _ in self.opened_pages}:
            try:
                self.call("Target.closeTarget", targetId=target)
            except BrowserError:
                pass  # closed already
        self.opened_pages.clear()

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            if self.ws:
                self.ws.close()
        except Exception:
            pass
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self._own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

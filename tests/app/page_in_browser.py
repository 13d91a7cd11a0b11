#!/usr/bin/env python3
"""The page of `heapwright --render --format html` in a real browser engine (Debian's chromium,
headless): it shows its first step alone, the right-arrow key brings the second, the left-arrow
key the first again. The browser is driven over its DevTools pipe with the standard library
only, and the whole run is bounded in time. Exits 77 (skipped) where chromium is not installed.

    page_in_browser.py --program HEAPWRIGHT --artifacts FOLDER
"""
import argparse
import base64
import fcntl
import json
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

CHROMIUM = "/usr/bin/chromium"
SKIPPED = 77
DEADLINE = 20.0  # seconds for the browser's whole part

SCRIPT = (
    "create 4096\r\nalloc 100\r\n# first\r\ncapture \"1.bmp\"\r\n"
    "alloc 200\r\n# second <i> & \"so\"\r\ncapture \"2.bmp\"\r\n"
    "free 0\r\ncapture \"3.bmp\"\r\n"
)

# What the page shows: the steps in view, the visible step's number and line, the slider.
SHOWN = """JSON.stringify({
  visible: Array.from(document.querySelectorAll('.step')).filter(s => s.offsetParent !== null).map(s => s.dataset.step),
  line: (document.querySelector('.step.shown .line') || {}).textContent,
  slider: document.getElementById('slider').value,
  at: document.getElementById('at').textContent
})"""


def high(fd):
    """The descriptor moved to 10 or above."""
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return moved


class Browser:
    """Chromium with --remote-debugging-pipe: commands in on fd 3, answers out on fd 4, each
    message a JSON text ended by a NUL byte."""

    def __init__(self, profile, deadline):
        self.deadline = deadline
        # Above 4, so that the child's dup2 onto 3 and 4 never finds a descriptor already there
        # (dup2 onto itself would leave it to close at exec).
        to_browser_r, self.to_browser = (high(fd) for fd in os.pipe())
        self.from_browser, from_browser_w = (high(fd) for fd in os.pipe())

        def pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(
            [CHROMIUM, "--headless", "--disable-gpu", "--no-sandbox", "--remote-debugging-pipe",
             "--no-first-run", "--no-default-browser-check", "--user-data-dir=" + profile,
             "--window-size=1000,700", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            close_fds=False, preexec_fn=pipes,  # closing would take 3 and 4 again
            start_new_session=True)  # its helper processes form a group that goes with it
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def close(self):
        # The browser's helper processes outlive a killed parent and may still write to the
        # profile while its folder is removed: the whole group goes, and is waited for.
        os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait()
        for _ in range(200):
            try:
                os.killpg(self.process.pid, 0)
            except ProcessLookupError:
                break
            time.sleep(0.01)
        os.close(self.to_browser)
        os.close(self.from_browser)

    def _message(self):
        while b"\0" not in self.buffer:
            left = self.deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the browser did not answer in time")
            ready, _, _ = select.select([self.from_browser], [], [], left)
            if ready:
                chunk = os.read(self.from_browser, 65536)
                if not chunk:
                    raise EOFError("the browser ended")
                self.buffer += chunk
        text, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(text)

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._message()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self.events.append(answer)

    def wait_for(self, event):
        while True:
            for i, seen in enumerate(self.events):
                if seen.get("method") == event:
                    del self.events[i]
                    return seen
            self.events.append(self._message())


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--program", required=True)
    arguments.add_argument("--artifacts", required=True)
    options = arguments.parse_args()
    if not os.access(CHROMIUM, os.X_OK):
        print(f"{CHROMIUM} is not installed: skipped")
        return SKIPPED

    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "demo.script"), "w", newline="") as script:
            script.write(SCRIPT)
        environment = dict(os.environ, LANGUAGE="en")
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            environment.pop(name, None)
        subprocess.run([options.program, "--render", "demo.script", "--format", "html", "--caption", "--out", "page"],
                       cwd=folder, env=environment, check=True, timeout=60, stdout=subprocess.DEVNULL)
        page = os.path.join(folder, "page", "demo.html")

        browser = Browser(os.path.join(folder, "profile"), time.monotonic() + DEADLINE)
        try:
            targets = browser.call("Target.getTargets")["targetInfos"]
            target = next(t["targetId"] for t in targets if t["type"] == "page")
            session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
            browser.call("Page.enable", session)
            browser.call("Page.navigate", session, url="file://" + page)
            browser.wait_for("Page.loadEventFired")

            def shown():
                result = browser.call("Runtime.evaluate", session, expression=SHOWN, returnByValue=True)
                return json.loads(result["result"]["value"])

            def press(key, code):
                for kind in ("keyDown", "keyUp"):
                    browser.call("Input.dispatchKeyEvent", session, type=kind, key=key, code=key,
                                 windowsVirtualKeyCode=code, nativeVirtualKeyCode=code)

            def screenshot(name):
                png = browser.call("Page.captureScreenshot", session, format="png")["data"]
                os.makedirs(options.artifacts, exist_ok=True)
                with open(os.path.join(options.artifacts, name), "wb") as out:
                    out.write(base64.b64decode(png))

            seen = [shown()]
            screenshot("page-step1.png")
            press("ArrowRight", 39)
            seen.append(shown())
            screenshot("page-step2.png")
            press("ArrowLeft", 37)
            seen.append(shown())
        finally:
            browser.close()

    expected = [
        {"visible": ["2"], "line": "Step 2: # first", "slider": "1", "at": "1 / 3"},
        {"visible": ["3"], "line": "Step 3: # second <i> & \"so\"", "slider": "2", "at": "2 / 3"},
        {"visible": ["2"], "line": "Step 2: # first", "slider": "1", "at": "1 / 3"},
    ]
    failed = False
    for when, (got, want) in enumerate(zip(seen, expected)):
        if got != want:
            print(f"after key {when}: the page shows {got}, not {want}")
            failed = True
    if not failed:
        print("the page showed step 1, step 2 after the right arrow and step 1 after the left arrow")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

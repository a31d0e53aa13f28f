"""Headless Chromium on the page, served from the built site folder on localhost.

Shared by the browser tests: the server, the browser with the flags this machine and a
root user need, pointer input at frame pixels, the canvas read back as RGB, and frames
from the native scene tool to compare it with. Waits poll what the page shows, with a
generous limit, and a failure says what differed and where the capture is kept.
"""

import base64
import contextlib
import functools
import http.server
import io
import os
import shutil
import subprocess
import tempfile
import threading
import time

from PIL import Image, ImageChops
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton

FRAME_WIDTH = 1280
FRAME_HEIGHT = 1024
WAIT_SECONDS = float(os.environ.get("EDITOR_WEB_WAIT_SECONDS", "30"))
SKIP_EXIT_CODE = 77


class Failure(Exception):
    pass


def Chromium():
    path = os.environ.get("EDITOR_CHROMIUM") or shutil.which("chromium") or shutil.which(
        "chromium-browser")
    if not path:
        raise Failure("no chromium on PATH (set EDITOR_CHROMIUM to the browser)")
    return path


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        self.server.requests.append(self.path)

    def end_headers(self):
        if self.server.isolated:
            # A cross-origin isolated page gets a finer performance.now().
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()


class Site:
    """The built site folder on an ephemeral localhost port."""

    def __init__(self, folder, isolated=False):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.requests = []
        self.server.isolated = isolated
        self.origin = "http://127.0.0.1:%d" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


@contextlib.contextmanager
def OpenPage(site_dir, work_dir, isolated=False, **page_options):
    """The site served and the page open in a fresh browser, both closed however the block
    ends."""
    site = Site(site_dir, isolated=isolated)
    try:
        page = Page(site, work_dir, **page_options)
        try:
            yield page
        finally:
            page.close()
    finally:
        site.close()


class Page:
    """One browser window on the page. scale is the device pixel ratio."""

    def __init__(self, site, work_dir, window=(1500, 1300), scale=1, query=""):
        self.work_dir = work_dir
        self.profile = tempfile.mkdtemp(prefix="chromium-profile-", dir=work_dir)
        options = webdriver.ChromeOptions()
        options.binary_location = Chromium()
        for flag in ["--headless=new", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--user-data-dir=" + self.profile,
                     "--window-size=%d,%d" % window,
                     "--force-device-scale-factor=%g" % scale,
                     # Any host but this one fails to resolve, so a request to another
                     # site would show as a console error instead of leaving the machine.
                     "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"]:
            options.add_argument(flag)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            # Chromium refuses to start as root with its sandbox on.
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver_path = os.environ.get("EDITOR_CHROMEDRIVER") or shutil.which("chromedriver")
        if not driver_path:
            raise Failure("no chromedriver on PATH (Debian's chromium-driver)")
        self.driver = webdriver.Chrome(service=Service(driver_path), options=options)
        self.site = site
        self.open(query)

    def open(self, query=""):
        self.driver.get(self.site.origin + "/index.html" + query)
        self.wait_for("the editor to start running",
                      lambda: self.state() in ("running", "ended", "failed"))
        if self.state() != "running":
            raise Failure("the page did not start: " + self.status())

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def state(self):
        return self.driver.execute_script("return document.body.dataset.state || ''")

    def status(self):
        return self.driver.execute_script("return document.getElementById('status').textContent")

    def wait_for(self, what, condition):
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            if condition():
                return
            if time.monotonic() > deadline:
                raise Failure("after %gs still waiting for %s" % (WAIT_SECONDS, what))
            time.sleep(0.05)

    def wait_frames(self, count):
        """Returns once the page has drawn count more display frames."""
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; let left = arguments[0];"
            "function tick() { if (--left <= 0) done(); else requestAnimationFrame(tick); }"
            "requestAnimationFrame(tick);", count)

    # --- what the canvas shows ------------------------------------------------------------

    def screenshot_rgb(self):
        """The canvas element as the screen shows it, in device pixels."""
        png = self.driver.find_element("id", "frame").screenshot_as_png
        return Image.open(io.BytesIO(png)).convert("RGB")

    def canvas_rgb(self):
        """The canvas's own 1280 x 1024 pixels, whatever its size on screen."""
        url = self.driver.execute_script("return document.getElementById('frame').toDataURL()")
        png = base64.b64decode(url.split(",", 1)[1])
        return Image.open(io.BytesIO(png)).convert("RGB")

    def wait_for_frame(self, label, expected, read=None):
        """Polls the canvas until it equals expected; a failure keeps both pictures."""
        read = read or self.screenshot_rgb
        last = [None]

        def equal():
            last[0] = read()
            return last[0].size == expected.size and last[0].tobytes() == expected.tobytes()
        try:
            self.wait_for(label, equal)
        except Failure:
            raise Failure("%s: %s" % (label, self.describe_difference(label, expected, last[0])))

    def describe_difference(self, label, expected, actual):
        name = label.replace(" ", "-")
        expected.save(os.path.join(self.work_dir, name + "-expected.png"))
        actual.save(os.path.join(self.work_dir, name + "-actual.png"))
        if actual.size != expected.size:
            return "the capture is %dx%d, not %dx%d" % (actual.size + expected.size)
        box = ImageChops.difference(expected, actual).getbbox()
        count = sum(1 for a, b in zip(expected.getdata(), actual.getdata()) if a != b)
        return "%d pixels differ within %s; pictures in %s" % (count, box, self.work_dir)

    # --- input ----------------------------------------------------------------------------

    def canvas_box(self):
        return self.driver.execute_script(
            "const r = document.getElementById('frame').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")

    def viewport_point(self, x, y):
        """A viewport position (CSS pixels, whole) whose frame pixel is (x, y), or the
        nearest the screen can reach when the canvas is scaled; and that frame pixel."""
        left, top, width, height = self.canvas_box()
        # The middle of the frame pixel, then the CSS pixel that holds it.
        vx = int(left + (x + 0.5) * width / FRAME_WIDTH)
        vy = int(top + (y + 0.5) * height / FRAME_HEIGHT)
        return (vx, vy), self.frame_pixel_at(vx, vy)

    def frame_pixel_at(self, vx, vy):
        """The frame pixel under a viewport position: the position's share of the canvas."""
        left, top, width, height = self.canvas_box()
        return (int((vx - left) * FRAME_WIDTH // width), int((vy - top) * FRAME_HEIGHT // height))

    def drag(self, start, ends):
        """Presses the left button at viewport position start, moves through ends and
        releases: real pointer input, as a mouse gives it."""
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(*start)
        actions.pointer_action.pointer_down(MouseButton.LEFT)
        for end in ends:
            actions.pointer_action.move_to_location(*end)
        actions.pointer_action.pointer_up(MouseButton.LEFT)
        actions.perform()

    def key(self, key):
        ActionChains(self.driver).send_keys(key).perform()

    def console_errors(self):
        return [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def resources(self):
        return self.driver.execute_script(
            "return performance.getEntries().map(e => e.name).filter(n => n.includes(':'))")


class SceneTool:
    """The native core of one lane width, rendering what the page must show."""

    def __init__(self, path):
        self.path = path

    def frame(self, points=(), passes=2):
        args = []
        for index, x, y in points:
            args += ["--point", "%d=%d,%d" % (index, x, y)]
        raw = self.run(args + ["--passes", str(passes)])
        return Image.frombytes("RGB", (FRAME_WIDTH, FRAME_HEIGHT), raw)

    def find_steps(self, capture, animating, max_steps, work_dir):
        path = os.path.join(work_dir, "capture.rgb")
        with open(path, "wb") as file:
            file.write(capture.tobytes())
        result = subprocess.run([self.path, "--find-steps", path, "--animating",
                                 "1" if animating else "0", "--max-steps", str(max_steps)],
                                capture_output=True, text=True)
        return int(result.stdout) if result.returncode == 0 else None

    def run(self, args):
        result = subprocess.run([self.path] + args, capture_output=True)
        if result.returncode == SKIP_EXIT_CODE:
            print("SKIPPED: %s cannot run here: %s" % (self.path, result.stderr.decode()))
            raise SystemExit(SKIP_EXIT_CODE)
        if result.returncode != 0:
            raise Failure("%s %s failed: %s" % (self.path, args, result.stderr.decode()))
        return result.stdout

"""The page in a browser, served from the built site folder on localhost.

Shared by the browser tests: the server; one window of Chromium (Selenium, with the
DevTools protocol for phones, touch, pens and button chords), Firefox ESR (its own
WebDriver BiDi server, spoken over a websocket: geckodriver is not packaged) or WebKit
(WebKitWebDriver driving MiniBrowser in an X display of its own); pointer input at device
pixels; the whole viewport read back as the screen shows it, and the canvas found in it;
frames from the native scene tool to compare with. Waits poll what the page shows, with a
generous limit, and a failure says what differed and where the capture is kept.
"""

import base64
import contextlib
import fractions
import functools
import http.server
import io
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

from PIL import Image, ImageChops

FRAME_WIDTH = 1280
FRAME_HEIGHT = 1024
WAIT_SECONDS = float(os.environ.get("EDITOR_WEB_WAIT_SECONDS", "30"))
SKIP_EXIT_CODE = 77
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


# Every key that the tests press, by the name a page's KeyboardEvent gives it: Selenium's
# name in its Keys, and WebDriver's code point, which BiDi takes.
KEYS = {
    "F1": ("F1", "\ue031"), "Escape": ("ESCAPE", "\ue00c"), "Enter": ("ENTER", "\ue007"),
    "Tab": ("TAB", "\ue004"), "Backspace": ("BACKSPACE", "\ue003"),
    "ArrowUp": ("ARROW_UP", "\ue013"), "ArrowDown": ("ARROW_DOWN", "\ue015"),
    "PageDown": ("PAGE_DOWN", "\ue00f"), "Space": ("SPACE", " "),
}


class Failure(Exception):
    pass


class CannotRun(Exception):
    """This engine is not installed here: the test skips and says why."""


class EngineCrashed(Exception):
    """The engine's own process crashed under the page: what it said of it."""


def Program(variable, *names):
    path = os.environ.get(variable)
    for name in names:
        path = path or shutil.which(name) or (name if os.path.isabs(name) and
                                              os.access(name, os.X_OK) else None)
    return path


def WaitFor(what, condition, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("after %gs still waiting for %s" % (seconds, what))
        time.sleep(0.05)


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
        self.folder = folder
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
def OpenPage(site_dir, work_dir, engine="chromium", isolated=False, **page_options):
    """The site served and the page open in a fresh browser, both closed however the block
    ends. Whatever the block raises while the engine says that its own process crashed
    becomes EngineCrashed."""
    site = Site(site_dir, isolated=isolated)
    try:
        page = ENGINES[engine](site, work_dir, **page_options)
        try:
            page.open(page_options.get("query", ""))
            yield page
        except Exception as error:
            crash = page.crash_report()
            if crash:
                raise EngineCrashed(crash) from error
            raise
        finally:
            page.close()
    finally:
        site.close()


class Page:
    """What every engine offers the tests. Positions are CSS pixels of the viewport; a
    ratio is the device pixel ratio; the viewport capture is in device pixels."""

    engine = ""
    # What the engine offers the tests, which the cases ask instead of the engine's name.
    # Whether pointer input reaches fractions of a CSS pixel (through WebDriver, Firefox
    # and WebKit take whole CSS pixels only).
    fractional_pointer = False
    # Whether touches(frames) reaches the page as touch input.
    touch_input = False
    # Whether the emulated screen is a touch screen now (set_device).
    touch = False
    # Whether mouse() takes pointer_type="pen"; whether forget_buttons() makes a release
    # that the page never sees.
    pen_input = False
    lost_release = False
    # Whether the window has the system's focus: without it (headless Firefox) a key does
    # not activate a focused control, :focus-visible matches nothing, and a field left by
    # Tab sends no change.
    focused_window = True
    # Whether set_device may change the device pixel ratio once the browser runs.
    settable_ratio = True
    # Whether a ratio changed by set_device reaches the page's media queries.
    ratio_reaches_media_queries = True

    def __init__(self, site, work_dir, window=(1500, 1400), scale=1, query="", device=None):
        self.site = site
        self.work_dir = work_dir
        self.ratio = scale
        self.window = window

    # --- the page -------------------------------------------------------------------------

    def open(self, query=""):
        self.navigate(self.site.origin + "/index.html" + query)
        self.wait_for("the editor to start running",
                      lambda: self.state() in ("running", "ended", "failed"))
        if self.state() != "running":
            raise Failure("the page did not start: " + self.status())

    def state(self):
        return self.script("return document.body.dataset.state || ''")

    def status(self):
        return self.script("return document.getElementById('status').textContent")

    def wait_for(self, what, condition):
        return WaitFor(what, condition)

    def wait_frames(self, count):
        """Returns once the page has drawn count more display frames."""
        self.script_promise(
            "let left = arguments[0]; return new Promise(done => {"
            "function tick() { if (--left <= 0) done(1); else requestAnimationFrame(tick); }"
            "requestAnimationFrame(tick); })", count)

    def console_errors(self):
        return []

    def crash_report(self):
        """What the engine said of a crash of its own process, or '' where it said none."""
        return ""

    def resources(self):
        return self.script(
            "return performance.getEntries().map(e => e.name).filter(n => n.includes(':'))")

    def canvas_box(self):
        return self.script(
            "const r = document.getElementById('frame').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")

    def viewport_size(self):
        return self.script("return [innerWidth, innerHeight]")

    # --- what the canvas shows ------------------------------------------------------------

    def canvas_rgb(self):
        """The canvas's own 1280 x 1024 pixels, whatever its size on screen."""
        url = self.script("return document.getElementById('frame').toDataURL()")
        png = base64.b64decode(url.split(",", 1)[1])
        return Image.open(io.BytesIO(png)).convert("RGB")

    def viewport_rgb(self):
        return Image.open(io.BytesIO(self.viewport_png())).convert("RGB")

    def wait_for_frame(self, label, expected, read=None):
        """Polls the canvas until it equals expected; a failure keeps both pictures.
        read defaults to the canvas as the screen shows it, found in the viewport."""
        read = read or self.screen_frame
        last = [None]

        def equal():
            last[0] = read()
            return last[0].size == expected.size and last[0].tobytes() == expected.tobytes()
        try:
            self.wait_for(label, equal)
        except Failure:
            raise Failure("%s: %s" % (label, self.describe_difference(label, expected, last[0])))

    def describe_difference(self, label, expected, actual):
        name = re.sub(r"[^A-Za-z0-9.-]+", "-", label)
        expected.save(os.path.join(self.work_dir, name + "-expected.png"))
        actual.save(os.path.join(self.work_dir, name + "-actual.png"))
        if actual.size != expected.size:
            return "the capture is %dx%d, not %dx%d" % (actual.size + expected.size)
        box = ImageChops.difference(expected, actual).getbbox()
        count = sum(1 for a, b in zip(expected.getdata(), actual.getdata()) if a != b)
        return "%d pixels differ within %s; pictures in %s" % (count, box, self.work_dir)

    def screen_frame(self):
        """The frame as the screen shows it: the 1280 x 1024 device pixels from the canvas's
        first device pixel, as the last locate_canvas found it (black where they lie
        outside the viewport)."""
        left, top = self.origin
        return self.viewport_rgb().crop((left, top, left + FRAME_WIDTH, top + FRAME_HEIGHT))

    def locate_canvas(self, expected, label="the canvas on screen"):
        """Finds the canvas's first device pixel in the viewport capture: the place, near the
        layout box, at which the capture shows exactly expected (as far as the viewport
        reaches). The result is what the screen shows, whatever the page computes."""
        box, guess, capture = [None], [None], [None]

        def found():
            # The layout may still move the canvas (the header's text changes as the page
            # starts), so the box is read anew with each capture.
            box[0] = self.canvas_box()
            left, top = box[0][:2]
            guess[0] = (round(left * self.ratio), round(top * self.ratio))
            capture[0] = self.viewport_rgb()
            for dy in (0, -1, 1, -2, 2, -3, 3):
                for dx in (0, -1, 1, -2, 2):
                    x, y = guess[0][0] + dx, guess[0][1] + dy
                    right = min(x + FRAME_WIDTH, capture[0].width)
                    bottom = min(y + FRAME_HEIGHT, capture[0].height)
                    if x < 0 or y < 0 or right - x < 200 or bottom - y < 100:
                        continue
                    shown = capture[0].crop((x, y, right, bottom))
                    if shown.tobytes() == expected.crop((0, 0, right - x, bottom - y)).tobytes():
                        return (x, y)
            return None
        try:
            self.origin = self.wait_for(label, found)
        except Failure:
            capture[0].save(os.path.join(self.work_dir, "viewport.png"))
            expected.save(os.path.join(self.work_dir, "viewport-expected-frame.png"))
            raise Failure("%s: the viewport capture shows the expected frame at no device "
                          "pixel near %s (box %s at ratio %g); capture in %s"
                          % (label, guess[0], box[0], self.ratio, self.work_dir))
        return self.origin

    # --- input ----------------------------------------------------------------------------

    def css_at_device(self, x, y):
        """A pointer position (CSS pixels) inside device pixel (x, y), or None where this
        engine's pointer cannot reach that device pixel."""
        if self.fractional_pointer:
            # Where a mouse reports itself: the device pixel's top-left corner, a whole
            # device position, as the system's pointer has.
            return (x / self.ratio, y / self.ratio)
        # A whole CSS position lies in the device pixel that its ratio multiple falls in.
        ratio = fractions.Fraction(self.ratio).limit_denominator(100)
        position = []
        for device in (x, y):
            css = -(-device // ratio)  # the least whole CSS pixel at or past the device pixel
            if int(css * ratio) != device:
                return None
            position.append(int(css))
        return tuple(position)

    def css_at_frame(self, x, y):
        """A pointer position over frame pixel (x, y) as the screen shows it, or None."""
        return self.css_at_device(self.origin[0] + x, self.origin[1] + y)

    def drag_frame(self, press, ends):
        """A mouse drag from frame pixel press through frame pixels ends, at the device
        pixels the screen shows them in; every pixel must be reachable."""
        positions = [self.css_at_frame(*pixel) for pixel in [press] + list(ends)]
        if None in positions:
            raise Failure("the pointer cannot reach frame pixels %s here" % ([press] + ends))
        steps = [("move",) + positions[0], ("down", 0)]
        steps += [("move",) + position for position in positions[1:]]
        self.mouse(steps + [("up", 0)])

    def paste(self, text):
        """The browser's paste of text/plain where the focus is, as Ctrl+V or the menu's
        Paste fires it. A headless browser's clipboard is its own and reaches no key, so
        the event is made here, as the browser would make it. Firefox gives a made event
        an empty clipboardData of its own whatever it is handed: the data is set on the
        event itself."""
        self.script("const data = new DataTransfer(); data.setData('text/plain', arguments[0]);"
                    "const paste = new ClipboardEvent('paste', {bubbles: true, cancelable: true});"
                    "Object.defineProperty(paste, 'clipboardData', {value: data});"
                    "(document.activeElement || document.body).dispatchEvent(paste);", text)

    def accessible_name(self, element_id):
        """The element's accessible name as the browser computes it, or None where the
        driver cannot read it."""
        return None

    def grant_clipboard(self):
        """Lets the page write the clipboard; returns whether clipboard_text can then read
        it back."""
        return False

    def type(self, text):
        """Characters typed, or one key named in KEYS."""
        raise NotImplementedError

    def key(self, name):
        self.type(name)

    def click_element(self, element_id):
        left, top, width, height = self.script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];", element_id)
        x, y = int(left + width / 2), int(top + height / 2)
        self.mouse([("move", x, y), ("down", 0), ("up", 0)])


# --- the engines that Selenium drives ---------------------------------------------------------

class SeleniumPage(Page):
    """What the engines that Selenium drives share: its driver is self.driver."""

    def navigate(self, url):
        self.driver.get(url)

    def script(self, body, *args):
        return self.driver.execute_script(body, *args)

    def chord(self, modifiers, key):
        """A key with modifiers held (names of Selenium's Keys: CONTROL, SHIFT)."""
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        chain = ActionChains(self.driver)
        for modifier in modifiers:
            chain.key_down(getattr(Keys, modifier))
        chain.send_keys(key)
        for modifier in reversed(modifiers):
            chain.key_up(getattr(Keys, modifier))
        chain.perform()

    def script_promise(self, body, *args):
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "(function() {" + body + "}).apply(null, Array.from(arguments).slice(0, -1))"
            ".then(done);", *args)

    def type(self, text):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        value = getattr(Keys, KEYS[text][0]) if text in KEYS else text
        ActionChains(self.driver).send_keys(value).perform()


# --- Chromium -------------------------------------------------------------------------------

class ChromiumPage(SeleniumPage):
    engine = "chromium"
    fractional_pointer = True
    touch_input = True
    pen_input = True
    lost_release = True
    # Its device emulation changes the ratio without telling media queries.
    ratio_reaches_media_queries = False

    def __init__(self, site, work_dir, window=(1500, 1400), scale=1, query="", device=None):
        super().__init__(site, work_dir, window, scale)
        from selenium import webdriver
        from selenium.common.exceptions import WebDriverException
        from selenium.webdriver.chrome.service import Service
        browser = Program("EDITOR_CHROMIUM", "chromium", "chromium-browser")
        driver_path = Program("EDITOR_CHROMEDRIVER", "chromedriver")
        if not browser or not driver_path:
            raise CannotRun("no chromium or chromedriver on PATH (Debian's chromium, "
                            "chromium-driver)")
        self.profile = tempfile.mkdtemp(prefix="chromium-profile-", dir=work_dir)
        options = webdriver.ChromeOptions()
        options.binary_location = browser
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
        try:
            self.driver = webdriver.Chrome(service=Service(driver_path), options=options)
        except WebDriverException as error:
            if os.geteuid() == 0:
                raise
            # The driver's message does not carry the browser's own, which names the
            # sandbox where that is what failed.
            raise Failure("Chromium did not start (%s); where its sandbox cannot start for "
                          "this user, install Debian's chromium-sandbox (bash "
                          "scripts/install-deps all does)" % error.msg) from error
        self.buttons = 0
        if device:
            self.emulate(*device)

    def emulate(self, width, height, ratio, mobile=True, touch=True, angle=None):
        """A phone or tablet: its viewport, ratio and touch screen, as the DevTools protocol
        emulates them."""
        portrait = height >= width
        self.cdp("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile,
            "screenOrientation": {
                "type": "portraitPrimary" if portrait else "landscapePrimary",
                "angle": (0 if portrait else 90) if angle is None else angle}})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})
        self.ratio = ratio
        self.touch = touch
        # The emulation tells the page nothing of a new ratio (no media query, no resize
        # where the size stays), and a page at rest runs no pass that would see it; a
        # window moved to another screen comes with the pointer's moves, and one wakes it.
        if self.driver.current_url.startswith(self.site.origin):
            self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": 0, "y": 0,
                                                  "buttons": self.buttons})

    set_device = emulate

    def set_desktop(self, width, height, ratio):
        """A desktop screen of that size and ratio: no touch, no phone's viewport."""
        self.emulate(width, height, ratio, mobile=False, touch=False)

    def accessible_name(self, element_id):
        return self.driver.find_element("id", element_id).accessible_name

    def grant_clipboard(self):
        self.cdp("Browser.grantPermissions", {
            "origin": self.site.origin,
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        return True

    def clipboard_text(self):
        return self.script_promise("return navigator.clipboard.readText()")

    def forget_buttons(self):
        """The next moves come with no button down: a release the page never saw."""
        self.buttons = 0

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def preload(self, source):
        """Runs source in every document this page opens from now, before the page's own
        scripts; returns what unpreload takes."""
        return self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": source})["identifier"]

    def unpreload(self, handle):
        self.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": handle})

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def viewport_png(self):
        return base64.b64decode(self.cdp("Page.captureScreenshot", {"format": "png"})["data"])

    def resize(self, width, height):
        """The window's outer size in CSS pixels; returns once the page has its new size."""
        self.driver.set_window_size(width, height)
        self.wait_frames(3)

    # Mouse and pen through the DevTools protocol: fractions of a CSS pixel, every button,
    # chords, and the pointer type.
    kButtonNames = {0: "left", 1: "middle", 2: "right", 3: "back", 4: "forward"}
    kButtonBits = {0: 1, 1: 4, 2: 2, 3: 8, 4: 16}

    def mouse(self, steps, pointer_type="mouse"):
        x = y = 0
        for step in steps:
            kind = step[0]
            params = {"pointerType": pointer_type}
            if kind == "move":
                x, y = step[1], step[2]
                params.update(type="mouseMoved", x=x, y=y, buttons=self.buttons)
            else:
                button = step[1]
                if kind == "down":
                    self.buttons |= self.kButtonBits[button]
                else:
                    self.buttons &= ~self.kButtonBits[button]
                params.update(type="mousePressed" if kind == "down" else "mouseReleased",
                              x=x, y=y, button=self.kButtonNames[button],
                              buttons=self.buttons, clickCount=1)
            self.cdp("Input.dispatchMouseEvent", params)

    def touches(self, frames):
        """frames: a list of touch states, each a list of (id, x, y) for the fingers down
        then; a finger missing from the next state is lifted."""
        down = {}
        for fingers in frames:
            now = {finger: (x, y) for finger, x, y in fingers}
            points = [{"x": x, "y": y, "id": finger, "radiusX": 1, "radiusY": 1}
                      for finger, (x, y) in now.items()]
            # The protocol compares each event with the one before: a finger that is new
            # is pressed, one that is missing is lifted (touchEnd is for the last one).
            kind = "touchStart" if set(now) - set(down) else "touchMove"
            self.cdp("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
            down = now
        if down:
            self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def console_errors(self):
        return [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]


MODIFIER_VALUES = {"CONTROL": "\ue009", "SHIFT": "\ue008", "META": "\ue03d"}


# --- Firefox --------------------------------------------------------------------------------

class FirefoxPage(Page):
    """Firefox ESR through the WebDriver BiDi server it has built in. Headless, its window
    never has the system's focus."""
    engine = "firefox"
    touch_input = True
    focused_window = False

    def __init__(self, site, work_dir, window=(1500, 1400), scale=1, query="", device=None):
        super().__init__(site, work_dir, window, scale)
        import websocket
        browser = Program("EDITOR_FIREFOX", "firefox-esr", "firefox")
        if not browser:
            raise CannotRun("no firefox-esr on PATH (Debian's firefox-esr)")
        self.profile = tempfile.mkdtemp(prefix="firefox-profile-", dir=work_dir)
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            # Nothing to fetch and no first-run pages: this machine reaches no network.
            for name, value in [("browser.shell.checkDefaultBrowser", "false"),
                                ("datareporting.policy.dataSubmissionEnabled", "false"),
                                ("browser.startup.homepage_override.mstone", '"ignore"'),
                                ("app.update.disabledForTesting", "true"),
                                ("network.proxy.type", "0")]:
                prefs.write("user_pref(%r, %s);\n" % (name, value))
        self.log = open(os.path.join(work_dir, "firefox.log"), "w+")
        self.process = subprocess.Popen(
            [browser, "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", "about:blank"],
            stdout=self.log, stderr=subprocess.STDOUT)
        try:
            address = WaitFor("Firefox's BiDi server", self.listening)
            self.socket = websocket.create_connection(address + "/session",
                                                      suppress_origin=True, timeout=120)
            self.next_id = 0
            self.call("session.new", {"capabilities": {}})
            self.context = self.call("browsingContext.getTree", {})["contexts"][0]["context"]
            self.resize(*window)
        except Exception:
            self.stop()
            raise

    def listening(self):
        if self.process.poll() is not None:
            raise Failure("firefox ended at start; see %s" % self.log.name)
        self.log.seek(0)
        found = re.search(r"WebDriver BiDi listening on (ws://[0-9.:]+)", self.log.read())
        return found and found.group(1)

    def call(self, method, params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") != self.next_id:
                continue  # an event
            if message.get("type") == "error":
                raise Failure("BiDi %s: %s: %s" % (method, message.get("error"),
                                                    message.get("message")))
            return message["result"]

    def stop(self):
        self.process.kill()
        self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def close(self):
        try:
            self.call("session.end", {})
        except Exception:
            pass
        self.stop()

    def navigate(self, url):
        self.call("browsingContext.navigate",
                  {"context": self.context, "url": url, "wait": "complete"})

    def preload(self, source):
        return self.call("script.addPreloadScript",
                         {"functionDeclaration": "() => {" + source + "}"})["script"]

    def unpreload(self, handle):
        self.call("script.removePreloadScript", {"script": handle})

    def evaluate(self, body, args, promise):
        # The value comes back as JSON text: BiDi's own serialisation of values is richer
        # than the tests need.
        wrapped = ("async function() { const value = await (function() {" + body + "})"
                   ".apply(null, arguments); return JSON.stringify(value === undefined ? "
                   "null : value); }") if promise else (
                   "function() { const value = (function() {" + body + "}).apply(null, "
                   "arguments); return JSON.stringify(value === undefined ? null : value); }")
        result = self.call("script.callFunction", {
            "functionDeclaration": wrapped, "awaitPromise": True,
            "arguments": [{"type": "string", "value": json.dumps(a)} for a in args],
            "target": {"context": self.context}, "resultOwnership": "none"})
        if result.get("type") == "exception":
            raise Failure("script failed: %s" % result["exceptionDetails"].get("text"))
        return json.loads(result["result"]["value"])

    def script(self, body, *args):
        return self.evaluate("const a = Array.from(arguments).map(JSON.parse);"
                             "return (function() {" + body + "}).apply(null, a);", args, False)

    def script_promise(self, body, *args):
        return self.evaluate("const a = Array.from(arguments).map(JSON.parse);"
                             "return (function() {" + body + "}).apply(null, a);", args, True)

    def viewport_png(self):
        return base64.b64decode(self.call("browsingContext.captureScreenshot",
                                          {"context": self.context})["data"])

    def resize(self, width, height):
        """The viewport in CSS pixels, at this page's ratio."""
        self.call("browsingContext.setViewport", {
            "context": self.context, "viewport": {"width": width, "height": height},
            "devicePixelRatio": self.ratio})
        if self.process and getattr(self, "site", None) and self.script_ready():
            self.wait_frames(3)

    def set_device(self, width, height, ratio):
        """A screen of that size and ratio (Firefox has no touch emulation here)."""
        self.ratio = ratio
        self.resize(width, height)

    set_desktop = set_device

    def script_ready(self):
        try:
            return self.script("return document.readyState") == "complete"
        except Failure:
            return False

    def mouse(self, steps):
        actions = []
        for step in steps:
            if step[0] == "move":
                actions.append({"type": "pointerMove", "x": step[1], "y": step[2]})
            else:
                actions.append({"type": "pointerDown" if step[0] == "down" else "pointerUp",
                                "button": step[1]})
        self.call("input.performActions", {"context": self.context, "actions": [
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
             "actions": actions}]})

    def touches(self, frames):
        """As ChromiumPage.touches: one touch pointer per finger, moved and then pressed or
        lifted in each state, whole CSS pixels."""
        fingers = sorted({finger for fingers in frames for finger, _, _ in fingers})
        sources = {finger: [] for finger in fingers}
        down = set()
        for state in frames + [[]]:
            now = {finger: (x, y) for finger, x, y in state}
            for finger in fingers:
                if finger in now:
                    x, y = now[finger]
                    sources[finger].append({"type": "pointerMove", "x": int(x), "y": int(y)})
                else:
                    sources[finger].append({"type": "pause", "duration": 0})
                if finger in now and finger not in down:
                    sources[finger].append({"type": "pointerDown", "button": 0})
                elif finger in down and finger not in now:
                    sources[finger].append({"type": "pointerUp", "button": 0})
                else:
                    sources[finger].append({"type": "pause", "duration": 0})
            down = set(now)
        self.call("input.performActions", {"context": self.context, "actions": [
            {"type": "pointer", "id": "finger%d" % finger,
             "parameters": {"pointerType": "touch"}, "actions": actions}
            for finger, actions in sources.items()]})
        self.call("input.releaseActions", {"context": self.context})

    def type(self, text):
        actions = []
        for value in [KEYS[text][1]] if text in KEYS else list(text):
            actions += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        self.call("input.performActions", {"context": self.context, "actions": [
            {"type": "key", "id": "keyboard", "actions": actions}]})

    def chord(self, modifiers, key):
        values = [MODIFIER_VALUES[modifier] for modifier in modifiers]
        actions = [{"type": "keyDown", "value": value} for value in values + [key]]
        actions += [{"type": "keyUp", "value": value} for value in reversed(values + [key])]
        self.call("input.performActions", {"context": self.context, "actions": [
            {"type": "key", "id": "keyboard", "actions": actions}]})
        self.call("input.releaseActions", {"context": self.context})


# --- WebKit ---------------------------------------------------------------------------------

class WebKitPage(SeleniumPage):
    """WebKitGTK's MiniBrowser under WebKitWebDriver, in a private Xvfb display. Its ratio
    is GDK_SCALE, a whole number, set once at start."""
    engine = "webkit"
    settable_ratio = False

    def __init__(self, site, work_dir, window=(1500, 1400), scale=1, query="", device=None):
        super().__init__(site, work_dir, window, scale)
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options
        driver_path = Program("EDITOR_WEBKITWEBDRIVER", "WebKitWebDriver")
        browser = Program("EDITOR_MINIBROWSER", MINIBROWSER)
        if not driver_path or not browser or not shutil.which("Xvfb"):
            raise CannotRun("no WebKitWebDriver, MiniBrowser or Xvfb (Debian's "
                            "webkit2gtk-driver, xvfb)")
        if scale != int(scale):
            raise CannotRun("WebKitGTK takes only whole device pixel ratios (GDK_SCALE)")
        self.xvfb = StartXvfb(work_dir)
        self.saved_environment = {name: os.environ.get(name)
                                  for name in ("DISPLAY", "GDK_SCALE", "WAYLAND_DISPLAY")}
        os.environ["DISPLAY"] = self.xvfb.display
        os.environ["GDK_SCALE"] = str(int(scale))
        os.environ.pop("WAYLAND_DISPLAY", None)
        try:
            options = Options()
            options.binary_location = browser
            options.add_argument("--automation")
            self.driver = webdriver.WebKitGTK(executable_path=driver_path, options=options,
                                              service_log_path=self.log_path())
            self.resize(*window)
        except Exception:
            self.xvfb.stop()
            raise

    def close(self):
        try:
            self.driver.quit()
        finally:
            self.xvfb.stop()
            for name, value in self.saved_environment.items():
                if value is None:
                    os.environ.pop(name, None)
                else:
                    os.environ[name] = value

    def viewport_png(self):
        return self.driver.get_screenshot_as_png()

    def log_path(self):
        """What the driver and MiniBrowser, which it starts, write."""
        return os.path.join(self.work_dir, "webkit.log")

    def crash_report(self):
        # WebKitGTK's Skia, at times, fails to compile its own built-in shader module, as
        # "value in layout is too large: 15" (about one load in a hundred here), and the web
        # process aborts.
        try:
            with open(self.log_path(), errors="replace") as log:
                lines = log.read().splitlines()
        except OSError:
            return ""
        if not any("WebProcess CRASHED" in line for line in lines):
            return ""
        return " / ".join(line.strip() for line in lines if line.strip())[-600:]

    def resize(self, width, height):
        self.driver.set_window_size(width, height)
        try:
            self.wait_frames(3)
        except Exception:
            pass  # no page yet

    def set_device(self, width, height, ratio):
        """A window of that size; the ratio is the one the browser started with."""
        if ratio != self.ratio:
            raise CannotRun("WebKitGTK takes its ratio once, at start (GDK_SCALE)")
        self.resize(width, height)

    set_desktop = set_device

    def mouse(self, steps):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        actions = ActionBuilder(self.driver)
        for step in steps:
            if step[0] == "move":
                actions.pointer_action.move_to_location(int(step[1]), int(step[2]))
            elif step[0] == "down":
                actions.pointer_action.pointer_down(step[1])
            else:
                actions.pointer_action.pointer_up(step[1])
        actions.perform()


class StartXvfb:
    """An X server on a display number it picks itself (-displayfd)."""

    def __init__(self, work_dir):
        read, write = os.pipe()
        self.log = open(os.path.join(work_dir, "xvfb.log"), "w")
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "2600x2000x24", "-nolisten",
             "tcp"], pass_fds=(write,), stdout=self.log, stderr=subprocess.STDOUT)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise Failure("Xvfb did not start; see %s" % self.log.name)
        self.display = ":" + number

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.log.close()


ENGINES = {"chromium": ChromiumPage, "firefox": FirefoxPage, "webkit": WebKitPage}


def ListCases(cases):
    """Prints "ENGINE CASE" for each case of a table {name: (run, options, engines)} and
    each engine it runs in, as tests/web/CMakeLists.txt registers them."""
    for case, entry in cases.items():
        for engine in entry[2]:
            print(engine, case)


def RunCase(site_dir, work_dir, engine, case, engines, page_options, run):
    """One case of a test table in one engine, as each test CMake declares runs it:
    run(page, case_dir) on the page opened with page_options; returns the exit code."""
    if engine not in engines:
        print("SKIPPED: %s is not run in %s" % (case, engine))
        return SKIP_EXIT_CODE
    case_dir = os.path.join(work_dir, engine, case)
    started = time.monotonic()
    try:
        # A crash of the engine's own process is the engine's fault, not the page's: the
        # case runs once more in a fresh browser and folder, and a second crash fails it.
        for attempt_dir in (case_dir, os.path.join(case_dir, "again")):
            os.makedirs(attempt_dir, exist_ok=True)
            try:
                with OpenPage(site_dir, attempt_dir, engine, **page_options) as page:
                    run(page, attempt_dir)
                break
            except EngineCrashed as crash:
                if attempt_dir != case_dir:
                    raise Failure("%s crashed again: %s" % (engine, crash)) from crash
                print("note: %s crashed (%s); the case runs again" % (engine, crash))
    except CannotRun as reason:
        print("SKIPPED: %s cannot run here: %s" % (engine, reason))
        return SKIP_EXIT_CODE
    except Failure as failure:
        print("FAIL: %s %s: %s" % (engine, case, failure))
        print("captures and logs kept in %s" % case_dir)
        return 1
    print("ok %s %s in %.1f s" % (engine, case, time.monotonic() - started))
    return 0


class SceneTool:
    """The native core of one lane width, rendering what the page must show."""

    def __init__(self, path):
        self.path = path
        self.cache = {}

    def frame(self, points=(), passes=2):
        key = (tuple(points), passes)
        if key not in self.cache:
            args = []
            for index, x, y in points:
                args += ["--point", "%d=%d,%d" % (index, x, y)]
            raw = self.run(args + ["--passes", str(passes)])
            self.cache[key] = Image.frombytes("RGB", (FRAME_WIDTH, FRAME_HEIGHT), raw)
        return self.cache[key]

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

"""The page's offline copy and its installation, in Chromium and Firefox: a reload with the
network cut or the server stopped runs the kept copy, frames exact at both lane widths; a
new build on the server runs whole at the first reload, never beside a file of the old
one, and the old build's cache goes; Chromium finds the page installable.

    offline_test.py SITE_DIR TOOL_8 TOOL_4 OFFLINE_FILES WORK_DIR ENGINE CASE

OFFLINE_FILES is the build's script that names a site's files by their content
(wasm/offline_files.py); CASE is one of the names in CASES below. Each case serves a copy
of SITE_DIR that it may change. Chromium's network is cut through the DevTools protocol, in
the page and in every service worker. Firefox's BiDi driver sees neither the worker nor its
requests (its network emulation and interception reach the page's own requests only, which
the worker answers), so there the network is cut by stopping the server.
"""

import gc
import io
import json
import os
import shutil
import socket
import subprocess
import sys
import threading
import time
import urllib.request
import xml.etree.ElementTree as ElementTree

# What the tests and the benchmarks share: the page in a browser (support/web/browser.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "support", "web"))

from PIL import Image  # noqa: E402

from browser import WAIT_SECONDS, Failure, ListCases, RunCase, SceneTool, WaitFor  # noqa: E402
from browser_test import INITIAL_POINTS, LANE_ROUNDING  # noqa: E402
from curve_page_test import Fragment  # noqa: E402

# A scene that the two lane widths draw differently, as the address gives it.
LANE_SCENE = LANE_ROUNDING
LANE_POINTS = [next(((x, y) for i, x, y in LANE_ROUNDING if i == index), point)
               for index, point in enumerate(INITIAL_POINTS)]


class ChromiumNetwork:
    """Chromium's network as the DevTools protocol emulates it, for the page and for every
    service worker, which has a DevTools target of its own: each worker that starts waits
    until it has the emulation."""

    def __init__(self, page):
        import websocket
        self.page = page
        address = page.driver.capabilities["goog:chromeOptions"]["debuggerAddress"]
        with urllib.request.urlopen("http://%s/json/version" % address) as reply:
            endpoint = json.load(reply)["webSocketDebuggerUrl"]
        self.socket = websocket.create_connection(endpoint, suppress_origin=True)
        self.lock = threading.Lock()
        self.next_id = 0
        self.replies = {}
        self.workers = set()
        self.offline = False
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()
        self.call("Target.setAutoAttach", {"autoAttach": True, "waitForDebuggerOnStart": True,
                                           "flatten": True,
                                           "filter": [{"type": "service_worker"}]})

    def send(self, method, params, session=None):
        with self.lock:
            self.next_id += 1
            message = {"id": self.next_id, "method": method, "params": params}
            if session:
                message["sessionId"] = session
            self.socket.send(json.dumps(message))
            return self.next_id

    def call(self, method, params, session=None):
        sent = self.send(method, params, session)
        reply = WaitFor("DevTools to answer %s" % method, lambda: self.replies.pop(sent, None))
        if "error" in reply:
            raise Failure("DevTools %s: %s" % (method, reply["error"]))
        return reply.get("result")

    def read(self):
        while True:
            try:
                message = json.loads(self.socket.recv())
            except Exception:
                return  # closed
            if "id" in message:
                self.replies[message["id"]] = message
            elif message.get("method") == "Target.attachedToTarget":
                # Answered here, on the reading thread, so its sends wait for no reply.
                session = message["params"]["sessionId"]
                self.workers.add(session)
                self.emulate(session)
                self.send("Runtime.runIfWaitingForDebugger", {}, session)
            elif message.get("method") == "Target.detachedFromTarget":
                self.workers.discard(message["params"]["sessionId"])

    def conditions(self):
        return {"offline": self.offline, "latency": 0, "downloadThroughput": -1,
                "uploadThroughput": -1}

    def emulate(self, session):
        self.send("Network.enable", {}, session)
        self.send("Network.emulateNetworkConditions", self.conditions(), session)

    def cut(self, offline=True):
        self.offline = offline
        self.page.cdp("Network.enable")
        self.page.cdp("Network.emulateNetworkConditions", self.conditions())
        for session in list(self.workers):
            self.call("Network.emulateNetworkConditions", self.conditions(), session)

    def close(self):
        self.socket.close()


def StopServer(site):
    """The server stopped as a process that ends stops: no new connection, and none of those
    it holds, such as the ones a browser opens ahead of its next requests, answers again."""
    site.close()
    port = site.server.server_address[1]
    for held in [item for item in gc.get_objects() if isinstance(item, socket.socket)]:
        try:
            if held.fileno() >= 0 and held.getsockname()[1] == port:
                held.shutdown(socket.SHUT_RDWR)
                held.close()
        except OSError:
            pass  # closed meanwhile


# --- what the page runs ---------------------------------------------------------------------

def Kept(page):
    """Waits for the worker to be active, which it is once it keeps a whole build."""
    return page.script_promise(
        "return navigator.serviceWorker.ready.then(r => new Promise(done => {"
        " const w = r.active; if (w.state === 'activated') done(w.state);"
        " else w.addEventListener('statechange', () => w.state === 'activated' && done(1));"
        "}))")


def InstalledBuild(page, label, build):
    """Waits for the browser to install the worker of build, found at a load: the newest
    worker of the registration, installed, says it is that build's. Chromium puts off its
    check for a new worker until the one it has has been idle a while (on a busy machine
    for longer than the other waits allow), so each question waits for the next change of
    the registration, or a few seconds, before the next."""
    WaitFor("the worker of %s" % label, lambda: page.script_promise(
        "return navigator.serviceWorker.getRegistration().then(r => {"
        " const newest = r.waiting || r.active;"
        " const answered = new Promise(done => { navigator.serviceWorker.addEventListener("
        "  'message', e => e.source === newest && done(e.data.worker)); });"
        " newest.postMessage({type: 'where-from'});"
        " return answered.then(worker => worker === arguments[0] || new Promise(done => {"
        "  r.addEventListener('updatefound', done, {once: true}); setTimeout(done, 5000);"
        " }).then(() => false)); })", build), seconds=4 * WAIT_SECONDS)


def Reopen(page, suffix=""):
    """A fresh load of the page, as a reload makes one."""
    page.navigate("about:blank")
    page.open(suffix)


def Source(page):
    """Where this load came from, as the page says once the worker has answered."""
    return page.wait_for("the page to know where its load came from", lambda: page.script(
        "return document.getElementById('offline-note').dataset.source"))


def Note(page):
    return page.script("const n = document.getElementById('offline-note');"
                       "return n.hidden ? '' : n.textContent")


def ShowsFrame(page, label, expected):
    page.wait_for_frame(label, expected, read=page.canvas_rgb)


def Runs(page, lanes, module):
    page.wait_for("%s with %d lanes" % (module, lanes),
                  lambda: "Running %s, %d lanes" % (module, lanes) in page.status())


def CheckLoad(page, label, source, words=None):
    found = Source(page)
    if found != source:
        raise Failure("%s: the load came from %r, not %r (status: %s)"
                      % (label, found, source, page.status()))
    note = Note(page)
    if words is None and note:
        raise Failure("%s: a note where the page runs the server's build: %s" % (label, note))
    if words is not None and words not in note:
        raise Failure("%s: the status line's note does not say %r: %r" % (label, words, note))


def BuildCaches(page):
    return sorted(name for name in page.script_promise("return caches.keys()")
                  if name.startswith("editor-build-"))


# --- builds ---------------------------------------------------------------------------------

def Listed(folder):
    with open(os.path.join(folder, "build.json")) as file:
        return json.load(file)


def MakeBuild(site_dir, folder, offline_files, mark, swap_modules):
    """A copy of the site in which every script and the page carry mark, and the two
    modules may trade places; named by content as the build names it."""
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(site_dir, folder)
    names = sorted(Listed(site_dir)["files"])
    for name in names:
        path = os.path.join(folder, name)
        if name.endswith(".js"):
            with open(path, "a") as file:
                file.write("\n;(globalThis.buildMarks ??= []).push(%s);\n"
                           % json.dumps("%s %s" % (name, mark)))
        elif name == "index.html":
            with open(path) as file:
                text = file.read()
            with open(path, "w") as file:
                file.write(text.replace("<head>", '<head>\n<meta name="build-mark" content="%s">'
                                        % mark, 1))
    if swap_modules:
        os.rename(os.path.join(folder, "editor-8.wasm"), os.path.join(folder, "swap"))
        os.rename(os.path.join(folder, "editor-4.wasm"), os.path.join(folder, "editor-8.wasm"))
        os.rename(os.path.join(folder, "swap"), os.path.join(folder, "editor-4.wasm"))
    subprocess.run([sys.executable, offline_files, folder,
                    os.path.join(folder, "service_worker.js")] + names, check=True)
    return Listed(folder)["build"]


def BackDate(folder):
    """The files dated a day back: the server's Last-Modified then keeps the first visit's
    files fresh in the browser's own cache for the whole case, however old the build is, so
    that a request that passes the worker by runs a file of that first build, which the
    checks of every later one see."""
    day_ago = time.time() - 24 * 3600
    for name in os.listdir(folder):
        os.utime(os.path.join(folder, name), (day_ago, day_ago))


def Serve(build_folder, served, names=None):
    """Copies the build's files, or those of names, over the served ones."""
    for name in names or os.listdir(build_folder):
        shutil.copy(os.path.join(build_folder, name), os.path.join(served, name))


def Marks(page):
    return page.script(
        "const meta = document.querySelector('meta[name=build-mark]');"
        "return [meta ? 'index.html ' + meta.content : 'index.html none']"
        ".concat(globalThis.buildMarks || []).sort()")


def CheckRunsBuild(page, label, folder, mark, swapped, tools):
    """The page runs every file of the build in folder: the page and each script carry its
    mark, each module draws the lanes it has there, and its cache holds its files."""
    scripts = sorted(name for name in Listed(folder)["files"] if name.endswith(".js"))
    expected = sorted(["index.html " + mark] + ["%s %s" % (name, mark) for name in scripts])
    seen = [None]

    def AllRan():
        seen[0] = Marks(page)
        return len(seen[0]) >= len(expected) and seen[0]
    try:
        marks = page.wait_for("%s: every script to have run" % label, AllRan)
    except Failure as failure:
        raise Failure("%s; the page ran %s (status: %s)" % (failure, seen[0], page.status()))
    if marks != expected:
        raise Failure("%s: the page ran %s, not %s" % (label, marks, expected))
    lanes = {8: 4, 4: 8} if swapped else {8: 8, 4: 4}
    Runs(page, lanes[8], "editor-8.wasm")
    ShowsFrame(page, "%s: editor-8.wasm" % label, tools[lanes[8]].frame(LANE_SCENE))
    page.click_element("lanes")
    Runs(page, lanes[4], "editor-4.wasm")
    ShowsFrame(page, "%s: editor-4.wasm" % label, tools[lanes[4]].frame(LANE_SCENE))
    listed = Listed(folder)
    kept = page.script_promise(
        "return caches.open('editor-build-' + arguments[0]).then(cache => Promise.all("
        " arguments[1].map(name => cache.match(name).then(r => r ? r.arrayBuffer() : null)"
        " .then(b => b && crypto.subtle.digest('SHA-256', b)).then(d => d &&"
        " Array.from(new Uint8Array(d), x => x.toString(16).padStart(2, '0')).join('')))))",
        listed["build"], sorted(listed["files"]))
    if kept != [listed["files"][name] for name in sorted(listed["files"])]:
        raise Failure("%s: the cache of build %s does not hold its files" % (label, mark))


# --- the cases ------------------------------------------------------------------------------

def offline(page, tools, work_dir, offline_files):
    """First visit online; then reloads with the network cut (Chromium) and with the server
    stopped: the kept copy runs, both modules exact, and says so."""
    ShowsFrame(page, "the first visit", tools[8].frame())
    CheckLoad(page, "the first visit", "network")
    Kept(page)
    Reopen(page, Fragment(LANE_POINTS))
    CheckLoad(page, "a reload online", "server")
    ShowsFrame(page, "a reload online, 8 lanes", tools[8].frame(LANE_SCENE))
    if tools[8].frame(LANE_SCENE).tobytes() == tools[4].frame(LANE_SCENE).tobytes():
        raise Failure("the scene does not tell the lane widths apart")
    network = ChromiumNetwork(page) if page.engine == "chromium" else None
    try:
        ReloadsOffline(page, tools, network)
    finally:
        if network:
            network.close()


def ReloadsOffline(page, tools, network):
    ways = [("the server stopped", lambda: StopServer(page.site))]
    if network:
        ways.insert(0, ("the network cut", network.cut))
    for way, cut in ways:
        asked = len(page.site.server.requests)
        cut()
        Reopen(page, "?lanes=4" + Fragment(LANE_POINTS))
        CheckLoad(page, way, "offline", "Offline")
        Runs(page, 4, "editor-4.wasm")
        ShowsFrame(page, "%s, 4 lanes" % way, tools[4].frame(LANE_SCENE))
        page.click_element("lanes")
        Runs(page, 8, "editor-8.wasm")
        ShowsFrame(page, "%s, switched to 8 lanes" % way, tools[8].frame(LANE_SCENE))
        Reopen(page, Fragment(LANE_POINTS))
        ShowsFrame(page, "%s, reloaded at 8 lanes" % way, tools[8].frame(LANE_SCENE))
        reached = page.site.server.requests[asked:]
        if reached:
            raise Failure("with %s the server was still asked for %s" % (way, reached))
        if network:
            network.cut(False)


def update(page, tools, work_dir, offline_files):
    """Builds A, B (the modules swapped) and C served in turn: each runs whole at the first
    reload after it replaced the files, the worker becomes that build's, and the caches
    of the builds before it are gone."""
    served = page.site.folder
    builds = {}
    for mark, swapped in [("A", False), ("B", True), ("C", False)]:
        folder = os.path.join(work_dir, "build-" + mark)
        builds[mark] = (MakeBuild(served, folder, offline_files, mark, swapped), folder,
                        swapped)
    Kept(page)
    Serve(builds["A"][1], served)
    for mark in "ABC":
        build, folder, swapped = builds[mark]
        if mark != "A":
            Serve(folder, served)
        Reopen(page, Fragment(LANE_POINTS))
        CheckLoad(page, "build %s" % mark, "server")
        CheckRunsBuild(page, "build %s" % mark, folder, mark, swapped, tools)
        InstalledBuild(page, "build " + mark, build)
    page.wait_for("only build C's cache", lambda: BuildCaches(page) ==
                  ["editor-build-" + builds["C"][0]])


def ServeA(page, work_dir, offline_files):
    """Builds A and B (the modules swapped) made of the site, and A served once the first
    visit's build is kept; returns their folders."""
    a, b = (os.path.join(work_dir, "build-" + mark) for mark in "AB")
    MakeBuild(page.site.folder, a, offline_files, "A", False)
    MakeBuild(page.site.folder, b, offline_files, "B", True)
    Kept(page)
    Serve(a, page.site.folder)
    return a, b


def mixed_server(page, tools, work_dir, offline_files):
    """A server caught halfway through copying build B over A: the page runs A whole and
    says why; once the copy is done, B whole."""
    served = page.site.folder
    a, b = ServeA(page, work_dir, offline_files)
    Reopen(page)
    Serve(b, served, ["build.json", "main.js", "editor-8.wasm"])
    Reopen(page, Fragment(LANE_POINTS))
    CheckLoad(page, "half of build B", "mixed", "not all of one build")
    CheckRunsBuild(page, "half of build B", a, "A", False, tools)
    Serve(b, served)
    Reopen(page, Fragment(LANE_POINTS))
    CheckLoad(page, "all of build B", "server")
    CheckRunsBuild(page, "all of build B", b, "B", True, tools)


def left_open(page, tools, work_dir, offline_files):
    """A page left open on build A keeps A's files once another page of the same site,
    loaded after the server took build B (the modules swapped), runs B: its switch still
    loads A's other module."""
    served = page.site.folder
    a, b = ServeA(page, work_dir, offline_files)
    Reopen(page, Fragment(LANE_POINTS))
    CheckLoad(page, "build A", "server")
    Serve(b, served)
    page.script("const frame = document.createElement('iframe');"
                "frame.id = 'other'; frame.src = 'index.html'; document.body.append(frame);")
    other = page.wait_for("the other page to run", lambda: page.script(
        "const other = document.getElementById('other').contentWindow;"
        "return other.document.body && other.document.body.dataset.state === 'running'"
        " && (other.buildMarks || []).slice().sort()"))
    if not other or any(not mark.endswith(" B") for mark in other):
        raise Failure("the page loaded after build B came does not run B: %s" % other)
    page.click_element("lanes")
    Runs(page, 4, "editor-4.wasm")
    ShowsFrame(page, "the page left open on build A, switched", tools[4].frame(LANE_SCENE))


def installable(page, tools, work_dir, offline_files):
    """Chromium finds the page installable; its manifest names it, starts it standalone in
    the page's colours, and its icons are pictures of the sizes it says."""
    errors = page.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
    if errors:
        raise Failure("Chromium finds the page not installable: %s" % errors)
    manifest = page.cdp("Page.getAppManifest")
    if manifest.get("errors"):
        raise Failure("the manifest has errors: %s" % manifest["errors"])
    fields = json.loads(manifest["data"])
    background = page.script("return getComputedStyle(document.body).backgroundColor")
    red, green, blue = (int(part) for part in background[4:-1].split(","))
    page_colour = "#%02x%02x%02x" % (red, green, blue)
    for key, value in [("display", "standalone"), ("start_url", "./"),
                       ("background_color", page_colour), ("theme_color", page_colour)]:
        if fields.get(key) != value:
            raise Failure("the manifest's %s is %r, not %r" % (key, fields.get(key), value))
    if not fields.get("name") or not fields.get("short_name"):
        raise Failure("the manifest lacks a name or a short name: %s" % fields)
    sizes = set()
    for icon in fields["icons"]:
        with urllib.request.urlopen(page.site.origin + "/" + icon["src"]) as reply:
            data = reply.read()
        if icon["type"] == "image/png":
            picture = Image.open(io.BytesIO(data))
            if "%dx%d" % picture.size != icon["sizes"]:
                raise Failure("%s is %dx%d, not %s" % ((icon["src"],) + picture.size +
                                                        (icon["sizes"],)))
            sizes.add(picture.size[0])
        elif ElementTree.fromstring(data).tag != "{http://www.w3.org/2000/svg}svg":
            raise Failure("%s is no SVG picture" % icon["src"])
    if not {192, 512} <= sizes:
        raise Failure("the manifest has PNG icons of %s px, not 192 and 512" % sorted(sizes))


# --- the table -------------------------------------------------------------------------------

CASES = {
    # name: (run, page options, engines)
    "offline": (offline, {}, ("chromium", "firefox")),
    "update": (update, {}, ("chromium", "firefox")),
    "mixed-server": (mixed_server, {}, ("chromium", "firefox")),
    "left-open": (left_open, {}, ("chromium", "firefox")),
    "installable": (installable, {}, ("chromium",)),
}


def main():
    if sys.argv[1:] == ["--list"]:
        ListCases(CASES)
        return 0
    site_dir, tool_8, tool_4, offline_files, work_dir, engine, case = sys.argv[1:8]
    run, page_options, engines = CASES[case]
    tools = {8: SceneTool(tool_8), 4: SceneTool(tool_4)}
    # Each case serves a copy of its own, to change or stop as it likes.
    served = os.path.join(work_dir, engine, case, "served")
    shutil.rmtree(served, ignore_errors=True)
    shutil.copytree(site_dir, served)
    BackDate(served)
    return RunCase(served, work_dir, engine, case, engines, page_options,
                   lambda page, case_dir: run(page, tools, case_dir, offline_files))


if __name__ == "__main__":
    sys.exit(main())

"""The page left alone in headless Chromium or Firefox against a still page that shows a
frame of the same size once and runs nothing more, in the same browser, in turn.

The cost is the browser's CPU time a second, summed over every thread of all its processes
(their schedstat), over a few seconds in which nothing talks to the browser, each page
first given a second to settle. The page counts from the moment it says it rests, the still
page from its one copy. Other work on the machine only adds, so the least of several
alternated runs of each counts. Goal: the page at most 1.1 x the still page, or at most
5 ms a second above it (two still pages differ by about that much here); the run fails
where neither holds.

    page_idle.py SITE_DIR WORK_DIR ENGINE
"""

import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "support", "web"))
from browser import CannotRun, Failure, OpenPage, SKIP_EXIT_CODE  # noqa: E402

RUNS = 5
SETTLE_SECONDS = 1.0
MEASURE_SECONDS = 3.0
RATIO_GOAL = 1.1
SLACK_MS = 5.0

# A frame of the page's size put on a canvas once, black and opaque like the page's
# background, and nothing more.
STILL_PAGE = """<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>A still frame</title></head>
<body><canvas id="frame" width="1280" height="1024"></canvas>
<script>
const canvas = document.getElementById('frame');
const pixels = new ImageData(canvas.width, canvas.height);
for (let at = 3; at < pixels.data.length; at += 4) pixels.data[at] = 255;
canvas.getContext('2d', { alpha: false }).putImageData(pixels, 0, 0);
document.body.dataset.shown = 'true';
</script></body></html>
"""


def Children():
    """Each process's children, from /proc."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(name))
    return children


def BrowserProcesses(page):
    """The browser's processes: those below the driver that Selenium started, or the
    browser process itself and all below it."""
    if page.engine == "chromium":
        roots, own = [page.driver.service.process.pid], False
    else:
        roots, own = [page.process.pid], True
    children = Children()
    found = list(roots) if own else []
    stack = list(roots)
    while stack:
        for child in children.get(stack.pop(), []):
            found.append(child)
            stack.append(child)
    return found


def CpuByThread(pids):
    """The time on a CPU of every thread of these processes so far, by thread."""
    times = {}
    for pid in pids:
        try:
            tasks = os.listdir("/proc/%d/task" % pid)
        except OSError:
            continue
        for task in tasks:
            try:
                with open("/proc/%d/task/%s/schedstat" % (pid, task)) as schedstat:
                    times[(pid, task)] = int(schedstat.read().split()[0])
            except (OSError, IndexError, ValueError):
                continue
    return times


def CpuSince(before, pids):
    """The CPU time of these processes' threads since before: a thread that began since
    counts whole, one that ended since is not seen."""
    return sum(now - before.get(thread, 0) for thread, now in CpuByThread(pids).items())


def CostWhenReady(page, what, ready):
    """The browser's CPU in ms a second once ready() holds and the page has settled."""
    page.wait_for(what, ready)
    time.sleep(SETTLE_SECONDS)
    before, started = CpuByThread(BrowserProcesses(page)), time.monotonic()
    time.sleep(MEASURE_SECONDS)
    # Processes that started meanwhile count too.
    used = CpuSince(before, BrowserProcesses(page))
    return used / 1e6 / (time.monotonic() - started)


def main():
    site_dir, work_dir, engine = sys.argv[1], sys.argv[2], sys.argv[3]
    # The site as it is, with the still page beside it.
    served = os.path.join(work_dir, "site")
    shutil.rmtree(served, ignore_errors=True)
    shutil.copytree(site_dir, served)
    with open(os.path.join(served, "still.html"), "w") as still:
        still.write(STILL_PAGE)
    costs = {"still": [], "page": []}
    try:
        with OpenPage(served, work_dir, engine) as page:
            for run in range(RUNS):
                page.navigate(page.site.origin + "/still.html")
                costs["still"].append(CostWhenReady(
                    page, "the still frame", lambda: page.script(
                        "return document.body.dataset.shown === 'true'")))
                page.navigate(page.site.origin + "/index.html")
                costs["page"].append(CostWhenReady(
                    page, "the page to rest", lambda: page.script(
                        "return document.body.dataset.resting === 'true'")))
    except CannotRun as reason:
        print("SKIPPED: %s cannot run here: %s" % (engine, reason))
        return SKIP_EXIT_CODE
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    still, idle = min(costs["still"]), min(costs["page"])
    met = idle <= RATIO_GOAL * still or idle - still <= SLACK_MS
    print("page at rest, %s: %.1f ms of CPU a second against a still frame's %.1f, "
          "%.2f x, %+.1f ms a second (least of %d runs each, in turn; all: page %s, still %s); "
          "goal at most %.1f x or %g ms a second above"
          % (engine, idle, still, idle / still if still else float("inf"), idle - still, RUNS,
             " ".join("%.1f" % c for c in costs["page"]),
             " ".join("%.1f" % c for c in costs["still"]), RATIO_GOAL, SLACK_MS))
    if not met:
        print("FAIL: the page at rest costs %.1f ms a second, above the goal" % idle)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

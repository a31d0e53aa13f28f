#!/usr/bin/env python3
"""The page's server has a browser revalidate every file by its content: each answer says
`Cache-Control: no-cache` with an ETag and no time stamp, a matching If-None-Match gets 304
without a body, and a file replaced by one of the same size and the same time stamp is
served anew.

    serve_site_test.py REPOSITORY
"""
import http.client
import os
import subprocess
import sys
import tempfile

failures = []


def check(what, condition, detail=""):
    if not condition:
        failures.append("%s %s" % (what, detail))


def fetch(port, path, tag=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    connection.request("GET", path, headers={"If-None-Match": tag} if tag else {})
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response.status, response.headers, body


def check_revalidated(what, status, headers):
    check(what + ": status", status == 200, status)
    check(what + ": Cache-Control", headers.get("Cache-Control") == "no-cache",
          headers.get("Cache-Control"))
    check(what + ": an ETag", headers.get("ETag", "").startswith('"'), headers.get("ETag"))
    # With a time stamp, a browser may keep a file for a share of its age on a guess.
    check(what + ": no Last-Modified", "Last-Modified" not in headers)


def main():
    repo = sys.argv[1]
    with tempfile.TemporaryDirectory() as site:
        module = os.path.join(site, "editor-8.wasm")
        with open(module, "wb") as file:
            file.write(b"\0asm first build")
        with open(os.path.join(site, "index.html"), "w") as file:
            file.write("<!doctype html><title>page</title>\n")
        server = subprocess.Popen(
            [sys.executable, os.path.join(repo, "scripts", "serve-site.py"), site, "0",
             "Open {url} now"], stdout=subprocess.PIPE, text=True)
        try:
            ready = server.stdout.readline().split()
            if len(ready) != 3 or ready[0] != "Open":
                sys.exit("FAIL: the server said %r once it listened" % ready)
            port = int(ready[1].rstrip("/").rsplit(":", 1)[1])
            run(port, module)
        finally:
            server.terminate()
            server.wait()
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("every file revalidated by its content")


def run(port, module):
    status, headers, body = fetch(port, "/editor-8.wasm")
    check_revalidated("a file", status, headers)
    check("a file: its bytes", body == b"\0asm first build")
    tag = headers.get("ETag")

    status, headers, body = fetch(port, "/editor-8.wasm", tag)
    check("the same file again: 304", status == 304, status)
    check("the same file again: no body", body == b"")
    check("the same file again: its ETag", headers.get("ETag") == tag)
    check("the same file again: Cache-Control", headers.get("Cache-Control") == "no-cache")
    for listed in ('"other", ' + tag, "W/" + tag, "*"):
        status, _, _ = fetch(port, "/editor-8.wasm", listed)
        check("If-None-Match: %s: 304" % listed, status == 304, status)

    # The next build's file: the same size and the same time stamp, other bytes.
    stamp = os.stat(module)
    with open(module, "wb") as file:
        file.write(b"\0asm later build")
    os.utime(module, ns=(stamp.st_atime_ns, stamp.st_mtime_ns))
    status, headers, body = fetch(port, "/editor-8.wasm", tag)
    check_revalidated("the replaced file", status, headers)
    check("the replaced file: its new bytes", body == b"\0asm later build", body)
    check("the replaced file: a new ETag", headers.get("ETag") != tag)

    for path in ("/", "/index.html", "/?lanes=4"):
        status, headers, body = fetch(port, path)
        check_revalidated("the page at " + path, status, headers)
        check("the page at %s: its text" % path, b"<title>page</title>" in body)
    status, _, _ = fetch(port, "/missing.js")
    check("a missing file: 404", status == 404, status)


if __name__ == "__main__":
    main()

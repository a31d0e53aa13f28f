#!/usr/bin/env python3
"""Serves one folder on 127.0.0.1 until Ctrl+C, for scripts/serve-web.

    serve-site.py FOLDER PORT [READY]

READY is printed once the server listens, with {url} replaced by its address (port 0 takes
any free port). A port that cannot be had is answered with one line and exit code 1.

Every answer carries `Cache-Control: no-cache` and an ETag made of the file's bytes, so a
browser asks again each time and gets the body only when the file changed: a new module
never meets an old page from the browser's cache, and a file replaced within the same
second (which a time stamp to the second cannot tell) is served anew.
"""
import errno
import hashlib
import http.server
import io
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            index = os.path.join(path, "index.html")
            if not self.path.split("?", 1)[0].endswith("/") or not os.path.isfile(index):
                return super().send_head()  # the redirect to FOLDER/, or the listing
            path = index
        if path.endswith("/"):
            self.send_error(404, "File not found")
            return None
        try:
            with open(path, "rb") as file:
                body = file.read()
        except OSError:
            self.send_error(404, "File not found")
            return None
        tag = '"%s"' % hashlib.sha256(body).hexdigest()
        if self.matches(tag):
            self.send_response(304)
            self.send_validators(tag)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(len(body)))
        self.send_validators(tag)
        self.end_headers()
        return io.BytesIO(body)

    def matches(self, tag):
        """Whether If-None-Match names this content (weakly, as that header compares)."""
        listed = [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        return "*" in listed or tag in listed or "W/" + tag in listed

    def send_validators(self, tag):
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", "no-cache")


def refusal(port, error):
    if error.errno == errno.EADDRINUSE:
        return ("Port %d is in use on 127.0.0.1: stop what serves there, or choose another "
                "port with EDITOR_WEB_PORT." % port)
    if error.errno == errno.EACCES:
        return ("Port %d is refused to this user (%s): choose another port with "
                "EDITOR_WEB_PORT, such as 8000." % (port, error.strerror))
    return ("Cannot serve on 127.0.0.1:%d (%s): choose another port with EDITOR_WEB_PORT."
            % (port, error.strerror))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: serve-site.py FOLDER PORT [READY]")
    folder, port = sys.argv[1], int(sys.argv[2])
    ready = sys.argv[3] if len(sys.argv) == 4 else "Serving at {url}"

    class FolderHandler(Handler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), FolderHandler)
    except OSError as error:
        print(refusal(port, error), file=sys.stderr)
        sys.exit(1)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    print(ready.replace("{url}", url), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()

"""Names the site's build by its content, for the worker that keeps the page offline.

    offline_files.py SITE_DIR WORKER_SOURCE FILE...

Writes SITE_DIR/build.json, the hash of each FILE (names in SITE_DIR) and the build's
identity, the hash of that list; and SITE_DIR/service_worker.js, WORKER_SOURCE with the
identity written in, so that every new build is a new worker to the browser.
"""

import hashlib
import json
import os
import re
import sys


def Sha256(data):
    return hashlib.sha256(data).hexdigest()


def BuildList(site_dir, names):
    files = {}
    for name in sorted(names):
        with open(os.path.join(site_dir, name), "rb") as file:
            files[name] = Sha256(file.read())
    # The worker hashes the same text to check the identity against the files it lists.
    lines = "".join("%s  %s\n" % (files[name], name) for name in sorted(files))
    return {"build": Sha256(lines.encode()), "files": files}


def Write(path, text):
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def main():
    site_dir, worker_source, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    for name in names:
        if "/" in name or name in ("build.json", "service_worker.js"):
            raise SystemExit("offline_files.py: %r is no page file of the site's folder" % name)
    listed = BuildList(site_dir, names)
    with open(worker_source, encoding="utf-8") as file:
        worker, count = re.subn(r"^const kBuild = '[^']*';$",
                                "const kBuild = '%s';" % listed["build"], file.read(),
                                flags=re.M)
    if count != 1:
        raise SystemExit("offline_files.py: %s has no line const kBuild = '...';" % worker_source)
    Write(os.path.join(site_dir, "build.json"), json.dumps(listed, indent=1) + "\n")
    Write(os.path.join(site_dir, "service_worker.js"), worker)


if __name__ == "__main__":
    main()

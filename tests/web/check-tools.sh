#!/usr/bin/env bash
# The web tests compare the modules with the native scene tool; say once if it is missing.
set -euo pipefail
if [ $# -eq 0 ]; then
    echo "FAIL: no scene tool named: the build declares no variant" >&2
    exit 1
fi
for tool in "$@"; do
    if [ ! -x "$tool" ]; then
        echo "FAIL: no scene tool at $tool: the web build makes it (cmake --build --preset web)," \
            "in the folder that EDITOR_NATIVE_TOOLS_DIR names, where the native compiler is" \
            "installed (bash scripts/install-deps all)" >&2
        exit 1
    fi
done

#!/usr/bin/env bash
# The web tests compare the modules with the native scene tool; say once if it is missing.
set -euo pipefail
for tool in "$@"; do
    if [ ! -x "$tool" ]; then
        echo "FAIL: no scene tool at $tool: build the native preset first" \
            "(cmake --workflow --preset native), or set EDITOR_NATIVE_TOOLS_DIR" >&2
        exit 1
    fi
done

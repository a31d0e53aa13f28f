#!/usr/bin/env bash
# Builds the scene tool, a native program, for the cross builds' tests: in the
# native preset's folder, configured first when it is not yet.
# Usage: build-scene-tool.sh SOURCE_DIR NATIVE_BUILD_DIR
set -euo pipefail
sourceDir=$(realpath "$1")
nativeDir=$(realpath -m "$2")
if [ ! -f "$nativeDir/CMakeCache.txt" ]; then
    if [ "$nativeDir" != "$sourceDir/build/native" ]; then
        echo "FAIL: EDITOR_NATIVE_TOOLS_DIR=$nativeDir is no configured build folder;" \
            "configure it, or leave EDITOR_NATIVE_TOOLS_DIR at the native preset's folder" >&2
        exit 1
    fi
    (cd "$sourceDir" && cmake --preset native >/dev/null)
fi
cmake --build "$nativeDir" --target scene-tools

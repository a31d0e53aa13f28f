#!/usr/bin/env bash
# Builds the scene tool, a native program, for the cross builds' tests: in the
# native preset's folder, configured first when it is not yet.
# Usage: build-scene-tool.sh SOURCE_DIR NATIVE_BUILD_DIR
#
# Only the tests use the tool, so a machine that has what building the programs needs but
# not the native compiler (scripts/install-deps windows) builds everything else, the
# release archive among it, and is told what the tests will lack.
set -euo pipefail
sourceDir=$(realpath "$1")
nativeDir=$(realpath -m "$2")
# A configure that failed leaves a CMakeCache.txt but no build.ninja: only the latter says
# that the folder is configured.
if [ ! -f "$nativeDir/build.ninja" ]; then
    if [ "$nativeDir" != "$sourceDir/build/native" ]; then
        echo "FAIL: EDITOR_NATIVE_TOOLS_DIR=$nativeDir is no configured build folder;" \
            "configure it, or leave EDITOR_NATIVE_TOOLS_DIR at the native preset's folder" >&2
        exit 1
    fi
    cd "$sourceDir"
    compiler=$(cmake --preset native -N | sed -n 's/^ *CMAKE_CXX_COMPILER="\(.*\)"$/\1/p')
    if [ -n "$compiler" ] && ! command -v "$compiler" >/dev/null; then
        echo "The scene tool, which the tests compare frames with, is not built: it needs" \
            "$compiler (bash scripts/install-deps all installs it)."
        exit 0
    fi
    cmake --preset native >/dev/null
fi
cmake --build "$nativeDir" --target scene-tools

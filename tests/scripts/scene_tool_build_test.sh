#!/usr/bin/env bash
# After scripts/run-editor, a machine has what the windows preset needs but no native
# compiler; the release archive must build there all the same. And once that compiler is
# installed, the scene tool must build, although the native preset's configure failed
# before it was. Both run in a copy of the repository, with its own build folders.
#   scene_tool_build_test.sh REPOSITORY
set -euo pipefail
repo=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bare=$work/bin
# shellcheck disable=SC1091 # bare_path.sh, beside this file
source "$(dirname "$0")/bare_path.sh"
compiler=$(cd "$repo" && cmake --preset native -N | sed -n 's/^ *CMAKE_CXX_COMPILER="\(.*\)"$/\1/p')
bare_path "$bare" "$compiler" c++
if PATH=$bare command -v "$compiler" >/dev/null; then
    echo "FAIL: $compiler is still on the PATH meant to lack it" >&2
    exit 1
fi

copy=$work/repository
mkdir "$copy"
tar -C "$repo" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
cd "$copy"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "progress: the release archive without $compiler"
PATH=$bare cmake --preset windows >"$work/windows-configure.log" 2>&1 ||
    fail "the windows preset does not configure without $compiler: $(tail -n 5 "$work/windows-configure.log")"
if ! PATH=$bare cmake --build --preset windows --target package >"$work/package.log" 2>&1; then
    fail "the package target fails without $compiler: $(grep -v '^\[' "$work/package.log" | tail -n 10)"
fi
compgen -G 'build/windows/curve-editor-*-win32.zip' >/dev/null ||
    fail "the package target wrote no archive: $(tail -n 5 "$work/package.log")"
grep -q "needs $compiler" "$work/package.log" ||
    fail "the build did not say that the scene tool needs $compiler"

echo "progress: the scene tool after a configure that failed"
if PATH=$bare cmake --preset native >"$work/native-configure.log" 2>&1; then
    fail "the native preset configured without $compiler"
fi
[ -f build/native/CMakeCache.txt ] || fail "the failed configure left no CMakeCache.txt to mislead"
if ! cmake --build --preset windows --target scene-tool >"$work/scene-tool.log" 2>&1; then
    fail "the scene tool does not build once $compiler is there: $(grep -v '^\[' "$work/scene-tool.log" | tail -n 10)"
fi
for tool in build/native/tests/tools/render-scene-*; do
    [ -x "$tool" ] || fail "no scene tool in build/native/tests/tools"
done
echo "the package builds without $compiler, and the scene tool once it is there"

#!/usr/bin/env bash
# Two builds of the same sources in two different folders give the same program files,
# byte for byte: no time stamp, no build path, no debug directory in them. Builds the
# Windows preset's two programs again from a copy of the sources elsewhere and compares
# their SHA-256 with the first build's.
# Usage: reproducible.sh SOURCE_DIR FIRST_PROGRAM_DIR WORK_DIR
set -euo pipefail
source=$1
first=$2
work=$3
readonly kPrograms="curve-editor-avx.exe curve-editor-sse2.exe"

fail() {
    echo "FAIL: $*" >&2
    echo "the second build is kept in $work" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work/source"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/source" -xf -
cd "$work/source"
cmake --preset windows >"$work/configure.log" 2>&1 || fail "configuring failed; see $work/configure.log"
cmake --build --preset windows --target curve-editor-avx curve-editor-sse2 >"$work/build.log" 2>&1 ||
    fail "building failed; see $work/build.log"

second=$work/source/build/windows/app
for program in $kPrograms; do
    read -r firstHash _ < <(sha256sum "$first/$program")
    read -r secondHash _ < <(sha256sum "$second/$program")
    if [ "$firstHash" != "$secondHash" ]; then
        echo "the first bytes that differ (offset in decimal, then each build's byte in octal):" >&2
        cmp -l "$first/$program" "$second/$program" | head -n 10 >&2 || true
        fail "$program differs between $first and $second: $firstHash, $secondHash"
    fi
    echo "same SHA-256 in both builds: $firstHash  $program"
done
rm -rf "$work"
echo "PASS: both programs are byte for byte the same when built in another folder"

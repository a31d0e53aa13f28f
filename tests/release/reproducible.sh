#!/usr/bin/env bash
# Two builds of the same sources in two different folders give the same program files,
# byte for byte: no time stamp, no build path, no debug directory in them. Builds the
# Windows preset's programs again from a copy of the sources elsewhere and compares their
# SHA-256 with the first build's. The programs are the first build's programs.tsv
# (cmake/variants.cmake).
# Usage: reproducible.sh SOURCE_DIR FIRST_BUILD_DIR FIRST_PROGRAM_DIR WORK_DIR
set -euo pipefail
source=$1
programList=$2/programs.tsv
first=$3
work=$4

fail() {
    echo "FAIL: $*" >&2
    echo "the second build is kept in $work" >&2
    exit 1
}

programs=$(cut -f 2 "$programList") || fail "no list of programs: $programList"
[ -n "$programs" ] || fail "$programList lists no program"

rm -rf "$work"
mkdir -p "$work/source"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/source" -xf -
cd "$work/source"
cmake --preset windows >"$work/configure.log" 2>&1 || fail "configuring failed; see $work/configure.log"
# shellcheck disable=SC2086 # one target per word
cmake --build --preset windows --target $programs >"$work/build.log" 2>&1 ||
    fail "building failed; see $work/build.log"

second=$work/source/build/windows/app
for program in $programs; do
    program=$program.exe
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
echo "PASS: every program is byte for byte the same when built in another folder"

#!/usr/bin/env bash
# scripts/test-all's summary of a preset, read from real ctest output: a small project whose
# fixture fails (so that the two tests that need it do not run), a test whose program is
# missing, one that fails, one that skips and one that passes, run in parallel as the
# presets run. Each test that did not run must be named with ctest's reason, and no failed
# test may point at an empty log.
#   test_all_summary_test.sh REPOSITORY
# shellcheck disable=SC2154 # kLogDir and summary are scripts/test-all's
set -euo pipefail
repo=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/project"
cat >"$work/project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(summary NONE)
enable_testing()
add_test(NAME tools COMMAND sh -c "echo the tools are missing; exit 1")
set_tests_properties(tools PROPERTIES FIXTURES_SETUP tools)
foreach(name frame_a frame_b)
  add_test(NAME ${name} COMMAND sh -c "echo drew a frame")
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED tools)
endforeach()
add_test(NAME gone COMMAND ${CMAKE_BINARY_DIR}/no-such-program)
add_test(NAME silent COMMAND sh -c "exit 3")
add_test(NAME skips COMMAND sh -c "echo SKIPPED: no such processor; exit 77")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME passes COMMAND true)
EOF
cmake -S "$work/project" -B "$work/build" >/dev/null
status=0
(cd "$work/build" && ctest -V -j 4) >"$work/ctest.log" 2>&1 || status=$?

cd "$work"
# The script runs without -e, as it does on its own.
set +e
# shellcheck disable=SC1091 # the script under test
source "$repo/scripts/test-all"
mkdir -p "$kLogDir"
summarise_tests demo "$work/ctest.log" "$status"
set -e

failures=0
# expect PATTERN: a line of the summary matches the extended regular expression.
expect() {
    if ! printf '%s\n' "${summary[@]}" | grep -qE "$1"; then
        echo "FAIL: no summary line matches: $1" >&2
        failures=$((failures + 1))
    fi
}
expect '^demo: 7 tests, 1 passed, 1 skipped, 5 failed$'
expect '^  tools \(Failed\): output in [^ ]+/demo-tools\.log; alone: '
for name in frame_a frame_b; do
    expect "^  $name \\(Not Run: Failed test dependencies: tools\\); alone: ctest --preset demo -R '\\^$name\\\$'$"
done
expect '^  gone \(Not Run: Unable to find executable: [^ ]+/no-such-program\); alone: '
expect '^  silent \(Failed\): it printed nothing; its command is in [^ ]+/demo-silent\.log; alone: '
grep -q 'the tools are missing' "$kLogDir/demo-tools.log" || {
    echo "FAIL: the failed fixture's log lacks its output" >&2
    failures=$((failures + 1))
}
if [ "$failures" -ne 0 ]; then
    printf 'the summary:\n' >&2
    printf '  %s\n' "${summary[@]}" >&2
    exit 1
fi
echo "tests that did not run are named with their reasons"

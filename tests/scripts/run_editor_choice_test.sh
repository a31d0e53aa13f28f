#!/usr/bin/env bash
# scripts/run-editor answers a bad argument with its usage before anything is installed:
# here on a PATH without cmake, apt or sudo. And with no argument it starts the widest
# program that this processor runs (scripts/programs --here), not the widest in the table:
# a copy of the table gets a wider row whose feature this processor lacks, and one whose
# features it has; scripts/programs must list the rows as CMake does.
#   run_editor_choice_test.sh REPOSITORY
set -euo pipefail
repo=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bare=$work/bin
# shellcheck disable=SC1091 # bare_path.sh, beside this file
source "$(dirname "$0")/bare_path.sh"
bare_path "$bare" cmake 'apt*' sudo 'dpkg*'

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

usageLine="usage: $repo/scripts/run-editor [$(bash "$repo/scripts/programs" | cut -f 1 | tr '\n' '|')web]"
for arguments in foo "avx512" "sse2 extra" "--help" "web now"; do
    status=0
    # shellcheck disable=SC2086 # the words are the arguments
    output=$(env -u DISPLAY PATH="$bare" bash "$repo/scripts/run-editor" $arguments 2>&1) || status=$?
    if [ "$status" -ne 2 ] || [ "$output" != "$usageLine" ]; then
        fail "run-editor $arguments: exit code $status (expected 2), output: $output"
    fi
done

# The first of these compiler names that this processor's flags lack: features of other
# processors than the ones the tests run on.
flags=" $(grep -m 1 '^flags' /proc/cpuinfo | cut -d : -f 2) "
absent=""
for feature in avx512er avx512pf avx512fp16 avx512vp2intersect; do
    if [[ "$flags" != *" $feature "* ]]; then
        absent=$feature
        break
    fi
done
[ -n "$absent" ] || fail "this processor has every feature meant to be lacking"
widestHere=sse2
[[ "$flags" == *" avx "* ]] && widestHere=avx

copy=$work/repository
mkdir -p "$copy"
cp -r "$repo/scripts" "$repo/cmake" "$copy/"
# shellcheck disable=SC2016 # CMake's variables, not the shell's
printf '%s\n' "include($copy/cmake/variants.cmake)" 'editor_program_lines(lines)' \
    'execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${lines}")' >"$work/lines.cmake"
table=$(cat "$copy/cmake/variants.cmake")
# New rows go where the table's rows end, before the functions that read them.
rowsEnd=$(grep -n '^function(variant_field' <<<"$table" | cut -d : -f 1)

# choose ROWS WIDEST WIDEST_HERE: with ROWS added to the table, the widest program and the
# widest that runs here.
choose() {
    local rows=$1 widest=$2 widestHere=$3 listed here
    {
        head -n $((rowsEnd - 1)) <<<"$table"
        echo "$rows"
        tail -n +"$rowsEnd" <<<"$table"
    } >"$copy/cmake/variants.cmake"
    listed=$(bash "$copy/scripts/programs")
    here=$(bash "$copy/scripts/programs" --here)
    [ "$(cut -f 1 <<<"$listed" | head -n 1)" = "$widest" ] ||
        fail "the widest of the table is not $widest: $listed"
    [ "$(cut -f 1 <<<"$here" | head -n 1)" = "$widestHere" ] ||
        fail "the widest that runs here is not $widestHere: $here"
    if ! diff <(cut -f 1-3 <<<"$listed") <(cmake -P "$work/lines.cmake") >"$work/diff"; then
        fail "scripts/programs and CMake list other programs: $(cat "$work/diff")"
    fi
}

lacking="editor_variant(lacking FAMILY x86 ISA avx LANES 32 BASIS returned SCENE_TOOL avx
  SHIPPED curve-editor-lacking  # a comment (with parentheses)
  DESCRIPTION \"Curve editor, 32-lane, with $absent\" VEX some CPU_FEATURE avx $absent)"
# sse3 and sse4.1 are the compiler's names for what the kernel calls pni and sse4_1.
present='editor_variant(present FAMILY x86 ISA sse2 LANES 16 BASIS table SCENE_TOOL sse2
  SHIPPED curve-editor-present DESCRIPTION "Curve editor, 16-lane" CPU_FEATURE sse3 sse4.1)'
unshipped='editor_variant(unshipped FAMILY x86 ISA sse2 LANES 64 BASIS table SCENE_TOOL sse2)'
choose "" avx "$widestHere"
choose "$lacking" lacking "$widestHere"
choose "$lacking
$present
$unshipped" lacking present

[ "$failures" -eq 0 ] &&
    echo "bad arguments answered before any install; the default is the widest that runs here ($widestHere without $absent)"

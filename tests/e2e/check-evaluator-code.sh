#!/usr/bin/env bash
# Whether the program's evaluator does its arithmetic in its own instruction set: every
# packed single-precision add, subtract and multiply in the routines of the evaluator's
# object file works in the row's vector registers, in VEX form or not as the row says, and
# there is at least one of each. A program that held such code elsewhere, or its evaluator
# in narrower registers, would pass a search of the whole program but not this one.
# Usage: check-evaluator-code.sh PROGRAM MAP EVALUATOR_OBJECT xmm|ymm|zmm some|none
#   EVALUATOR_OBJECT  the evaluator's object file, as the build names it; the linker's map
#                     names it relative to the folder it linked in, a tail of this path
set -euo pipefail
if [ $# -ne 5 ]; then
    echo "usage: check-evaluator-code.sh PROGRAM MAP EVALUATOR_OBJECT xmm|ymm|zmm some|none" >&2
    exit 2
fi
program=$1 map=$2 registers=$4 vex=$5
# As a plain path, which the map's name is the tail of.
object=$(realpath -m "$3")
case $registers in xmm|ymm|zmm) ;; *) echo "FAIL: no vector registers '$registers'" >&2; exit 2 ;; esac
case $vex in
    some) prefix=v form="VEX-encoded" ;;
    none) prefix="" form="legacy-encoded" ;;
    *) echo "FAIL: VEX '$vex' is neither some nor none" >&2; exit 2 ;;
esac

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The evaluator's routines as "START SIZE NAME": each input section .text$... of the map's
# output .text section whose object file is the evaluator's, with its address and size on
# its own line or the next.
routines=$(awk -v object="$object" '
    function ends_with(path, tail) {
        return length(path) >= length(tail) && substr(path, length(path) - length(tail) + 1) == tail
    }
    /^\.text / { inText = 1; next }
    inText && /^[^ ]/ { inText = 0 }
    !inText { next }
    /^ \.text\$/ { section = $1; if ($2 ~ /^0x/) { address = $2; size = $3; file = $4 } else { address = "" }; named = 0 }
    /^ +0x/ && address == "" && section != "" { address = $1; size = $2; file = $3; next }
    address != "" && !named && /^ +0x/ && NF >= 2 {
        named = 1
        if (ends_with(object, file)) { name = $0; sub(/^ *0x[0-9a-f]+ +/, "", name); print address, size, name }
    }' "$map")
[ -n "$routines" ] || fail "the map $map names no routine of the evaluator's object file $object"

arithmetic=""
while read -r start size name; do
    code=$(i686-w64-mingw32-objdump -d --no-show-raw-insn --start-address=$((start)) \
        --stop-address=$((start + size)) "$program" |
        awk -F '\t' '$1 ~ /^ *[0-9a-f]+:$/ && $2 ~ /^v?(add|sub|mul)ps /')
    echo "checked: $name, $(grep -c . <<<"$code" || true) packed add, subtract and multiply"
    arithmetic+="$code"$'\n'
done <<<"$routines"

# Each instruction's mnemonic and the register class of its last operand, the destination.
wrong=$(awk -F '\t' -v want="^${prefix}(add|sub|mul)ps +.*%${registers}[0-9]+$" \
    'NF >= 2 && $2 !~ want { print $2 }' <<<"$arithmetic" | sed -n 1,5p)
[ -z "$wrong" ] ||
    fail "the evaluator of $program does arithmetic that is not $form in $registers, such as:"$'\n'"$wrong"
for operation in add sub mul; do
    grep -qE $'\t'"${prefix}${operation}ps .*%${registers}[0-9]+$" <<<"$arithmetic" ||
        fail "the evaluator of $program holds no ${prefix}${operation}ps in $registers"
done
echo "PASS: every packed add, subtract and multiply of the evaluator of $program is" \
    "$form in $registers"

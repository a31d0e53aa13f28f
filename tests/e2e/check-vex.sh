#!/usr/bin/env bash
# Whether the program's code holds VEX-encoded (AVX) instructions, which objdump shows as
# ymm registers or v-prefixed SSE mnemonics. The SSE2 program must hold none; the AVX
# program must hold some, which shows that the search finds them.
# Usage: check-vex.sh PROGRAM none|some
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: check-vex.sh PROGRAM none|some" >&2
    exit 2
fi
program=$1
expect=$2
case $expect in
    none|some) ;;
    *)
        echo "FAIL: the expectation '$expect' is neither none nor some" >&2
        exit 2 ;;
esac
if [ ! -s "$program" ]; then
    echo "FAIL: no program at '$program'" >&2
    exit 2
fi
# Without the raw bytes the mnemonic is the second tab-separated field; verr and verw
# are old segment checks, not VEX.
vex=$(i686-w64-mingw32-objdump -d --no-show-raw-insn "$program" | awk -F '\t' '
    NF >= 2 && ($2 ~ /^v/ && $2 !~ /^ver[rw] / || $2 ~ /%[yz]mm/)' | head -n 5)
case $expect in
    none)
        if [ -n "$vex" ]; then
            echo "FAIL: $program holds VEX-encoded instructions, such as:" >&2
            echo "$vex" >&2
            exit 1
        fi
        echo "PASS: no VEX-encoded instruction in $program" ;;
    some)
        if [ -z "$vex" ]; then
            echo "FAIL: no VEX-encoded instruction found in $program" >&2
            exit 1
        fi
        echo "PASS: $program holds VEX-encoded instructions, such as:"
        echo "$vex" ;;
esac

#!/usr/bin/env bash
# The code that runs first uses no vector instruction: the entry routine up to its first
# call, which must be the processor check, and every routine that the check calls, directly
# or through others. On a processor that lacks what the program needs the check must come to its box
# rather than fault on the way. The linker's map says where each routine lies in the
# stripped program; the same scan of the evaluator must find vector instructions, which
# shows that it sees them.
# Usage: check-first-code.sh PROGRAM MAP
set -euo pipefail
program=$1
map=$2
readonly kCheckRoutine='RefuseUnsupportedProcessor()'
readonly kVectorRoutine='DrawSegment()'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The routines of the program's code as "START END NAME", from the map's output .text
# section: each input section .text$... with its address and size, then its symbols.
routines=$(awk '
    /^\.text / { inText = 1; next }
    inText && /^[^ ]/ { inText = 0 }
    !inText { next }
    /^ \.text\$/ {
        pending = 1; start = ""
        if ($2 ~ /^0x/) { start = $2; size = $3; pending = 0; named = 0 }
        next
    }
    pending && $1 ~ /^0x/ { start = $1; size = $2; pending = 0; named = 0; next }
    start != "" && !named && $1 ~ /^0x/ && NF >= 2 {
        name = $0; sub(/^ *0x[0-9a-f]+ +/, "", name)
        print start, size, name
        named = 1
    }' "$map" | while read -r start size name; do
    echo "$((start)) $((start + size)) $name"
done)
[ -n "$routines" ] || fail "no routines found in the map $map"

# routine_at ADDRESS: the routine that holds the address, as "START END NAME".
routine_at() {
    awk -v a="$1" '$1 <= a && a < $2 { print; exit }' <<<"$routines"
}

routine_named() {
    awk -v n="$1" '{ s = $0; sub(/^[0-9]+ [0-9]+ /, "", s) } s == n { print; exit }' \
        <<<"$routines"
}

# disassemble START END: one instruction a line, "ADDRESS<TAB>MNEMONIC OPERANDS".
disassemble() {
    i686-w64-mingw32-objdump -d --no-show-raw-insn --start-address="$1" --stop-address="$2" \
        "$program" | awk -F '\t' '$1 ~ /^ *[0-9a-f]+:$/ && NF >= 2'
}

# Vector instructions: VEX-encoded (v-prefixed mnemonics but the old segment checks verr
# and verw, or ymm and zmm registers), SSE and MMX registers, and the SSE state and fence
# instructions that name no register.
vector_instructions() {
    awk -F '\t' '$2 ~ /^v/ && $2 !~ /^ver[rw] / || $2 ~ /%([xyz]mm|mm)[0-9]/ ||
                 $2 ~ /^(ldmxcsr|stmxcsr|[lsm]fence|movnti|fxsave|fxrstor|emms)( |$)/'
}

entry=$(($(i686-w64-mingw32-objdump -f "$program" | awk '/^start address/ { print $3 }')))
entryRoutine=$(routine_at "$entry")
[ "${entryRoutine#* * }" = 'EditorMain@0' ] ||
    fail "the entry point $(printf '0x%x' "$entry") is not EditorMain but: ${entryRoutine:-nothing}"

# The entry routine up to and including its first call.
read -r _ entryEnd _ <<<"$entryRoutine"
# Every reader takes its whole input: one that stopped early would end the writer with
# SIGPIPE, and pipefail would end this script without a word.
beforeCheck=$(disassemble "$entry" "$entryEnd" | awk -F '\t' '!done { print } $2 ~ /^call/ { done = 1 }')
firstCall=$(tail -n 1 <<<"$beforeCheck")
[[ "$firstCall" =~ call\ +0x([0-9a-f]+)$ ]] ||
    fail "the entry routine's first call is not a direct call: $firstCall"
target=$(routine_at $((16#${BASH_REMATCH[1]})))
[ "${target#* * }" = "$kCheckRoutine" ] ||
    fail "the entry routine's first call goes to ${target#* * }, not to $kCheckRoutine"

# The check and everything it reaches by direct calls and jumps into other routines;
# calls through the import table leave the program.
listing=$beforeCheck
queue=("$target")
seen=" "
while [ ${#queue[@]} -gt 0 ]; do
    routine=${queue[0]}
    queue=("${queue[@]:1}")
    read -r start end name <<<"$routine"
    case $seen in *" $start "*) continue ;; esac
    seen="$seen$start "
    code=$(disassemble "$start" "$end")
    listing+=$'\n'"$code"
    echo "checked: $name"
    while read -r address; do
        [ -n "$address" ] || continue
        if [ "$address" -lt "$start" ] || [ "$address" -ge "$end" ]; then
            next=$(routine_at "$address")
            [ -n "$next" ] || fail "$name jumps to $(printf '0x%x' "$address"), outside the code"
            queue+=("$next")
        fi
    done < <(awk -F '\t' '$2 ~ /^(call|j[a-z]+) +0x[0-9a-f]+$/ {
                 n = split($2, part, "0x"); print "0x" part[n] }' <<<"$code" |
             while read -r hex; do echo $((hex)); done)
done

found=$(vector_instructions <<<"$listing" | sed -n 1,5p)
if [ -n "$found" ]; then
    echo "FAIL: vector instructions run before or in the processor check of $program:" >&2
    echo "$found" >&2
    exit 1
fi

read -r start end _ <<<"$(routine_named "$kVectorRoutine")"
[ -n "${end:-}" ] || fail "no $kVectorRoutine in the map"
[ -n "$(disassemble "$start" "$end" | vector_instructions)" ] ||
    fail "the scan finds no vector instruction even in $kVectorRoutine"

echo "PASS: $(wc -l <<<"$listing") instructions up to and in the processor check," \
    "no vector instruction among them"

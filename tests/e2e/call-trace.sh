# shellcheck shell=bash
# Sourced by the tests that read the editor's own calls to the system from Wine's relay
# trace: every call that the program's code makes, with its arguments, in order.

# The calls of the editor's thread (the one that registers the window class) that return
# into the program's image at 0x00400000, one a line as NAME(ARGS), without the window
# procedure's default handling, which follows whatever the platform sends.
trace_program_calls() {
    local log=$1 thread
    thread=$(grep -m 1 -E '^[0-9a-f]+:Call user32\.RegisterClassA\(.* ret=0040' "$log" |
        cut -d: -f1) || true
    [ -n "$thread" ] || e2e_fail "the relay trace holds no RegisterClassA call; see $log"
    grep -aE "^$thread:Call [A-Za-z0-9]+\.[A-Za-z]+\(.* ret=0040" "$log" |
        sed -E 's/^[0-9a-f]+:Call [A-Za-z0-9]+\.//; s/ ret=[0-9a-f]+$//' |
        grep -v '^DefWindowProcA('
}

readonly kHex='[0-9a-f]{8}'

# trace_expect_line CALLS_FILE LINE_NUMBER EXTENDED_REGEX DESCRIPTION
trace_expect_line() {
    local line
    line=$(sed -n "${2}p" "$1")
    [[ "$line" =~ ^$3$ ]] || e2e_fail "call $2 should be $4, but is: ${line:-nothing}"
}

# The start-up calls up to the creation of the window, the same whether it succeeds or not.
trace_expect_startup() {
    local calls=$1 title=$2
    trace_expect_line "$calls" 1 'GetModuleHandleA\(00000000\)' "GetModuleHandleA(no name)"
    trace_expect_line "$calls" 2 'LoadIconA\(00000000,00007f00\)' "LoadIconA(none, IDI_APPLICATION)"
    trace_expect_line "$calls" 3 'LoadCursorA\(00000000,00007f00\)' "LoadCursorA(none, IDC_ARROW)"
    trace_expect_line "$calls" 4 "AdjustWindowRect\\($kHex,80c80000,00000000\\)" \
        "AdjustWindowRect(rect, 0x80C80000, no menu)"
    trace_expect_line "$calls" 5 "RegisterClassA\\($kHex\\)" "RegisterClassA(class)"
    trace_expect_line "$calls" 6 "CreateWindowExA\\(00000000,$kHex \"Bspline\",$kHex \"$title\",00ca0000,00000000,00000000,$kHex,$kHex,00000000,00000000,00000000,00000000\\)" \
        "CreateWindowExA(0, \"Bspline\", the title, 0x00CA0000, at 0 0, no parent, menu, instance or data)"
}

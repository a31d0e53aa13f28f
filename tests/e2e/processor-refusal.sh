#!/usr/bin/env bash
# On a processor that lacks what the program needs (E2E_CPU_MODEL, emulated), the program
# shows an error box that says so and, once it is closed, ends with exit code 1, having
# made no other call to the system: no window class, no window.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/emulation.sh"
e2e_begin "processor-refusal-$E2E_LANES-${E2E_CPU_MODEL//[^A-Za-z0-9]/_}"

readonly text=$E2E_REFUSAL
# A box with no caption gets the system's own, "Error" here.
readonly kBoxCaption=Error
readonly kMbIconError=00000010

# A fault or the editor's window instead of the box ends the wait at once.
box_opened() {
    e2e_check_running
    if grep -aq '^wine: Unhandled' "$workDir/editor.log"; then
        e2e_fail "the program faulted instead: $(grep -a -m 1 '^wine: Unhandled' "$workDir/editor.log")"
    fi
    if xdotool search --onlyvisible --name "^$kTitlePrefix" >/dev/null 2>&1; then
        e2e_fail "the program opened its window instead of refusing"
    fi
    grep -aq 'trace:msgbox:MSGBOX_OnInit' "$workDir/editor.log"
}

# Return closes the box once it has the keyboard; focused and pressed again while the box
# is still there, in case a press came before the focus.
close_box() {
    e2e_editor_ended && return 0
    local box
    box=$(xdotool search --onlyvisible --name "^$kBoxCaption\$" 2>/dev/null | head -n 1) || true
    if [ -n "$box" ]; then
        xdotool windowfocus "$box" key Return 2>/dev/null || true
    fi
    sleep 0.5
    e2e_editor_ended
}

emulation_trace_imports
awaited="its error box"
emulation_start_editor +msgbox,+relay
e2e_wait_for "the error box on $E2E_CPU_MODEL" box_opened
awaitedShown=1
echo "the box opened after $(emulation_elapsed) on $E2E_CPU_MODEL"
boxLine=$(grep -a -m 1 'trace:msgbox:MSGBOX_OnInit' "$workDir/editor.log")
[[ "$boxLine" == *"L\"$text\""* ]] || e2e_fail "the box says: $boxLine, expected \"$text\""

e2e_wait_for "the box to close and the program to end" close_box
e2e_expect_exit 1
echo "the program ended after $(emulation_elapsed)"

calls=$workDir/calls
emulation_thread_calls "$workDir/editor.log" MessageBoxA >"$calls"
trace_line() { sed -n "${1}p" "$calls"; }
[[ "$(trace_line 1)" =~ ^MessageBoxA\(00000000,[0-9a-f]{8}\ \"(.*)\",00000000,$kMbIconError\)$ ]] ||
    e2e_fail "the first call should be MessageBoxA(no owner, the text, no caption," \
        "MB_ICONERROR), but is: $(trace_line 1)"
[ "${BASH_REMATCH[1]}" = "$text" ] || e2e_fail "MessageBoxA was given: ${BASH_REMATCH[1]}"
[ "$(trace_line 2)" = 'ExitProcess(00000001)' ] ||
    e2e_fail "the second call should be ExitProcess(1), but is: $(trace_line 2)"
[ "$(wc -l <"$calls")" -eq 2 ] || e2e_fail "the program made other calls; see $calls"
echo "PASS: on $E2E_CPU_MODEL the program says \"$text\" and ends with exit code 1," \
    "having called nothing else"

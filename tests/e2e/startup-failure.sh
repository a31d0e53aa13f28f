#!/usr/bin/env bash
# Without an X display Wine cannot create the window: the program says "Startup failed."
# in an error box, still releases and destroys what it holds, and ends with exit code 1,
# since the start did not succeed.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/call-trace.sh"
e2e_begin "startup-failure-$E2E_LANES"

title=$E2E_WINDOW_TITLE
code=0
env -u DISPLAY WINEDEBUG=+relay timeout "$kWaitSeconds" wine "$E2E_PROGRAM" \
    >"$workDir/editor.log" 2>&1 || code=$?
[ "$code" -eq 1 ] || e2e_fail "a failed start ended with exit code $code, expected 1"

calls=$workDir/calls
trace_program_calls "$workDir/editor.log" >"$calls"
trace_expect_startup "$calls" "$title"
trace_expect_line "$calls" 7 "MessageBoxA\\(00000000,$kHex \"Startup failed.\",00000000,00000010\\)" \
    "MessageBoxA(no owner, \"Startup failed.\", no caption, MB_ICONERROR)"
trace_expect_line "$calls" 8 'ReleaseDC\(00000000,00000000\)' "ReleaseDC(no window, no DC)"
trace_expect_line "$calls" 9 'DestroyWindow\(00000000\)' "DestroyWindow(no window)"
trace_expect_line "$calls" 10 'ExitProcess\(00000001\)' "ExitProcess(1)"
[ "$(wc -l <"$calls")" -eq 10 ] || e2e_fail "calls after ExitProcess; see $calls"
echo "PASS: a failed start shows the error box, shuts down and ends with exit code 1"

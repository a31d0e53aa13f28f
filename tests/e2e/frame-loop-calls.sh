#!/usr/bin/env bash
# The program's calls, read from Wine's relay trace: start-up in its order with its values;
# then passes that each copy the frame one to one, pause 3 ms and take at most one message,
# a key's message reading Ctrl and Shift, Ctrl+C's putting one block on the clipboard and
# Ctrl+V's reading it; and after Escape the shutdown with exit code 0.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/call-trace.sh"
e2e_begin "frame-loop-calls-$E2E_LANES"

title=$E2E_WINDOW_TITLE
WINEDEBUG=+relay e2e_start_editor
e2e_take_keyboard

# The passes checked below, counted in the trace as the program makes them.
readonly kPassesWanted=10
trace_passes_made() {
    [ "$(grep -c ':Call gdi32.StretchDIBits(' "$workDir/editor.log")" -ge "$kPassesWanted" ]
}
e2e_wait_for "$kPassesWanted passes of the frame loop" trace_passes_made
trace_called() { grep -q ":Call user32.$1(" "$workDir/editor.log"; }
e2e_key ctrl+c
e2e_wait_for "Ctrl+C to set the clipboard's data" trace_called SetClipboardData
e2e_key ctrl+v
e2e_wait_for "Ctrl+V to read the clipboard's data" trace_called GetClipboardData
e2e_key Escape
e2e_expect_exit 0

calls=$workDir/calls
trace_program_calls "$workDir/editor.log" >"$calls"
trace_expect_startup "$calls" "$title"
trace_expect_line "$calls" 7 "GetDC\\($kHex\\)" "GetDC(window)"
window=$(sed -n 7p "$calls" | sed -E 's/GetDC\((.*)\)/\1/')
trace_expect_line "$calls" 8 "ShowWindow\\($window,00000005\\)" "ShowWindow(window, SW_SHOW)"

# One letter a call from there on, so that the order of the passes reads as one word.
copy=$(sed -n 9p "$calls")
[[ "$copy" =~ ^StretchDIBits\(($kHex),00000000,00000000,00000500,00000400,00000000,00000000,00000500,00000400,($kHex),($kHex),00000000,00cc0020\)$ ]] ||
    e2e_fail "the first pass should copy the whole frame one to one, but calls: $copy"
dc=${BASH_REMATCH[1]}
msg=$(grep -m 1 -oE "^PeekMessageA\\($kHex" "$calls" | cut -d'(' -f2)
letters=$(tail -n +9 "$calls" | while read -r call; do
    case "$call" in
        "$copy") printf S ;;
        "Sleep(00000003)") printf Z ;;
        "PeekMessageA($msg,00000000,00000000,00000000,00000000)") printf P ;;
        "GetMessageA($msg,00000000,00000000,00000000)") printf G ;;
        "TranslateMessage($msg)") printf T ;;
        "DispatchMessageA($msg)") printf D ;;
        "PostQuitMessage(00000000)") printf Q ;;
        "ReleaseDC($window,$dc)") printf R ;;
        "DestroyWindow($window)") printf W ;;
        "ExitProcess(00000000)") printf X ;;
        "GetKeyState(00000011)") printf K ;;
        "GetKeyState(00000010)") printf k ;;
        "OpenClipboard($window)") printf O ;;
        "CloseClipboard()") printf C ;;
        "EmptyClipboard()") printf E ;;
        "SetClipboardData(0000000d,"*) printf V ;;
        "GetClipboardData(0000000d)") printf g ;;
        "GlobalAlloc(00000002,"*) printf A ;;
        GlobalLock\(*) printf L ;;
        GlobalUnlock\(*) printf U ;;
        GlobalSize\(*) printf z ;;
        GlobalFree\(*) printf F ;;
        "MessageBeep(00000000)") printf B ;;
        *) printf '[%s]' "$call" ;;
    esac
done)
echo "$letters" >"$workDir/letters"
# S copy, Z pause, P peek, G take, T translate, D dispatch, then R release, W destroy
# (whose WM_DESTROY posts again), X exit. In a key's dispatch the window procedure reads
# Ctrl and Shift (K k), then may post the quit message (Q), copy (O open, A alloc, L lock,
# U unlock, E empty, V set, C close; F would free a block that the clipboard refused) or
# paste its own copy (O, g get, L, z size, U, C: the same points, so no step and no beep B).
if [[ "$letters" =~ \[([^]]*)\] ]]; then
    e2e_fail "unexpected call in the frame loop: ${BASH_REMATCH[1]}; see $workDir/letters"
fi
[[ "$letters" =~ ^(SZP(GTD(Kk(Q|OALUEVC|OgLzUC)?)?)?)+SZPGRWQ?X$ ]] ||
    e2e_fail "the passes and the shutdown are out of order; see $workDir/letters"
passes=$(tr -cd S <<<"$letters" | wc -c)
messages=$(tr -cd D <<<"$letters" | wc -c)
{ [[ "$letters" =~ OALUEVC ]] && [[ "$letters" =~ OgLzUC ]]; } ||
    e2e_fail "Ctrl+C and Ctrl+V did not make their calls; see $workDir/letters"
{ [ "$passes" -ge "$kPassesWanted" ] && [ "$messages" -ge 2 ]; } ||
    e2e_fail "expected many passes and the click and key messages, got $passes and $messages"
echo "PASS: start-up, $passes passes taking $messages messages one at a time, then shutdown"

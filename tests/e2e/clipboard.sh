#!/usr/bin/env bash
# Ctrl+V places a curve text or a page link set on X's CLIPBOARD selection, which Wine
# shares, as one step that Ctrl+Z takes back; texts that are no curve, a huge text, a
# picture, an empty clipboard and one that another program holds open change nothing but
# for a beep, and the program keeps running; Ctrl+C puts the curve's text there, read
# back from X.
#
# A paste is given again until the program shows that it read the text set: the curve's
# frame, or a beep (MessageBeep, in Wine's relay trace of that call alone). The program
# copies only at the end (harness.sh says why).
source "$(dirname "$0")/harness.sh"
e2e_need_scene_tool
e2e_begin "clipboard-$E2E_LANES"

readonly kInitialText="points=10,20;40,700;500,90;600,700;999,70;999,170;999,470;209,230;129,888"
readonly kPastedText="points=100,100;200,900;300,100;400,900;500,100;600,900;700,100;800,900;900,100"
# shellcheck disable=SC2054,SC2191 # each element is the scene tool's INDEX=X,Y, as written
readonly kPastedPoints=(0=100,100 1=200,900 2=300,100 3=400,900 4=500,100 5=600,900 6=700,100
    7=800,900 8=900,100)
readonly kLinkedText="points=1279,0;0,1023;640,512;20,20;1200,40;30,1000;1100,1000;640,30;640,990"
# shellcheck disable=SC2054,SC2191 # each element is the scene tool's INDEX=X,Y, as written
readonly kLinkedPoints=(0=1279,0 1=0,1023 2=640,512 3=20,20 4=1200,40 5=30,1000 6=1100,1000
    7=640,30 8=640,990)
# e2e_point_options POINT...: the scene tool's options that move each point.
e2e_point_options() {
    local point
    for point in "$@"; do printf -- '--point\n%s\n' "$point"; done
}
mapfile -t pastedOptions < <(e2e_point_options "${kPastedPoints[@]}")
mapfile -t linkedOptions < <(e2e_point_options "${kLinkedPoints[@]}")

e2e_assert_pixel "$kBackgroundX" "$kBackgroundY" 255 000000
wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d user32.MessageBeep /f \
    >"$workDir/reg.log" 2>&1 || e2e_fail "the relay setting was not written; see $workDir/reg.log"
WINEDEBUG=+relay e2e_start_editor
e2e_scene initial
e2e_expect_frame initial "$expectedFrame"
e2e_take_keyboard

e2e_beeps() { grep -c 'Call user32.MessageBeep' "$workDir/editor.log" || true; }

e2e_beeped() { [ "$(e2e_beeps)" -gt "$beepsBefore" ]; }

# e2e_paste_curve LABEL FILE SCENE_OPTIONS...: the file pasted shows the scene.
e2e_paste_curve() {
    local label=$1 file=$2
    shift 2
    e2e_scene "$label" "$@"
    e2e_set_clipboard "$file"
    e2e_paste_shows "$label" "$expectedFrame"
}

# e2e_refused_paste LABEL FILE [TARGET]: the paste beeps, once, and the curve stays the
# pasted one.
e2e_refused_paste() {
    local label=$1
    shift
    e2e_set_clipboard "$@"
    e2e_wait_for_wine
    beepsBefore=$(e2e_beeps)
    e2e_key ctrl+v
    e2e_wait_for "a paste to beep for $label" e2e_beeped
    lastPaste=$SECONDS
    e2e_expect_frame "refused-$label" "$workDir/pasted-expected.rgb"
    echo "refused, with a beep: $label"
}

# A curve text as a copy brings it, with a line end.
printf '%s\n' "$kPastedText" >"$workDir/pasted.txt"
e2e_paste_curve pasted "$workDir/pasted.txt" "${pastedOptions[@]}"

# The page's link, the lane switch's ?lanes=4 and all, with a space before it.
printf ' http://127.0.0.1:8000/?lanes=4#%s' "$kLinkedText" >"$workDir/link.txt"
e2e_paste_curve linked "$workDir/link.txt" "${linkedOptions[@]}"

# The link's curve undone: the pasted curve is back; and redone, and undone again.
e2e_key ctrl+z
e2e_expect_frame linked-undone "$workDir/pasted-expected.rgb"
e2e_key ctrl+y
e2e_expect_frame linked-redone "$workDir/linked-expected.rgb"
e2e_key ctrl+z
e2e_expect_frame linked-undone-again "$workDir/pasted-expected.rgb"

printf 'points=1,2;3,4' >"$workDir/short.txt"
e2e_refused_paste two-points "$workDir/short.txt"
printf '%s%s' "$kLinkedText" "$kLinkedText" >"$workDir/twice.txt"
e2e_refused_paste pasted-twice "$workDir/twice.txt"
printf 'http://127.0.0.1:8000/?lanes=4' >"$workDir/no-curve.txt"
e2e_refused_paste link-without-curve "$workDir/no-curve.txt"
printf -- '-points=1,2' >"$workDir/minus.txt"
e2e_refused_paste leading-minus "$workDir/minus.txt"
# Megabytes: a curve text, then far more than any shell reads.
{
    printf '%s' "$kLinkedText"
    head -c 3000000 /dev/zero | tr '\0' ' '
    printf 'x'
} >"$workDir/huge.txt"
e2e_refused_paste huge "$workDir/huge.txt"
convert -size 16x16 xc:red "$workDir/picture.png"
e2e_refused_paste picture "$workDir/picture.png" image/png
e2e_end_clipboard_owner

# An empty clipboard, and one that another program keeps open. (Wine passes an empty X
# selection on as the text it held before, so the empty one is made from Windows.)
e2e_beep_after_paste() {
    beepsBefore=$(e2e_beeps)
    e2e_key ctrl+v
    e2e_wait_for "a paste to beep for $1" e2e_beeped
    e2e_expect_frame "refused-$1" "$workDir/pasted-expected.rgb"
    echo "refused, with a beep: $1"
}
e2e_helper clipboard empty || e2e_fail "the clipboard was not emptied"
e2e_beep_after_paste empty
# Straight to its file, since a pipe's reader would keep the line until the helper ends.
wine "$E2E_HELPERS/e2e-clipboard.exe" hold "$workDir/release" >"$workDir/hold.log" 2>&1 &
holder=$!
e2e_held() { grep -q '^held' "$workDir/hold.log"; }
e2e_wait_for "the clipboard to be held open" e2e_held
e2e_beep_after_paste held-open
touch "$workDir/release"
wait "$holder" || e2e_fail "the program that held the clipboard failed; see $workDir/hold.log"

# Ctrl+C: the pasted curve's text, as the program writes it.
e2e_copy_shows "$kPastedText"

# The pasted curve undone: the start's curve is back.
e2e_key ctrl+z
e2e_expect_frame pasted-undone "$workDir/initial-expected.rgb"
e2e_copy_shows "$kInitialText"
echo "PASS: Ctrl+V places a curve or a link as one step and refuses the rest with a beep;" \
    "Ctrl+C copies the curve's text"

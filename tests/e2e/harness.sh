# shellcheck shell=bash
# Shared by the end-to-end tests, which source it: the Wine and Xvfb session of
# tests/wine/session.sh, and on top of it input given as a user gives it, the Win32 helper
# programs, and frames compared with the scene tool's.
#
# ctest sets, besides what the session needs (E2E_SCENE_TOOL among it): E2E_HELPERS, the
# folder of the Win32 helper programs.

source "$(dirname "${BASH_SOURCE[0]}")/../wine/session.sh"

# A pixel that is black background in the start-of-run scene, far from everything drawn:
# a click there gives the window the keyboard and changes nothing.
readonly kBackgroundX=1200
readonly kBackgroundY=1000

# Runs one of the Win32 helper programs in the editor's prefix; its console output comes
# with Windows line ends.
e2e_helper() {
    local helper=$1
    shift
    e2e_require_env E2E_HELPERS
    wine "$E2E_HELPERS/e2e-$helper.exe" "$@" | tr -d '\r'
}

# --- input, as a user gives it, in frame coordinates ------------------------------------------

e2e_mouse_to() { xdotool mousemove --sync $((clientX + $1)) $((clientY + $2)); }
e2e_press_at() { e2e_mouse_to "$1" "$2" && xdotool mousedown 1; }
e2e_release() { xdotool mouseup 1; }
e2e_click_at() { e2e_mouse_to "$1" "$2" && xdotool click 1; }

# Keys reach the window only once it has the keyboard; a click on the background gives it.
e2e_take_keyboard() { e2e_click_at "$kBackgroundX" "$kBackgroundY"; }
e2e_key() { xdotool key "$1"; }

# --- the X clipboard, which Wine shares ---------------------------------------------------
#
# What was seen of Wine's clipboard here: a program that opens the clipboard gets what
# Wine last read of X's selection, and Wine reads it again at most every 2 s; so a paste
# waits until that long after the one before, and is given again until the program shows
# that it read the text set. And where a text is set on X just after the program's own
# Ctrl+C, Wine's clipboard manager, which then gives up the selection, at times never
# answers the paste's GetClipboardData: a test copies from the program only at its end.

# e2e_set_clipboard FILE [TARGET]: X's clipboard holds the file's bytes, as text or as the
# target given. xclip keeps the selection until another client takes it; -quiet keeps it
# in front, so that the test knows it and ends it before setting the next one. Returns once
# xclip serves the selection.
clipboardOwner=""
e2e_set_clipboard() {
    local file=$1 target=${2:-UTF8_STRING}
    e2e_end_clipboard_owner
    xclip -selection clipboard -quiet -t "$target" -i "$file" >/dev/null 2>&1 &
    clipboardOwner=$!
    e2e_wait_for "xclip to hold $file on the clipboard" e2e_clipboard_holds "$file" "$target"
}
e2e_clipboard_holds() {
    xclip -selection clipboard -o -t "$2" 2>/dev/null | cmp -s - "$1"
}
e2e_end_clipboard_owner() {
    [ -n "$clipboardOwner" ] || return 0
    kill "$clipboardOwner" 2>/dev/null || true
    wait "$clipboardOwner" 2>/dev/null || true
    clipboardOwner=""
}
e2e_clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }

# e2e_copy_shows TEXT: Ctrl+C, and the clipboard comes to hold exactly the text.
e2e_copy_shows() {
    e2e_key ctrl+c
    timeoutReport=e2e_report_clipboard \
        e2e_wait_for "Ctrl+C to put $1 on the clipboard" e2e_clipboard_is "$1"
}
e2e_report_clipboard() {
    echo "the clipboard holds: $(xclip -selection clipboard -o 2>&1 | head -c 200)" >&2
    e2e_check_running
}

# Wine's own limit between two reads of X's selection, and a margin.
readonly kWineSelectionSeconds=3
lastPaste=0
e2e_wait_for_wine() {
    while [ $((SECONDS - lastPaste)) -lt "$kWineSelectionSeconds" ]; do sleep 0.2; done
}

# e2e_paste_until DESCRIPTION CONDITION...: Ctrl+V, again every few seconds (should Wine
# hand over what it held before), until the condition holds.
e2e_paste_until() {
    local description=$1
    shift
    e2e_wait_for_wine
    pastedAt=$((SECONDS - kWineSelectionSeconds))
    e2e_wait_for "$description after Ctrl+V" e2e_pasted "$@"
    lastPaste=$SECONDS
}
e2e_pasted() {
    if [ $((SECONDS - pastedAt)) -ge "$kWineSelectionSeconds" ]; then
        e2e_key ctrl+v
        pastedAt=$SECONDS
    fi
    "$@"
}

# e2e_paste_shows LABEL EXPECTED: the paste comes to show exactly the expected frame.
e2e_paste_shows() { frameWait=e2e_paste_until e2e_expect_frame "$@"; }

# --- frames -------------------------------------------------------------------------------

e2e_need_scene_tool() {
    e2e_require_env E2E_SCENE_TOOL
    [ -x "$E2E_SCENE_TOOL" ] ||
        e2e_fail "the scene tool $E2E_SCENE_TOOL is missing: build the windows preset" \
            "(cmake --build --preset windows), which builds it in EDITOR_NATIVE_TOOLS_DIR" \
            "where the native compiler is installed (bash scripts/install-deps all)"
}

# e2e_scene NAME [TOOL OPTIONS...]: the scene tool's frame, kept as NAME-expected.rgb.
e2e_scene() {
    local name=$1
    shift
    expectedFrame=$workDir/$name-expected.rgb
    "$E2E_SCENE_TOOL" "$@" --out "$expectedFrame" || e2e_fail "the scene tool failed for $name: $*"
}

# e2e_assert_pixel X Y ID RGB [TOOL OPTIONS...]: the scene holds that pick id and colour
# at (X, Y), so that a test's chosen pixel still is what the test takes it for.
e2e_assert_pixel() {
    local x=$1 y=$2 id=$3 rgb=$4
    shift 4
    local got
    got=$("$E2E_SCENE_TOOL" "$@" --pick "$x,$y")
    [ "$got" = "$x,$y id=$id rgb=$rgb" ] ||
        e2e_fail "the test's pixel is not what it takes it for:" \
            "expected id=$id rgb=$rgb, got '$got'"
}

# e2e_expect_frame LABEL EXPECTED: the window comes to show exactly the expected frame;
# frameWait, where the caller sets it, is the wait that brings it (e2e_paste_until).
e2e_expect_frame() {
    local label=$1 expected=$2 actual=$workDir/$1-actual.rgb
    timeoutReport=e2e_report_shown_frame \
        "${frameWait:-e2e_wait_for}" "the window to show the $label frame" e2e_shows_frame
    rm -f "$actual"
}

# Read by the two below from e2e_expect_frame's locals.
e2e_shows_frame() {
    e2e_capture "$actual" && cmp -s "$actual" "$expected" && return 0
    e2e_check_running
    return 1
}
e2e_report_shown_frame() { e2e_report_difference "$label" "$expected" "$actual"; }

e2e_report_difference() {
    local label=$1 expected=$2 actual=$3
    local firstByte pixel x y count
    firstByte=$(cmp "$actual" "$expected" 2>/dev/null | awk '{print $5}' | tr -d ,) || true
    convert -size "$kFrameSize" -depth 8 "rgb:$actual" "$workDir/$label-actual.png"
    convert -size "$kFrameSize" -depth 8 "rgb:$expected" "$workDir/$label-expected.png"
    count=$(compare -metric AE "$workDir/$label-actual.png" "$workDir/$label-expected.png" \
        "$workDir/$label-diff.png" 2>&1 >/dev/null) || true
    if [ -n "$firstByte" ]; then
        pixel=$(((firstByte - 1) / 3))
        x=$((pixel % kFrameWidth))
        y=$((pixel / kFrameWidth))
        e2e_fail "$label: after ${kWaitSeconds}s the window still differs from the expected" \
            "frame in $count pixels, the first at ($x, $y), which shows" \
            "$(e2e_rgb_at "$actual" "$pixel") instead of $(e2e_rgb_at "$expected" "$pixel");" \
            "see $label-*.png in $workDir"
    fi
    e2e_fail "$label: the capture $actual is not a whole frame"
}

e2e_rgb_at() { od -An -tx1 -j $(($2 * 3)) -N 3 "$1" | tr -d ' \n'; }

# The position parameter of a mouse message at frame pixel (x, y), as a hex literal.
e2e_lparam() { printf '0x%04X%04X' "$2" "$1"; }

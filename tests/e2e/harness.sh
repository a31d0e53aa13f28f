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

# e2e_expect_frame LABEL EXPECTED: the window comes to show exactly the expected frame.
e2e_expect_frame() {
    local label=$1 expected=$2 actual=$workDir/$1-actual.rgb
    timeoutReport=e2e_report_shown_frame \
        e2e_wait_for "the window to show the $label frame" e2e_shows_frame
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

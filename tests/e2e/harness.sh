# Shared by the end-to-end tests, which source it: a private X display and Wine prefix per
# test, the editor started and found, its client area captured pixel for pixel, frames
# compared with the scene tool's, and input given as a user gives it. Every helper that
# waits polls with a time limit, and every failure says what was expected and where the
# captures are kept.
#
# ctest sets: E2E_PROGRAM (the .exe), E2E_LANES (avx or sse2), E2E_SCENE_TOOL,
# E2E_HELPERS (folder of the Win32 helper programs), E2E_PREFIX_TEMPLATE, E2E_WORK_ROOT.

set -euo pipefail

readonly kFrameWidth=1280
readonly kFrameHeight=1024
readonly kFrameSize=${kFrameWidth}x${kFrameHeight}
readonly kWaitSeconds=${E2E_WAIT_SECONDS:-30}
readonly kSkipExitCode=77
readonly kTitlePrefix="Bspline curves editor, F1 - switching on/off animation"

# A pixel that is black background in the start-of-run scene, far from everything drawn:
# a click there gives the window the keyboard and changes nothing.
readonly kBackgroundX=1200
readonly kBackgroundY=1000

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_require_env() {
    local name
    for name in "$@"; do
        [ -n "${!name:-}" ] ||
            e2e_fail "$name is not set: run this test through ctest in the windows build"
    done
}

# --- the test's own X display, Wine prefix and clean-up ----------------------------------

e2e_begin() {
    e2e_require_env E2E_PROGRAM E2E_LANES E2E_HELPERS E2E_PREFIX_TEMPLATE E2E_WORK_ROOT
    testName=$1
    workDir=$E2E_WORK_ROOT/$testName
    rm -rf "$workDir"
    mkdir -p "$workDir"
    trap e2e_end EXIT
    trap 'exit 130' INT TERM
    e2e_skip_without_avx
    e2e_start_display
    e2e_copy_prefix
}

e2e_skip_without_avx() {
    if [ "$E2E_LANES" = avx ] && ! grep -qw avx /proc/cpuinfo; then
        echo "SKIPPED: this processor has no AVX, which curve-editor-avx needs"
        exit "$kSkipExitCode"
    fi
}

e2e_start_display() {
    local displayFile=$workDir/display
    # There before the server writes to it, so that the wait below can read it at once.
    : >"$displayFile"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$displayFile" \
        2>"$workDir/xvfb.log" &
    xvfbPid=$!
    e2e_wait_for "the X server to start (log: $workDir/xvfb.log)" e2e_display_ready "$displayFile"
    DISPLAY=:$(head -n 1 "$displayFile")
    export DISPLAY
}

# -displayfd writes the display number and a newline once the server accepts clients.
e2e_display_ready() {
    kill -0 "$xvfbPid" 2>/dev/null || e2e_fail "Xvfb ended at start; see $workDir/xvfb.log"
    [ "$(wc -l <"$1")" -ge 1 ]
}

e2e_copy_prefix() {
    [ -f "$E2E_PREFIX_TEMPLATE/system.reg" ] ||
        e2e_fail "no prepared Wine prefix at $E2E_PREFIX_TEMPLATE" \
            "(the test e2e_prepare_prefix makes it)"
    export WINEPREFIX=$workDir/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    cp -a "$E2E_PREFIX_TEMPLATE" "$WINEPREFIX"
}

# Ends what this test started: the editor and every other process of its private prefix,
# then its X server. The captures stay when the test failed.
e2e_end() {
    local status=$?
    trap - EXIT
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
        rm -rf "$WINEPREFIX"
    fi
    if [ -n "${xvfbPid:-}" ]; then
        kill "$xvfbPid" 2>/dev/null || true
        wait "$xvfbPid" 2>/dev/null || true
    fi
    if [ "$status" -eq 0 ] || [ "$status" -eq "$kSkipExitCode" ]; then
        rm -rf "$workDir"
    else
        echo "captures and logs kept in $workDir" >&2
    fi
    exit "$status"
}

# e2e_wait_for DESCRIPTION COMMAND...: runs COMMAND in this shell until it succeeds.
e2e_wait_for() {
    local description=$1
    shift
    local deadline=$((SECONDS + kWaitSeconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] ||
            e2e_fail "timed out after ${kWaitSeconds}s waiting for $description"
        sleep 0.1
    done
}

# --- the editor -----------------------------------------------------------------------------

e2e_start_editor() {
    wine "$E2E_PROGRAM" >"$workDir/editor.log" 2>&1 &
    editorPid=$!
    e2e_wait_for "the editor's window to show" e2e_find_window
    e2e_read_client_place
}

e2e_find_window() {
    e2e_check_running
    windowId=$(xdotool search --onlyvisible --name "^$kTitlePrefix" 2>/dev/null | head -n 1) || true
    [ -n "$windowId" ]
}

e2e_check_running() {
    if ! kill -0 "$editorPid" 2>/dev/null; then
        local code=0
        wait "$editorPid" || code=$?
        e2e_fail "the editor ended unexpectedly with exit code $code (output: $workDir/editor.log)"
    fi
}

# With no window manager the X window is the client area, a few pixels from the origin.
e2e_read_client_place() {
    local info width height
    info=$(xwininfo -id "$windowId")
    clientX=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    clientY=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    width=$(awk '/Width:/ {print $2}' <<<"$info")
    height=$(awk '/Height:/ {print $2}' <<<"$info")
    [ "${width}x${height}" = "$kFrameSize" ] ||
        e2e_fail "the client area measures ${width}x${height}, not $kFrameSize"
}

# e2e_expect_exit CODE: the editor ends by itself, with that exit code.
e2e_expect_exit() {
    e2e_wait_for "the editor to end" e2e_editor_ended
    local code=0
    wait "$editorPid" || code=$?
    [ "$code" -eq "$1" ] || e2e_fail "the editor ended with exit code $code, expected $1"
}

e2e_editor_ended() { ! kill -0 "$editorPid" 2>/dev/null; }

# Runs one of the Win32 helper programs in the editor's prefix; its console output comes
# with Windows line ends.
e2e_helper() {
    local helper=$1
    shift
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

e2e_capture() {
    import -window root -crop "${kFrameSize}+${clientX}+${clientY}" +repage -depth 8 rgb:- >"$1"
}

# Two captures in a row that are equal: a frame that the loop keeps drawing the same.
e2e_capture_settled() {
    local out=$1 previous=$workDir/previous.rgb
    e2e_capture "$previous"
    e2e_wait_for "the window to show the same frame twice in a row" \
        e2e_capture_again "$out" "$previous"
    rm -f "$previous"
}

e2e_capture_again() {
    e2e_capture "$1"
    cmp -s "$1" "$2" && return 0
    mv "$1" "$2"
    return 1
}

e2e_need_scene_tool() {
    e2e_require_env E2E_SCENE_TOOL
    [ -x "$E2E_SCENE_TOOL" ] ||
        e2e_fail "the scene tool $E2E_SCENE_TOOL is missing: build the native preset first" \
            "(cmake --workflow --preset native), or point EDITOR_NATIVE_TOOLS_DIR at a native build"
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
    local deadline=$((SECONDS + kWaitSeconds))
    until e2e_capture "$actual" && cmp -s "$actual" "$expected"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            e2e_report_difference "$label" "$expected" "$actual"
        fi
        e2e_check_running
        sleep 0.1
    done
    rm -f "$actual"
}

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

# The colours that a captured frame holds, as rrggbb words, one per line.
e2e_frame_colours() {
    convert -size "$kFrameSize" -depth 8 "rgb:$1" -unique-colors -depth 8 txt:- |
        awk 'NR > 1 {print tolower(substr($3, 2, 6))}'
}

# The position parameter of a mouse message at frame pixel (x, y), as a hex literal.
e2e_lparam() { printf '0x%04X%04X' "$2" "$1"; }

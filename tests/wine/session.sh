# shellcheck shell=bash
# The Wine and Xvfb harness of the end-to-end and stress tests, which source it (through
# tests/e2e/harness.sh and tests/stress/stress.sh): a private X display and Wine prefix
# per test, the editor started, watched and found, its client area captured pixel for
# pixel, and the clean-up. Every helper that waits polls with a time limit; every failure
# says what was expected and where the logs are kept.
#
# ctest sets (add_wine_test, tests/wine/CMakeLists.txt): E2E_PROGRAM (the .exe), E2E_LANES
# (its variant's name), E2E_WINDOW_TITLE and E2E_REFUSAL (its texts), E2E_SCENE_TOOL (the
# native scene tool of its variant), WINE_PREFIX_TEMPLATE (the build folder's prefix, see
# prefix.sh) and E2E_WORK_ROOT (where each test keeps its files), all from its row in
# cmake/variants.cmake.

set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prefix.sh"

readonly kFrameWidth=1280
readonly kFrameHeight=1024
readonly kFrameSize=${kFrameWidth}x${kFrameHeight}
readonly kSkipExitCode=77
# Limits, not delays: every wait ends as soon as its condition holds. They are generous
# because a loaded machine of two cores may take many times as long as an idle one; the
# editor's first start, with Wine starting its own services in a fresh prefix, most of all.
readonly kWaitSeconds=${E2E_WAIT_SECONDS:-60}
readonly kStartSeconds=${E2E_START_SECONDS:-120}
readonly kTitlePrefix="Bspline curves editor, F1 - switching on/off animation"
# A wait longer than this says what it waits for, so that a slow run is never silent.
readonly kProgressSeconds=10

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

# e2e_wait_for DESCRIPTION COMMAND...: runs COMMAND in this shell until it succeeds, for at
# most kWaitSeconds (or waitLimit seconds, where the caller sets it), and says every
# kProgressSeconds what it is waiting for. At the limit it fails; where the caller sets
# timeoutReport, that command says why first.
e2e_wait_for() {
    local description=$1
    shift
    local limit=${waitLimit:-$kWaitSeconds} started=$SECONDS noted=0 waited
    until "$@"; do
        waited=$((SECONDS - started))
        if [ "$waited" -ge "$limit" ]; then
            [ -z "${timeoutReport:-}" ] || "$timeoutReport"
            e2e_fail "timed out after ${limit}s waiting for $description"
        fi
        if [ "$waited" -ge $((noted + kProgressSeconds)) ]; then
            echo "progress: waiting for $description, ${waited}s so far of at most ${limit}s"
            noted=$waited
        fi
        sleep 0.1
    done
}

# --- the test's own X display, Wine prefix and clean-up ----------------------------------

e2e_begin() {
    e2e_require_env E2E_PROGRAM E2E_LANES E2E_WINDOW_TITLE E2E_REFUSAL E2E_SCENE_TOOL \
        WINE_PREFIX_TEMPLATE E2E_WORK_ROOT
    testName=$1
    workDir=$E2E_WORK_ROOT/$testName
    rm -rf "$workDir"
    mkdir -p "$workDir"
    trap e2e_end EXIT
    trap 'exit 130' INT TERM
    e2e_skip_where_processor_lacks
    e2e_start_display
    e2e_copy_prefix
}

# The native scene tool of the program's variant makes the same processor check first and
# ends with the skip code where it fails; a pick is the least that it can be asked to do.
e2e_skip_where_processor_lacks() {
    local code=0 said
    said=$("$E2E_SCENE_TOOL" --passes 1 --pick 0,0 2>&1 >/dev/null) || code=$?
    [ "$code" -eq 0 ] && return 0
    if [ "$code" -eq "$kSkipExitCode" ]; then
        echo "SKIPPED: this processor lacks what $(basename "$E2E_PROGRAM") needs ($said)"
        exit "$kSkipExitCode"
    fi
    e2e_fail "the scene tool $E2E_SCENE_TOOL ended with exit code $code: $said"
}

# -noreset: an X server resets when its last client leaves, and drops every connection
# still being made at that moment. Without it, a window search or capture that ended
# just as Wine's desktop process connected left that process without a display, and the
# editor without a window: it ended at once with exit code 1.
e2e_start_display() {
    local displayFile=$workDir/display
    # There before the server writes to it, so that the wait below can read it at once.
    : >"$displayFile"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$displayFile" \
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

# Wine's errors stay on (WINEDEBUG fixme-all shows them, as Wine does by default, without
# its notes on what it does not implement), so that a failed start says why.
e2e_copy_prefix() {
    wine_prefix_template_ready "$WINE_PREFIX_TEMPLATE" || e2e_fail "no Wine prefix to copy"
    export WINEPREFIX=$workDir/wineprefix WINEDEBUG=${WINEDEBUG:-fixme-all}
    wine_prefix_copy "$WINE_PREFIX_TEMPLATE" "$WINEPREFIX"
}

# Ends what this test started: the editor and every other process of its private prefix,
# then its X server. The captures and logs stay when the test failed.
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

# --- the editor -----------------------------------------------------------------------------

# Starts the editor and waits for its window; sets windowId and the client area's place.
e2e_start_editor() {
    wine "$E2E_PROGRAM" >"$workDir/editor.log" 2>&1 &
    editorPid=$!
    waitLimit=$kStartSeconds e2e_wait_for "the editor's window to show" e2e_find_window
    awaitedShown=1
    e2e_read_client_place
}

e2e_find_window() {
    e2e_check_running
    windowId=$(xdotool search --onlyvisible --name "^$kTitlePrefix" 2>/dev/null | head -n 1) || true
    [ -n "$windowId" ]
}

# What the test waits to see of the editor first, and whether it showed; a test that
# expects something else than the window sets awaited, and awaitedShown once it is there.
awaited="its window"
awaitedShown=0

# Fails when the editor is no longer running, with what Wine and the X server said. The
# exit code alone cannot tell a failed start from a crash: both may give 1.
e2e_check_running() {
    kill -0 "$editorPid" 2>/dev/null && return 0
    local code=0
    wait "$editorPid" || code=$?
    local when="before $awaited showed"
    [ "$awaitedShown" -eq 1 ] && when="after $awaited showed"
    {
        echo "FAIL: the editor ended unexpectedly with exit code $code, $when"
        e2e_print_log "what Wine said" "$workDir/editor.log"
        e2e_print_log "what the X server said" "$workDir/xvfb.log" "$kXvfbProbeLines"
    } >&2
    exit 1
}

# What Xvfb -displayfd writes for each display it finds in use and skips while it looks
# for a free one: not errors.
readonly kXvfbProbeLines='^_XSERVTrans'

# e2e_print_log WHAT FILE [IGNORED]: the last lines of a log, leaving out those that match
# the pattern IGNORED (blank lines where none is given), or that it holds nothing else.
e2e_print_log() {
    local lines
    lines=$(grep -avE "${3:-^$}" "$2" 2>/dev/null | tail -n 20) || true
    if [ -n "$lines" ]; then
        echo "--- $1 (the last lines of $2):"
        echo "$lines"
    else
        echo "--- $1: nothing ($2)"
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
# Without a window manager Wine holds the window's destruction for 2 s, waiting for one
# (README, "Quitting without a window manager"): the limit allows for it.
e2e_expect_exit() {
    e2e_wait_for "the editor to end" e2e_editor_ended
    local code=0
    wait "$editorPid" || code=$?
    if [ "$code" -ne "$1" ]; then
        e2e_print_log "what Wine said" "$workDir/editor.log" >&2
        e2e_fail "the editor ended with exit code $code, expected $1"
    fi
}

e2e_editor_ended() { ! kill -0 "$editorPid" 2>/dev/null; }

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

# The colours that a captured frame holds, as rrggbb words, one per line.
e2e_frame_colours() {
    convert -size "$kFrameSize" -depth 8 "rgb:$1" -unique-colors -depth 8 txt:- |
        awk 'NR > 1 {print tolower(substr($3, 2, 6))}'
}

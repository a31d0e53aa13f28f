# shellcheck shell=bash
# Shared by the stress tests, which source it: the Wine and Xvfb session of
# tests/wine/session.sh, and on top of it the driver program that posts the editor its
# messages from inside the same Wine session, and the checks of frames captured while it
# runs.
#
# ctest sets, besides what the session needs: STRESS_DRIVER (the driver of the program's
# lane width).

source "$(dirname "${BASH_SOURCE[0]}")/../wine/session.sh"

e2e_require_env STRESS_DRIVER

# A seed for the random messages, printed so that a failing run can be repeated with
# EDITOR_STRESS_SEED.
stress_seed() {
    local seed=${EDITOR_STRESS_SEED:-$(( $(date +%s) % 1000000 ))}
    echo "seed $seed (repeat with EDITOR_STRESS_SEED=$seed)" >&2
    echo "$seed"
}

# stress_driver ARGS...: the driver in the editor's prefix, its console line ends removed.
stress_driver() { wine "$STRESS_DRIVER" "$@" | tr -d '\r'; }

# Before any input: where the editor keeps its curve record.
stress_locate_record() {
    record=$(stress_driver locate) || e2e_fail "the driver could not find the editor's curve record"
    echo "curve record at $record"
}

# A line at least this often while a run goes on, which scripts/test-all shows as it comes.
# shellcheck disable=SC2034 # read by the tests that source this file
readonly kProgressEverySeconds=10
stress_progress() { echo "progress: $*"; }

# stress_last_report LOG: the driver's latest line, or that it has said nothing yet.
stress_last_report() { tr -d '\r' <"$1" | tail -n 1 | grep . || echo "the driver has not reported yet"; }

# The real pointer stays off the window, so that only posted messages reach it.
stress_park_pointer() { xdotool mousemove --sync 1500 1150; }

# Every frame the editor draws holds the background, the curve, the polygon and the
# markers, and nothing else; a torn or garbled copy would show other colours.
readonly kFrameColours="000000 00ff00 ff0000 ffffff"

# stress_capture_during NAME: a capture while input arrives, checked for its colours and
# counted among the distinct frames seen.
stress_capture_during() {
    local frame=$workDir/$1.rgb colour
    e2e_capture "$frame"
    for colour in $(e2e_frame_colours "$frame"); do
        case " $kFrameColours " in
            *" $colour "*) ;;
            *) e2e_fail "the frame $frame holds the colour $colour; only $kFrameColours are drawn" ;;
        esac
    done
    local sum
    sum=$(md5sum <"$frame" | cut -d' ' -f1)
    capturesTaken=$((capturesTaken + 1))
    grep -qx "$sum" "$workDir/frame-sums" 2>/dev/null || echo "$sum" >>"$workDir/frame-sums"
    rm -f "$frame"
}

stress_distinct_captures() { wc -l <"$workDir/frame-sums"; }

# The frame settled with the animation off is exactly what the core draws for the points
# in the editor's memory: all of them inside the frame, each square at its point.
stress_check_settled_frame() {
    local settled=$workDir/settled.rgb
    e2e_capture_settled "$settled"
    stress_driver check-frame "$record" "$(winepath -w "$settled")" ||
        e2e_fail "the settled frame is not what the core draws; see $workDir"
}

stress_quit_with_escape() {
    stress_driver key 0x1B || e2e_fail "could not post Escape"
    e2e_expect_exit 0
}

# Waits for the driver started in the background, shows its log, and fails when the driver
# failed or the editor has stopped.
stress_finish_driver() {
    local pid=$1 log=$2 what=$3 code=0
    wait "$pid" || code=$?
    tr -d '\r' <"$log"
    [ "$code" -eq 0 ] || e2e_fail "$what failed with code $code (124: timed out)"
    e2e_check_running
}

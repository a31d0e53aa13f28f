#!/usr/bin/env bash
# F1 hides the polygon and the markers while the points travel, and F1 again shows them
# where the animation left them, and stops it. Each frame read back must be one that the
# core draws after some number of animation steps from the start-of-run scene.
source "$(dirname "$0")/harness.sh"
e2e_begin "animation-$E2E_LANES"
e2e_need_scene_tool

e2e_frame_shows_only_curve() {
    e2e_capture "$1"
    [ "$(e2e_frame_colours "$1" | tr '\n' ' ')" = "000000 ffffff " ]
}

e2e_frame_shows_markers() {
    e2e_capture "$1"
    e2e_frame_colours "$1" | grep -qx ff0000
}

e2e_assert_pixel "$kBackgroundX" "$kBackgroundY" 255 000000
e2e_start_editor
e2e_scene initial
e2e_expect_frame initial "$expectedFrame"
e2e_take_keyboard

# While the points travel, a capture can catch the window half way through a copy and
# show parts of two frames; a few captures in a row cannot all do so.
kRunningCaptures=4
running=$workDir/running.rgb
e2e_key F1
runningSteps=""
for attempt in $(seq "$kRunningCaptures"); do
    e2e_wait_for "F1 to hide the polygon and the markers" e2e_frame_shows_only_curve "$running"
    if runningSteps=$("$E2E_SCENE_TOOL" --find-steps "$running" --animating 1 \
        --out "$workDir/running-closest.rgb"); then
        break
    fi
    runningSteps=""
    cp "$running" "$workDir/running-unmatched-$attempt.rgb"
done
[ -n "$runningSteps" ] ||
    e2e_fail "none of $kRunningCaptures frames shown while animating is one that the core" \
        "draws; see $workDir"
echo "while animating: the frame after $runningSteps steps"

stopped=$workDir/stopped.rgb
e2e_key F1
e2e_wait_for "F1 again to show the markers" e2e_frame_shows_markers "$stopped"
# Settled: two captures in a row alike, so the animation has stopped.
e2e_capture_settled "$stopped"
stoppedSteps=$("$E2E_SCENE_TOOL" --find-steps "$stopped" --animating 0 \
    --out "$workDir/stopped-closest.rgb") ||
    e2e_fail "the frame shown after F1 again is none that the core draws for points the" \
        "animation reaches; see $workDir"
echo "after F1 again: the points after $stoppedSteps steps"
[ "$stoppedSteps" -gt "$runningSteps" ] ||
    e2e_fail "the points were not moved on after the frame of $runningSteps steps"
echo "PASS: F1 hides the overlay and animates, F1 again shows the moved points and stops"

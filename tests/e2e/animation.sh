#!/usr/bin/env bash
# F1 hides the polygon and the markers while the points travel, and F1 again shows them
# where the animation left them, and stops it. Each frame read back must be one that the
# core draws after some number of animation steps from the start-of-run scene.
source "$(dirname "$0")/harness.sh"
e2e_need_scene_tool
e2e_begin "animation-$E2E_LANES"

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

# The search for the number of steps a frame shows is bounded by what the editor can have
# done: it takes one animation step a pass, and every pass pauses 3 ms, so it cannot have
# taken more steps than a pass every millisecond would since F1 was sent.
readonly kMaxStepsPerSecond=1000
readonly kStepSlack=50

# e2e_steps_since START: the most steps the editor can have taken since START, a
# $EPOCHREALTIME.
e2e_steps_since() {
    awk -v start="$1" -v now="$EPOCHREALTIME" -v rate="$kMaxStepsPerSecond" \
        -v slack="$kStepSlack" 'BEGIN { printf "%d\n", (now - start) * rate + slack }'
}

# e2e_find_steps CAPTURE ANIMATING MAX_STEPS: the steps after which the core draws CAPTURE.
e2e_find_steps() {
    "$E2E_SCENE_TOOL" --find-steps "$1" --animating "$2" --max-steps "$3" \
        --out "${1%.rgb}-closest.rgb"
}

# The captures come first and the searches after them, so that the time a search takes
# does not lengthen the run it searches. While the points travel, a capture can catch the
# window half way through a copy and show parts of two frames; a few captures in a row
# cannot all do so.
readonly kRunningCaptures=4
e2e_key F1
f1Sent=$EPOCHREALTIME
runningBounds=()
for attempt in $(seq "$kRunningCaptures"); do
    e2e_wait_for "F1 to hide the polygon and the markers" \
        e2e_frame_shows_only_curve "$workDir/running-$attempt.rgb"
    runningBounds+=("$(e2e_steps_since "$f1Sent")")
done
e2e_key F1
stopped=$workDir/stopped.rgb
e2e_wait_for "F1 again to show the markers" e2e_frame_shows_markers "$stopped"
stoppedBound=$(e2e_steps_since "$f1Sent")
# Settled: two captures in a row alike, so the animation has stopped.
e2e_capture_settled "$stopped"

runningSteps=""
for attempt in $(seq "$kRunningCaptures"); do
    running=$workDir/running-$attempt.rgb
    bound=${runningBounds[attempt - 1]}
    if runningSteps=$(e2e_find_steps "$running" 1 "$bound"); then
        echo "while animating: the frame after $runningSteps steps (at most $bound possible)"
        break
    fi
    runningSteps=""
done
[ -n "$runningSteps" ] ||
    e2e_fail "none of $kRunningCaptures frames shown while animating is one that the core" \
        "draws within the steps the editor can have taken; see $workDir"

stoppedSteps=$(e2e_find_steps "$stopped" 0 "$stoppedBound") ||
    e2e_fail "the frame shown after F1 again is none that the core draws for points the" \
        "animation reaches in the $stoppedBound steps the editor can have taken; see $workDir"
echo "after F1 again: the points after $stoppedSteps steps (at most $stoppedBound possible)"
[ "$stoppedSteps" -gt "$runningSteps" ] ||
    e2e_fail "the points were not moved on after the frame of $runningSteps steps"
echo "PASS: F1 hides the overlay and animates, F1 again shows the moved points and stops"

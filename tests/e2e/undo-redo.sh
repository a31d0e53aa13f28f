#!/usr/bin/env bash
# Three drags, each undone with Ctrl+Z and redone with Ctrl+Y and Ctrl+Shift+Z, the frame
# exactly the scene tool's for the points of each step; and a fourth Ctrl+Z at the start,
# and a redo past the last step, change nothing.
source "$(dirname "$0")/harness.sh"
e2e_need_scene_tool
e2e_begin "undo-redo-$E2E_LANES"

# The squares pressed, each inside its point's square in the scene of the drags before.
readonly kDrag3=(596 701 700 420) kDrag5=(995 170 900 600) kDrag0=(7 20 300 500)
e2e_assert_pixel 596 701 3 ff0000
e2e_assert_pixel 995 170 5 ff0000 --point 3=700,420
e2e_assert_pixel 7 20 0 ff0000 --point 3=700,420 --point 5=900,600
e2e_assert_pixel "$kBackgroundX" "$kBackgroundY" 255 000000

e2e_start_editor
e2e_scene initial
e2e_expect_frame initial "$expectedFrame"
e2e_take_keyboard

e2e_drag() {
    e2e_press_at "$1" "$2"
    e2e_mouse_to "$3" "$4"
    e2e_release
}

# The scenes after none, one, two and three drags.
readonly kSteps=("" "--point 3=700,420" "--point 3=700,420 --point 5=900,600"
    "--point 3=700,420 --point 5=900,600 --point 0=300,500")
# e2e_expect_step LABEL N: the window shows the scene after the first N drags.
e2e_expect_step() {
    # shellcheck disable=SC2086 # the step's options are words
    e2e_scene "$1" ${kSteps[$2]}
    e2e_expect_frame "$1" "$expectedFrame"
}

e2e_drag "${kDrag3[@]}"
e2e_expect_step drag-1 1
e2e_drag "${kDrag5[@]}"
e2e_expect_step drag-2 2
e2e_drag "${kDrag0[@]}"
e2e_expect_step drag-3 3

e2e_key ctrl+z
e2e_expect_step undo-1 2
e2e_key ctrl+z
e2e_expect_step undo-2 1
e2e_key ctrl+z
e2e_expect_step undo-3 0
# Nothing before the start: the next redo must then bring back the first drag, not a
# later one.
e2e_key ctrl+z
e2e_key ctrl+y
e2e_expect_step redo-1 1
e2e_key ctrl+y
e2e_expect_step redo-2 2
e2e_key ctrl+shift+z
e2e_expect_step redo-3 3
# Past the last step a redo does nothing: the undo after it takes back the third drag.
e2e_key ctrl+y
e2e_key ctrl+z
e2e_expect_step undo-after-redo 2
echo "PASS: three drags undone and redone, each frame exactly the step's"

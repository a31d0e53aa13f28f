#!/usr/bin/env bash
# A press on the black background starts no drag: moving with the button held and
# releasing leave every point where it was.
source "$(dirname "$0")/harness.sh"
e2e_need_scene_tool
e2e_begin "press-background-$E2E_LANES"

readonly kPressX=1100 kPressY=900
e2e_assert_pixel "$kPressX" "$kPressY" 255 000000

e2e_start_editor
e2e_scene initial
e2e_expect_frame initial "$expectedFrame"

e2e_press_at "$kPressX" "$kPressY"
e2e_mouse_to 700 500
e2e_mouse_to 300 400
e2e_release
e2e_expect_frame after-press "$expectedFrame"

# The window takes its messages in order: once a later drag of point 7 (209, 230) shows,
# the moves above have been handled too, and had they dragged a point it would show.
e2e_assert_pixel 206 230 7 ff0000
e2e_press_at 206 230
e2e_mouse_to 260 560
e2e_release
e2e_scene later-drag --point 7=260,560
e2e_expect_frame later-drag "$expectedFrame"
echo "PASS: a press on the background changes nothing"

#!/usr/bin/env bash
# A drag by a point's red square: the press alone changes nothing, the move puts the point
# at the pointer (not at the spot within the square where the press landed), and after
# the release the pointer no longer carries it.
source "$(dirname "$0")/harness.sh"
e2e_need_scene_tool
e2e_begin "drag-marker-$E2E_LANES"

# Point 3 starts at (600, 700); its square covers columns 595 to 599, rows 698 to 702.
readonly kPressX=596 kPressY=701
e2e_assert_pixel "$kPressX" "$kPressY" 3 ff0000

e2e_start_editor
e2e_scene initial
e2e_expect_frame initial "$expectedFrame"

e2e_press_at "$kPressX" "$kPressY"
e2e_expect_frame pressed "$expectedFrame"

e2e_mouse_to 700 420
e2e_scene moved --point 3=700,420
e2e_expect_frame moved "$expectedFrame"

# After the release, moving on and dragging point 5 (999, 170) by its square must leave
# point 3 where it was dropped; a drag still on would have taken it along.
e2e_assert_pixel 995 170 5 ff0000 --point 3=700,420
e2e_release
e2e_mouse_to 820 300
e2e_press_at 995 170
e2e_mouse_to 900 600
e2e_release
e2e_scene second-drag --point 3=700,420 --point 5=900,600
e2e_expect_frame second-drag "$expectedFrame"
echo "PASS: dragging points by their squares"

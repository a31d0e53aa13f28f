#!/usr/bin/env bash
# Mouse messages posted from another process with positions far outside the frame: a
# press there picks nothing, a move during a drag puts the point at the nearest frame
# pixel, and the program goes on running and drawing.
source "$(dirname "$0")/harness.sh"
e2e_need_scene_tool
e2e_begin "far-positions-$E2E_LANES"

e2e_post() { e2e_helper post-message "$1" "$2" || e2e_fail "post-message $1 $2 failed"; }

e2e_start_editor
# The real pointer stays off the window, so that only posted messages reach it.
xdotool mousemove --sync 1500 1150
e2e_scene initial
e2e_expect_frame initial "$expectedFrame"

for position in 0x7FFF7FFF 0x80008000 0xFFFFFFFF 0x7FFF8000; do
    e2e_post down "$position"
done
e2e_post move "$(e2e_lparam 500 400)"

# Point 4 starts at (999, 70); its square covers columns 994 to 998, rows 68 to 72.
e2e_assert_pixel 996 70 4 ff0000
e2e_post down "$(e2e_lparam 996 70)"
# Each position, with x and y as signed 16-bit values, and the pixel it comes to.
while read -r position x y; do
    e2e_post move "$position"
    e2e_scene "move-$position" --point "4=$x,$y"
    e2e_expect_frame "move-$position" "$expectedFrame"
done <<'EOF_POSITIONS'
0x7FFF7FFF 1279 1023
0x80008000 0 0
0x7FFF8000 0 1023
0x80007FFF 1279 0
0xFFFFFFFF 0 0
EOF_POSITIONS
e2e_post up 0xFFFFFFFF

# Still running and drawing: a drag by hand moves point 4 back into the open. Its square
# is clamped into the frame: columns 0 to 4, rows 3 to 7.
e2e_assert_pixel 1 5 4 ff0000 --point 4=0,0
e2e_press_at 1 5
e2e_mouse_to 640 512
e2e_release
e2e_scene hand-drag --point 4=640,512
e2e_expect_frame hand-drag "$expectedFrame"
e2e_check_running
echo "PASS: far positions pick nothing and drag into the frame"

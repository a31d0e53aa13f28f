#!/usr/bin/env bash
# Curve and polygon pixels carry pick id 0: a press on either, outside every square,
# drags point 0 to the pointer.
source "$(dirname "$0")/harness.sh"
e2e_need_scene_tool
e2e_begin "press-curve-$E2E_LANES"

readonly kCurveX=536 kCurveY=374      # on the white curve, far from every square
readonly kPolygonX=534 kPolygonY=300  # on the green edge from point 2 to point 3
e2e_assert_pixel "$kCurveX" "$kCurveY" 0 ffffff
e2e_assert_pixel "$kPolygonX" "$kPolygonY" 0 00ff00 --point 0=640,900

e2e_start_editor
e2e_scene initial
e2e_expect_frame initial "$expectedFrame"

e2e_press_at "$kCurveX" "$kCurveY"
e2e_mouse_to 640 900
e2e_release
e2e_scene curve-drag --point 0=640,900
e2e_expect_frame curve-drag "$expectedFrame"

e2e_press_at "$kPolygonX" "$kPolygonY"
e2e_mouse_to 200 960
e2e_release
e2e_scene polygon-drag --point 0=200,960
e2e_expect_frame polygon-drag "$expectedFrame"
echo "PASS: presses on the curve and on the polygon drag point 0"

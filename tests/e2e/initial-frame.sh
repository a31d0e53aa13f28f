#!/usr/bin/env bash
# The window shows, pixel for pixel, the frame that the core draws for the start-of-run
# scene once the seam has closed: pixel format, copy and frame loop order in one check.
source "$(dirname "$0")/harness.sh"
e2e_need_scene_tool
e2e_begin "initial-frame-$E2E_LANES"

e2e_start_editor
e2e_scene initial
e2e_expect_frame initial "$expectedFrame"
echo "PASS: the start-of-run frame equals the scene tool's"

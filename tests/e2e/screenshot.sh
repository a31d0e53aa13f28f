#!/usr/bin/env bash
# Saves the editor's window, showing the start-of-run scene, as a PNG: the picture in the
# documentation, taken the way the end-to-end tests read the window, and checked against
# the scene tool's frame before it is kept.
# Usage: screenshot.sh OUTPUT.png (with the environment that ctest gives the e2e tests)
source "$(dirname "$0")/harness.sh"
output=$(realpath -m "$1")
e2e_need_scene_tool
e2e_begin "screenshot-$E2E_LANES"

e2e_start_editor
e2e_scene initial
e2e_expect_frame initial "$expectedFrame"
e2e_capture "$workDir/shown.rgb"
cmp -s "$workDir/shown.rgb" "$expectedFrame" || e2e_fail "the window changed while it was saved"
mkdir -p "$(dirname "$output")"
convert -size "$kFrameSize" -depth 8 "rgb:$workDir/shown.rgb" -strip \
    -define png:compression-level=9 "$output"
echo "saved $output"

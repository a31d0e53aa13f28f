#!/usr/bin/env bash
# On an emulated processor that has what the program needs and nothing newer
# (E2E_CPU_MODEL), the program passes its check and its window shows, pixel for pixel, the
# start-of-run frame that the core draws natively.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/emulation.sh"
e2e_begin "emulated-frame-$E2E_LANES-${E2E_CPU_MODEL//[^A-Za-z0-9]/_}"
e2e_need_scene_tool

emulation_start_editor fixme-all
e2e_wait_for "the editor's window on $E2E_CPU_MODEL" e2e_find_window
awaitedShown=1
echo "the window showed after $(emulation_elapsed) on $E2E_CPU_MODEL"
e2e_read_client_place
e2e_scene initial
e2e_expect_frame initial "$expectedFrame"
echo "PASS: on $E2E_CPU_MODEL the start-of-run frame equals the scene tool's" \
    "(after $(emulation_elapsed))"

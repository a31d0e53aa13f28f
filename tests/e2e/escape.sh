#!/usr/bin/env bash
# Escape ends the program with exit code 0.
source "$(dirname "$0")/harness.sh"
e2e_begin "escape-$E2E_LANES"

e2e_start_editor
e2e_take_keyboard
e2e_key Escape
e2e_expect_exit 0
echo "PASS: Escape ends the program with exit code 0"

#!/usr/bin/env bash
# The platform's close key goes through default handling and the window's destruction,
# and ends the program with exit code 0.
source "$(dirname "$0")/harness.sh"
e2e_begin "close-key-$E2E_LANES"

e2e_start_editor
e2e_take_keyboard
e2e_key alt+F4
e2e_expect_exit 0
echo "PASS: alt+F4 ends the program with exit code 0"

#!/usr/bin/env bash
# A curve carried between the page and the program, both ways: the link that the page's
# Copy link wrote, set on X's clipboard and pasted with Ctrl+V, shows the page's frame in
# the program; and the text that the program's Ctrl+C wrote, opened as the page's address,
# shows the program's frame on the page. The page is the web preset's build, at the
# program's lane width (tests/web/round_trip_page.py).
#
# ctest sets, besides the end-to-end tests' variables: E2E_PAGE_PYTHON (the python3 with
# the browser tests' packages), E2E_SITE_DIR (the built page), E2E_PAGE_LANES and
# E2E_PAGE_ENGINE (chromium, firefox or webkit).
source "$(dirname "$0")/harness.sh"
e2e_need_scene_tool
e2e_require_env E2E_PAGE_PYTHON E2E_SITE_DIR E2E_PAGE_LANES E2E_PAGE_ENGINE
[ -f "$E2E_SITE_DIR/index.html" ] ||
    e2e_fail "no page in $E2E_SITE_DIR: build the web preset first" \
        "(cmake --preset web && cmake --build --preset web)"
e2e_begin "round-trip-$E2E_LANES-$E2E_PAGE_ENGINE"

# The page drags point 2 to (700, 300); the program then drags point 6, from (999, 470),
# whose square covers columns 994 to 998, rows 468 to 472.
# shellcheck disable=SC2054,SC2191 # the scene tool's INDEX=X,Y, as written
readonly kPageDrag=(--point 2=700,300)
readonly kProgramDrag=(995 471 250 600)
e2e_assert_pixel 995 471 6 ff0000 "${kPageDrag[@]}"

# e2e_page COMMAND ARGS...: the page's half; a browser that is not installed skips the test.
e2e_page() {
    local code=0
    "$E2E_PAGE_PYTHON" "$(dirname "$0")/../web/round_trip_page.py" "$1" "$E2E_PAGE_ENGINE" \
        "$E2E_SITE_DIR" "$E2E_PAGE_LANES" "${@:2}" || code=$?
    [ "$code" -eq "$kSkipExitCode" ] && exit "$kSkipExitCode"
    [ "$code" -eq 0 ] || e2e_fail "the page's half failed ($1); its captures are in $workDir"
}

e2e_page copy-link "$E2E_SCENE_TOOL" "$workDir/page" "$workDir/link.txt" "$workDir/page.rgb"
echo "the page's Copy link wrote: $(cat "$workDir/link.txt")"

e2e_start_editor
e2e_scene initial
e2e_expect_frame initial "$expectedFrame"
e2e_take_keyboard
e2e_set_clipboard "$workDir/link.txt"
e2e_paste_shows page-link "$workDir/page.rgb"
e2e_end_clipboard_owner

e2e_press_at "${kProgramDrag[@]:0:2}"
e2e_mouse_to "${kProgramDrag[@]:2:2}"
e2e_release
e2e_scene program-drag "${kPageDrag[@]}" --point 6=250,600
e2e_expect_frame program-drag "$expectedFrame"

# Ctrl+C, read back from X once it holds a curve's text rather than the link set before.
e2e_key ctrl+c
e2e_clipboard_holds_text() {
    xclip -selection clipboard -o >"$workDir/copied.txt" 2>/dev/null &&
        grep -q '^points=' "$workDir/copied.txt"
}
timeoutReport=e2e_report_clipboard \
    e2e_wait_for "Ctrl+C to put the curve's text on the clipboard" e2e_clipboard_holds_text
echo "the program's Ctrl+C wrote: $(cat "$workDir/copied.txt")"
e2e_capture "$workDir/program.rgb"
cmp -s "$workDir/program.rgb" "$expectedFrame" ||
    e2e_report_difference copied "$expectedFrame" "$workDir/program.rgb"

e2e_page open "$workDir/page" "$workDir/copied.txt" "$workDir/program.rgb"
echo "PASS: the page's link pasted into the program shows the page's frame, and the" \
    "program's copied text opened as the page's address shows the program's frame"

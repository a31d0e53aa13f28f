# The python3 that drives the browsers in the web preset's tests and in the windows
# preset's round trip: Debian's, beside which python3-selenium, python3-websocket and
# python3-pil are installed; another python3 earlier on PATH may have none of them. Sets
# BROWSER_TEST_PYTHON.
include_guard(GLOBAL)

find_program(BROWSER_TEST_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(BROWSER_TEST_PYTHON python3)

# Prints the Windows programs of the table, as editor_program_lines gives them (VARIANT,
# PROGRAM and DESCRIPTION between tabs, the default first), for scripts that run before any
# build exists:  cmake -P cmake/print-programs.cmake
include(${CMAKE_CURRENT_LIST_DIR}/variants.cmake)
editor_program_lines(lines)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${lines}")

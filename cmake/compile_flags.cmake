# Flags that every build shares. The arithmetic rules of the curve depend on them:
# vector arithmetic rather than x87 (no excess precision), and no fused multiply-add.
# cmake/variants.cmake gives the family's own flags (EDITOR_ISA_FLAGS).
set(EDITOR_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

add_compile_options(-ffp-contract=off ${EDITOR_ISA_FLAGS})
if(EDITOR_FAMILY STREQUAL "wasm32")
  # Nothing from a C library, whose headers the modules do not have either (wasm/include
  # has the ones the core needs).
  add_compile_options(-ffreestanding -fno-exceptions -fno-rtti)
  include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/wasm/include)
  set(CMAKE_CXX_FLAGS_RELEASE "-O2")
elseif(EDITOR_FAMILY STREQUAL "x86" AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_options(-mfpmath=sse)
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  # The shipped programs have no C runtime: no exceptions, no unwind tables, and no
  # loops turned into memset or memcpy calls that nothing could satisfy. No data
  # sections either: with them the compiler puts the zeroed frame buffer into initialised
  # data, and the program file grows by 5 MiB.
  add_compile_options(-fno-exceptions -fno-asynchronous-unwind-tables
                      -fno-tree-loop-distribute-patterns
                      -ffunction-sections)
  set(CMAKE_CXX_FLAGS_RELEASE "-O2")
endif()

# Flags that every build shares. The arithmetic rules of the curve depend on them:
# SSE arithmetic rather than x87 (no excess precision), and no fused multiply-add.
set(EDITOR_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

add_compile_options(-ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "wasm32")
  # 128-bit SIMD; nothing from a C library, whose headers the modules do not have either
  # (wasm/include has the one the core needs).
  add_compile_options(-msimd128 -ffreestanding -fno-exceptions -fno-rtti)
  include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/wasm/include)
  set(CMAKE_CXX_FLAGS_RELEASE "-O2")
else()
  add_compile_options(-msse2)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_compile_options(-mfpmath=sse)
  endif()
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

# What this build makes, declared in two tables: the processor families the core is built
# for, and the variants, each an evaluator of one instruction set and lane width with the
# program or module that ships it. Every CMake file that makes something per variant
# iterates EDITOR_VARIANTS and reads the row's values from here.
#
# Code written for one instruction set lives in <subsystem>/<isa>/ and is chosen one way:
# the folder goes on the include path of what is built for that instruction set, its
# headers are included by their bare names, and its sources are named as
# <subsystem>/${isa}/<file>. A quoted include looks beside the including file first, so no
# such header may have a namesake there.

# editor_processor_family(FAMILY PROCESSORS ISA FLAGS): a row of the first table.
#   PROCESSORS  the values of CMAKE_SYSTEM_PROCESSOR that mean this family
#   ISA         the instruction set that every build for it may use: the folder of the core's
#               own per-ISA parts (raster/ISA/clear.cpp, raster/ISA/frame_notes.h,
#               curve/ISA/point_block.h) and of the processor check, where it has one
#               (editor/ISA/processor_support.cpp)
#   FLAGS       compile options of every file built for it
function(editor_processor_family family processors isa flags)
  set_property(GLOBAL APPEND PROPERTY EDITOR_FAMILIES ${family})
  set_property(GLOBAL PROPERTY EDITOR_FAMILY_${family}_PROCESSORS ${processors})
  set_property(GLOBAL PROPERTY EDITOR_FAMILY_${family}_ISA ${isa})
  set_property(GLOBAL PROPERTY EDITOR_FAMILY_${family}_FLAGS ${flags})
endfunction()

# editor_variant(NAME FAMILY ISA LANES FLAGS SHIPPED SCENE_TOOL): a row of the second table.
#   ISA         the folder of its vector vocabulary, curve/ISA/vectors.h, and of what the
#               processor must have for it, editor/ISA/requirement.h where the family checks
#   LANES       parameter values evaluated at once
#   FLAGS       compile options of its evaluator alone
#   SHIPPED     the program (x86) or the module (wasm32) that carries it
#   SCENE_TOOL  the native variant whose scene tool, render-scene-SCENE_TOOL, draws the
#               frames it must draw
function(editor_variant name family isa lanes flags shipped sceneTool)
  set_property(GLOBAL APPEND PROPERTY EDITOR_ALL_VARIANTS ${name})
  set_property(GLOBAL PROPERTY EDITOR_VARIANT_${name}_FAMILY ${family})
  set_property(GLOBAL PROPERTY EDITOR_VARIANT_${name}_ISA ${isa})
  set_property(GLOBAL PROPERTY EDITOR_VARIANT_${name}_LANES ${lanes})
  set_property(GLOBAL PROPERTY EDITOR_VARIANT_${name}_FLAGS "${flags}")
  set_property(GLOBAL PROPERTY EDITOR_VARIANT_${name}_SHIPPED ${shipped})
  set_property(GLOBAL PROPERTY EDITOR_VARIANT_${name}_SCENE_TOOL ${sceneTool})
endfunction()

#                       family  CMAKE_SYSTEM_PROCESSOR            isa   flags
editor_processor_family(x86     "x86_64;AMD64;i386;i486;i586;i686" x86   "-msse2")
editor_processor_family(wasm32  "wasm32"                          wasm  "-msimd128")

#              name   family  isa   lanes flags   shipped            scene tool
editor_variant(sse2   x86     sse2  4     ""      curve-editor-sse2  sse2)
editor_variant(avx    x86     avx   8     "-mavx" curve-editor-avx   avx)
editor_variant(wasm4  wasm32  wasm  4     ""      editor-4           sse2)
editor_variant(wasm8  wasm32  wasm  8     ""      editor-8           avx)

# The one place that reads CMAKE_SYSTEM_PROCESSOR: which family this build is for, its
# instruction set and flags, and the variants it makes.
get_property(families GLOBAL PROPERTY EDITOR_FAMILIES)
unset(EDITOR_FAMILY)
foreach(family ${families})
  get_property(processors GLOBAL PROPERTY EDITOR_FAMILY_${family}_PROCESSORS)
  if(CMAKE_SYSTEM_PROCESSOR IN_LIST processors)
    set(EDITOR_FAMILY ${family})
  endif()
endforeach()
if(NOT DEFINED EDITOR_FAMILY)
  message(FATAL_ERROR "No processor family in cmake/variants.cmake builds for "
                      "${CMAKE_SYSTEM_PROCESSOR}; add a row for it")
endif()
get_property(EDITOR_ISA GLOBAL PROPERTY EDITOR_FAMILY_${EDITOR_FAMILY}_ISA)
get_property(EDITOR_ISA_FLAGS GLOBAL PROPERTY EDITOR_FAMILY_${EDITOR_FAMILY}_FLAGS)

set(EDITOR_VARIANTS "")
get_property(variants GLOBAL PROPERTY EDITOR_ALL_VARIANTS)
foreach(variant ${variants})
  get_property(family GLOBAL PROPERTY EDITOR_VARIANT_${variant}_FAMILY)
  if(family STREQUAL EDITOR_FAMILY)
    list(APPEND EDITOR_VARIANTS ${variant})
  endif()
endforeach()

# variant_field(OUT VARIANT FIELD): one value of a variant's row, FIELD one of FAMILY ISA
# LANES FLAGS SHIPPED SCENE_TOOL.
function(variant_field out variant field)
  get_property(known GLOBAL PROPERTY EDITOR_VARIANT_${variant}_${field} SET)
  if(NOT known)
    message(FATAL_ERROR "cmake/variants.cmake has no ${field} for variant '${variant}'")
  endif()
  get_property(value GLOBAL PROPERTY EDITOR_VARIANT_${variant}_${field})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

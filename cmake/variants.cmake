# What this build makes, declared in two tables: the processor families the core is built
# for, and the variants, each an evaluator of one instruction set and lane width with the
# program or module that ships it. A variant's row holds every fact that is its own; every
# CMake file that makes something per variant iterates EDITOR_VARIANTS and reads the row
# here, and the scripts and the page read what CMake writes from it (editor_write_variant_facts
# below), so that nothing else names a variant.
#
# Code written for one instruction set lives in <subsystem>/<isa>/ and its file names end in
# _<isa>: raster/x86/clear_x86.cpp, curve/avx/vectors_avx.h. Shared code that needs the one
# at hand includes it through a macro that CMake defines with the file's path (editor_isa_header
# below), such as EDITOR_VECTORS_HEADER for curve/<isa>/vectors_<isa>.h.

# editor_processor_family(FAMILY PROCESSORS ISA FLAGS): a row of the first table.
#   PROCESSORS  the values of CMAKE_SYSTEM_PROCESSOR that mean this family
#   ISA         the instruction set that every build for it may use: the folder of the core's
#               own per-ISA parts (raster/ISA/clear_ISA.cpp, raster/ISA/frame_notes_ISA.h,
#               curve/ISA/point_block_ISA.h) and of the processor check, where it has one
#               (editor/ISA/processor_support_ISA.cpp)
#   FLAGS       compile options of every file built for it
function(editor_processor_family family processors isa flags)
  set_property(GLOBAL APPEND PROPERTY EDITOR_FAMILIES ${family})
  set_property(GLOBAL PROPERTY EDITOR_FAMILY_${family}_PROCESSORS ${processors})
  set_property(GLOBAL PROPERTY EDITOR_FAMILY_${family}_ISA ${isa})
  set_property(GLOBAL PROPERTY EDITOR_FAMILY_${family}_FLAGS ${flags})
endfunction()

# editor_variant(NAME KEY VALUE... ...): a row of the second table, a value or a list after
# each key.
#   FAMILY       the processor family that builds it
#   ISA          the folder of its vector vocabulary, curve/ISA/vectors_ISA.h
#   LANES        parameter values evaluated at once
#   FLAGS        compile options of its evaluator alone
#   BASIS        table or returned: how the evaluator hands the basis from its basis step
#                to its point step (curve/segment.cpp), whichever is the faster at its width
#   SCENE_TOOL   the native variant whose scene tool, render-scene-SCENE_TOOL, draws the
#                frames it must draw
#   SHIPPED      the program (x86) or the module (wasm32) that carries it; a row without
#                one is built and tested, and ships nowhere
# What a program says of itself, as the system shows it:
#   TITLE        its window title
#   REFUSAL      the error box's text where the processor lacks what it needs
#   DESCRIPTION  the description in its version resource
# What its code must hold, and where it must run, for the tests:
#   VEX          some or none: whether its code holds VEX-encoded instructions
#   REGISTERS    xmm, ymm or zmm: the vector registers that its evaluator's arithmetic works
#                in, all of it, VEX-encoded or not as VEX says
#   REFUSED_ON   emulated CPU models (qemu's -cpu) on which the program must refuse to run
#   DRAWS_ON     emulated CPU models on which it must draw its frame
# What the processor and its system must report, where the family checks (x86):
#   CPUID        bits as LEAF.REGISTER.BIT, such as 1.ecx.28 (subleaf 0)
#   XCR0         the state components that the system must save, as a mask of XCR0
#   CPU_FEATURE  the compiler's name for the same, as __builtin_cpu_supports takes it
set(EDITOR_VARIANT_KEYS FAMILY ISA LANES FLAGS BASIS SCENE_TOOL SHIPPED TITLE REFUSAL DESCRIPTION VEX
    REGISTERS REFUSED_ON DRAWS_ON CPUID XCR0 CPU_FEATURE)
function(editor_variant name)
  cmake_parse_arguments(PARSE_ARGV 1 row "" "" "${EDITOR_VARIANT_KEYS}")
  if(row_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "editor_variant(${name}): no such key before ${row_UNPARSED_ARGUMENTS}")
  endif()
  foreach(key FAMILY ISA LANES BASIS SCENE_TOOL)
    if(NOT DEFINED row_${key})
      message(FATAL_ERROR "editor_variant(${name}) needs ${key}")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY EDITOR_ALL_VARIANTS ${name})
  foreach(key ${EDITOR_VARIANT_KEYS})
    set_property(GLOBAL PROPERTY EDITOR_VARIANT_${name}_${key} "${row_${key}}")
  endforeach()
endfunction()

#                       family  CMAKE_SYSTEM_PROCESSOR            isa   flags
editor_processor_family(x86     "x86_64;AMD64;i386;i486;i586;i686" x86   "-msse2")
editor_processor_family(wasm32  "wasm32"                          wasm  "-msimd128")

editor_variant(sse2 FAMILY x86 ISA sse2 LANES 4 BASIS table SCENE_TOOL sse2
  SHIPPED curve-editor-sse2
  TITLE "Bspline curves editor, F1 - switching on/off animationsse2"
  REFUSAL "This program needs a processor with SSE2."
  DESCRIPTION "Curve editor, 4-lane SSE2"
  VEX none
  REGISTERS xmm
  REFUSED_ON "Conroe,-sse2"  # a Core 2 without SSE2
  DRAWS_ON Conroe            # a Core 2: SSE2 and nothing newer
  CPUID 1.edx.26
  CPU_FEATURE sse2)
editor_variant(avx FAMILY x86 ISA avx LANES 8 FLAGS -mavx BASIS returned SCENE_TOOL avx
  SHIPPED curve-editor-avx
  TITLE "Bspline curves editor, F1 - switching on/off animationAVX"
  REFUSAL "This program needs a processor with AVX. Use curve-editor-sse2.exe instead."
  DESCRIPTION "Curve editor, 8-lane AVX"
  VEX some
  REGISTERS ymm
  # A Core 2; and a processor with the AVX bit whose system leaves AVX state off.
  REFUSED_ON Conroe "Haswell,-xsave"
  # AVX, and OSXSAVE: the system saves the state that XCR0 names (SSE and AVX).
  CPUID 1.ecx.28 1.ecx.27
  XCR0 0x6
  CPU_FEATURE avx)
editor_variant(wasm4 FAMILY wasm32 ISA wasm LANES 4 BASIS table SCENE_TOOL sse2 SHIPPED editor-4)
editor_variant(wasm8 FAMILY wasm32 ISA wasm LANES 8 BASIS returned SCENE_TOOL avx
  SHIPPED editor-8)

# variant_field(OUT VARIANT KEY): one value of a variant's row, empty where the row has none.
function(variant_field out variant key)
  get_property(known GLOBAL PROPERTY EDITOR_VARIANT_${variant}_${key} SET)
  if(NOT known)
    message(FATAL_ERROR "cmake/variants.cmake has no variant '${variant}' or no key ${key}")
  endif()
  get_property(value GLOBAL PROPERTY EDITOR_VARIANT_${variant}_${key})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# variant_needs(OUT VARIANT KEY): a value that the row must have for what is made of it.
function(variant_needs out variant key)
  variant_field(value ${variant} ${key})
  if(value STREQUAL "")
    message(FATAL_ERROR "the row of variant '${variant}' in cmake/variants.cmake needs ${key}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# family_variants(OUT FAMILY): the rows of one family, in the table's order.
function(family_variants out family)
  set(rows "")
  get_property(variants GLOBAL PROPERTY EDITOR_ALL_VARIANTS)
  foreach(variant ${variants})
    variant_field(rowFamily ${variant} FAMILY)
    if(rowFamily STREQUAL family)
      list(APPEND rows ${variant})
    endif()
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# shipped_variants(OUT FAMILY): the rows of one family that ship a program or module.
function(shipped_variants out family)
  family_variants(rows ${family})
  set(shipped "")
  foreach(variant ${rows})
    variant_field(program ${variant} SHIPPED)
    if(NOT program STREQUAL "")
      list(APPEND shipped ${variant})
    endif()
  endforeach()
  set(${out} "${shipped}" PARENT_SCOPE)
endfunction()

# editor_program_lines(OUT): the x86 programs, a line each, widest lanes first, so that the
# first is the widest: VARIANT, PROGRAM and DESCRIPTION between tabs. What the release tests
# read; scripts/programs reads the rows itself and gives the same lines.
function(editor_program_lines out)
  shipped_variants(variants x86)
  widest_first(variants ${variants})
  set(lines "")
  foreach(variant ${variants})
    variant_field(program ${variant} SHIPPED)
    variant_needs(description ${variant} DESCRIPTION)
    string(APPEND lines "${variant}\t${program}\t${description}\n")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# widest_first(OUT VARIANT...): the variants by lane width, the widest first, rows of the
# same width in the table's order.
function(widest_first out)
  set(keyed "")
  foreach(variant ${ARGN})
    variant_field(lanes ${variant} LANES)
    math(EXPR key "10000 - ${lanes}")
    list(LENGTH keyed position)
    math(EXPR position "1000 + ${position}")
    list(APPEND keyed "${key}-${position}-${variant}")
  endforeach()
  list(SORT keyed)
  list(TRANSFORM keyed REPLACE "^[0-9]+-[0-9]+-" "")
  set(${out} "${keyed}" PARENT_SCOPE)
endfunction()

# In script mode (cmake -P, as the script tests include it) there is no build to choose a
# family for.
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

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
family_variants(EDITOR_VARIANTS ${EDITOR_FAMILY})
# The variants whose program or module this build ships.
shipped_variants(EDITOR_SHIPPED_VARIANTS ${EDITOR_FAMILY})

# editor_isa_header(TARGET SCOPE FILE ISA): has TARGET include SUBSYSTEM/ISA/NAME_ISA.h where
# its code includes EDITOR_<NAME>_HEADER; FILE is SUBSYSTEM/NAME, such as curve/vectors.
function(editor_isa_header target scope file isa)
  cmake_path(GET file PARENT_PATH subsystem)
  cmake_path(GET file FILENAME name)
  set(path ${subsystem}/${isa}/${name}_${isa}.h)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
    message(FATAL_ERROR "${path} is missing: each instruction set of a ${EDITOR_FAMILY} build "
                        "needs its own ${name}_<isa>.h in ${subsystem}/<isa>/")
  endif()
  string(TOUPPER ${name} macro)
  target_compile_definitions(${target} ${scope} EDITOR_${macro}_HEADER="${path}")
endfunction()

# editor_requirement_initializers(CPUID_OUT XCR0_OUT VARIANT): the row's CPUID bits as the
# initializers of editor/x86/variant_check_x86.cpp.in's CpuidBits, one per register of a
# leaf, and its XCR0 mask.
function(editor_requirement_initializers cpuidOut xcr0Out variant)
  variant_needs(bits ${variant} CPUID)
  set(words "")
  foreach(bit ${bits})
    if(NOT bit MATCHES "^([0-9]+)\\.(eax|ebx|ecx|edx)\\.([0-9]|[12][0-9]|3[01])$")
      message(FATAL_ERROR "variant '${variant}': CPUID bit '${bit}' is not LEAF.REGISTER.BIT")
    endif()
    set(word ${CMAKE_MATCH_1}_${CMAKE_MATCH_2})
    if(NOT word IN_LIST words)
      list(APPEND words ${word})
      set(mask_${word} 0)
    endif()
    math(EXPR mask_${word} "${mask_${word}} | (1 << ${CMAKE_MATCH_3})" OUTPUT_FORMAT HEXADECIMAL)
  endforeach()
  set(initializers "")
  foreach(word ${words})
    string(REPLACE "_" ";" parts ${word})
    list(GET parts 0 leaf)
    list(GET parts 1 register)
    string(SUBSTRING ${register} 1 2 rest)  # ecx: CpuidRegister::kEcx
    list(APPEND initializers "{${leaf}, CpuidRegister::kE${rest}, ${mask_${word}}u}")
  endforeach()
  list(JOIN initializers ", " initializers)
  variant_field(xcr0 ${variant} XCR0)
  if(xcr0 STREQUAL "")
    set(xcr0 0)
  endif()
  set(${cpuidOut} "${initializers}" PARENT_SCOPE)
  set(${xcr0Out} "${xcr0}u" PARENT_SCOPE)
endfunction()

# editor_write_variant_facts(): what the scripts and the page read of the variants that this
# build makes, written into the build folder, the one place besides CMake that knows them:
#   programs.tsv  (x86) the Windows programs, as editor_program_lines gives them
#   variants.js   (wasm32) the page's modules, widest first, each with the program whose
#                 pixels it draws; wasm/CMakeLists.txt puts it into the site
function(editor_write_variant_facts)
  if(EDITOR_FAMILY STREQUAL "x86")
    editor_program_lines(lines)
    file(WRITE ${CMAKE_BINARY_DIR}/programs.tsv "${lines}")
  elseif(EDITOR_FAMILY STREQUAL "wasm32")
    widest_first(variants ${EDITOR_SHIPPED_VARIANTS})
    set(entries "")
    foreach(variant ${variants})
      variant_field(lanes ${variant} LANES)
      variant_field(module ${variant} SHIPPED)
      variant_field(sceneTool ${variant} SCENE_TOOL)
      variant_needs(program ${sceneTool} SHIPPED)
      string(APPEND entries
             "  { lanes: ${lanes}, module: '${module}.wasm', program: '${program}.exe' },\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/variants.js
         "// The page's modules, widest first, each with the Windows program whose pixels it\n"
         "// draws: written by CMake from cmake/variants.cmake.\n"
         "export const kModules = [\n${entries}];\n")
  endif()
endfunction()

# The release archive: cmake --build --preset windows --target package writes
# curve-editor-<version>-win32.zip beside the build, with every variant's program, a text
# for people on Windows, the license (both with Windows line ends) and the programs'
# SHA256SUMS.
set(EDITOR_RELEASE_DIR ${PROJECT_BINARY_DIR}/release)
set(EDITOR_PROGRAMS "")
foreach(variant ${EDITOR_SHIPPED_VARIANTS})
  variant_field(program ${variant} SHIPPED)
  list(APPEND EDITOR_PROGRAMS ${program})
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/docs/windows-readme.txt ${EDITOR_RELEASE_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${EDITOR_RELEASE_DIR}/LICENSE.txt
               @ONLY NEWLINE_STYLE CRLF)

set(programFiles "")
foreach(program ${EDITOR_PROGRAMS})
  list(APPEND programFiles $<TARGET_FILE:${program}>)
endforeach()
add_custom_command(
  OUTPUT ${EDITOR_RELEASE_DIR}/SHA256SUMS
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${EDITOR_RELEASE_DIR}/SHA256SUMS "-DFILES=${programFiles}"
          -P ${PROJECT_SOURCE_DIR}/cmake/write-checksums.cmake
  DEPENDS ${EDITOR_PROGRAMS} ${PROJECT_SOURCE_DIR}/cmake/write-checksums.cmake
  COMMENT "Checksums of the programs"
  VERBATIM)
add_custom_target(release-checksums ALL DEPENDS ${EDITOR_RELEASE_DIR}/SHA256SUMS)

install(TARGETS ${EDITOR_PROGRAMS} RUNTIME DESTINATION .)
install(FILES ${EDITOR_RELEASE_DIR}/README.txt ${EDITOR_RELEASE_DIR}/LICENSE.txt
              ${EDITOR_RELEASE_DIR}/SHA256SUMS DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME curve-editor)
set(CPACK_PACKAGE_VENDOR "the curve editor authors")
set(CPACK_PACKAGE_FILE_NAME curve-editor-${PROJECT_VERSION}-win32)
include(CPack)

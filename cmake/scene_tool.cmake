# The scene tool is a native program that the cross builds' tests compare frames with. A
# cross build builds it in the native preset's folder, configuring that first if need be,
# so that its tests find it however the preset was started. Sets SCENE_TOOL_DIR, where the
# tool of each native variant lies (render-scene-VARIANT), and the target scene-tool.
include_guard(GLOBAL)

set(EDITOR_NATIVE_TOOLS_DIR ${PROJECT_SOURCE_DIR}/build/native CACHE PATH
    "Build folder of the native preset, where the scene tool is built")
set(SCENE_TOOL_DIR ${EDITOR_NATIVE_TOOLS_DIR}/tests/tools)
add_custom_target(scene-tool ALL
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/build-scene-tool.sh ${PROJECT_SOURCE_DIR}
          ${EDITOR_NATIVE_TOOLS_DIR}
  COMMENT "Building the scene tool in ${EDITOR_NATIVE_TOOLS_DIR}"
  USES_TERMINAL)

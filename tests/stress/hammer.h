// The hostile-input run: posts the editor a long stream of random mouse and key messages,
// in step with its frame loop, watching its control points as it goes. Ends with the
// drag released and the animation off, so that the frame settles with the markers shown.
#pragma once
#include <cstdint>

#include "tests/stress/editor_window.h"

void RunHammer(const EditorWindow& editor, std::uintptr_t record, std::uint32_t seed,
               int messageCount);

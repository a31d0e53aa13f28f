// The soak run: for a set time the animation runs while points are grabbed and dragged
// about, the animation paused and resumed with F1, and stray presses and moves arrive, all
// in step with the editor's frame loop.
#pragma once
#include <cstdint>

#include "tests/stress/editor_window.h"

void RunSoak(const EditorWindow& editor, std::uintptr_t record, std::uint32_t seed, int seconds);

// The bounce animation: every control point travels at 45 degrees and turns back
// within a margin of the frame's edges.
#pragma once
#include <cstdint>

constexpr std::int16_t kBounceStep = 10;
constexpr std::int16_t kBounceMargin = 15;

// Moves every control point one step, in index order; each turn is decided on the
// position as the step finds it, before the move.
void AnimateStep();

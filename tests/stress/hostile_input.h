// Random mouse and key messages as a hostile process could post them: positions anywhere
// in 32 bits, many far outside the frame, others on its edges, inside it, or aimed at the
// points' squares so that drags start and presses land during drags; key-downs of every
// key but Escape, F1 among them, with random parameters.
#pragma once
#include <cstdint>
#include <random>

#include "curve/curve_state.h"
#include "tests/stress/editor_window.h"

struct MessageCounts {
    int moves = 0;
    int presses = 0;
    int releases = 0;
    int keys = 0;
    int f1Presses = 0;
};

class HostileInput {
   public:
    explicit HostileInput(std::uint32_t seed) : random(seed) {}

    // Where the points are now, so that aimed presses find their squares.
    void SetPoints(const ControlPoint* newPoints);

    PostedMessage Next();

    // F1 flips the animation on every key-down: an odd count has flipped it.
    bool AnimationFlipped() const { return counts.f1Presses % 2 == 1; }
    const MessageCounts& Counts() const { return counts; }

   private:
    LPARAM Position();
    LPARAM PositionNearAnEdge();
    PostedMessage KeyDown();
    int Below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random); }
    std::uint32_t AnyValue() { return static_cast<std::uint32_t>(random()); }

    std::mt19937 random;
    ControlPoint points[kControlPointCount] = {};
    MessageCounts counts;
};

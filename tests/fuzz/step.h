// One fuzzing step: an operation on the editor's core with its arguments, decoded from
// the input bytes.
#pragma once
#include <cstdint>
#include <cstdio>

#include "tests/fuzz/byte_reader.h"

enum class Operation : std::uint8_t {
    kMove,           // HandleMove with any 32-bit position
    kPress,          // HandlePress with any 32-bit position
    kPressOnMarker,  // HandlePress inside the square of one point, so that drags start often
    kRelease,
    kKeyDown,  // HandleKeyDown with any 32-bit key code
    kF1,
    kAnimateStep,
    kRenderScene,
    kDrawLine,
    kFillSpan,
    kPickAt,
    kDrawMarker,
    kTouchPress,  // HandlePress at the marker pixel that NearestMarkerPixel finds
    kUndoRedo,    // Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z, by the argument modulo 3
    kPlaceCurve,  // PlaceCurve with nine points from a seed, anywhere in 16 bits, as a paste
    kCount,
};

constexpr int kMaxArguments = 4;

struct Step {
    Operation operation;
    std::uint32_t arguments[kMaxArguments];
};

// One opcode byte, taken modulo the number of operations, then as many 32-bit
// arguments as the operation has.
Step DecodeStep(ByteReader& reader);

// The step as the C++ call that repeats it, so a failing input can be pasted into a test.
void PrintStep(std::FILE* out, const Step& step);

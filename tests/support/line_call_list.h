// Prints a recorded call sequence in full when a comparison of two sequences fails.
#pragma once
#include <ostream>
#include <vector>

#include "tests/support/draw_line_recorder.h"

inline std::ostream& operator<<(std::ostream& out, const std::vector<LineCall>& calls) {
    out << calls.size() << " calls:";
    for (const LineCall& call : calls) out << "\n  " << call;
    return out;
}

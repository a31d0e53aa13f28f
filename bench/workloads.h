// What the benchmarks time, the same on every platform; only the timing around it
// differs (Google Benchmark natively, a plain timing loop on Windows).
#pragma once

#include <vector>

struct Workload {
    const char* key;    // the name in the figures file
    const char* label;  // the name a reader sees
    void (*prepare)();  // puts the state the work needs in place; not timed
    void (*run)();      // the timed work
    // Null, or untimed work before every timed call, for work timed within a pass: it
    // brings the frame to the state in which the pass comes to that work.
    void (*setUp)();
};

// The floor candidates of every measuring program: plain fills of the frame buffer, keys
// starting "fill.": std::fill and the family's own (bench/floor_fills.h).
std::vector<Workload> PortableFloorFills();

// The clear, the scene pass with and without the overlay, the overlay alone and its floor
// (bench/overlay_rows.h), each after the clear and the curve, and the evaluation of one
// segment by the linked evaluator and by the scalar loop.
std::vector<Workload> CoreWorkloads();

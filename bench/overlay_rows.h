// The floor of the overlay: what the polygon and the markers cannot avoid is one store
// into each row that they write, each row another cache line of the frame. The rows are
// recorded from the drawing itself, a second build of it whose every run is noted
// (bench/recording/frame_notes.h), so the floor follows whatever the scene draws.
#pragma once
#include <cstdint>

// Called by the recording build of the drawing for every run it writes.
void RecordOverlayRun(std::int32_t y, std::int32_t first);

// Records, once, the runs of the overlay of the initial scene, in the order drawn.
void RecordOverlayRows();

// The first pixel of each recorded run, written in the same order.
void WriteOverlayRowPixels();

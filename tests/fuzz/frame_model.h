// What the frame must hold after each step, pixel for pixel: a copy of the frame taken
// where the editor draws all of it anew (the start of an input, a scene pass), into which
// each direct drawing step puts exactly the pixels that it may write. Comparing the whole
// frame with it sees a wrong write wherever it lands: one past a row's end, which falls
// into the next row inside the buffer, as well as a step that should have written nothing.
//
// A step added to the target that draws the scene anew runs it through RunScenePass
// (run_step.cpp), as a scene pass and a drag's move do; a step that writes only part of the
// frame puts those pixels into the model first. Any other write fails the next check.
#pragma once
#include <cstdint>

#include "curve/curve_state.h"

// The model becomes the frame as it stands.
void TakeFrameIntoModel();

// The pixels of each drawing routine, as its header states them, put into the model.
void ModelFillSpan(std::int32_t a, std::int32_t b, std::int32_t y, std::uint32_t colour);
void ModelDrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                   std::uint32_t colour);
void ModelDrawMarker(ControlPoint point, std::uint8_t index);

// Fails, naming the first pixel that differs and how many do, unless every pixel of the
// frame equals the model's. what names the steps that the model followed.
void CheckFrameAgainstModel(const char* what);

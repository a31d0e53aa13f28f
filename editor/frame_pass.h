// One pass of the frame loop, written once over the platform calls it makes, so that the
// order of drawing, copying, pausing, animating and taking a message is plain code that
// every shell runs: the Windows programs with the Windows calls (app/main.cpp), the web
// modules with the page's (wasm/module.cpp), the scene tool with none
// (tests/tools/render_scene.cpp), and the unit tests with a scripted platform of their own
// (tests/unit/frame_pass_test.cpp).
#pragma once

#include "curve/bounce.h"
#include "curve/curve_state.h"
#include "curve/scene.h"

// Platform provides:
//   void CopyFrame();        the finished frame to the window
//   void Pause();            the short sleep between passes
//   bool MessageWaiting();   whether a message waits, without taking it
//   bool TakeMessage();      takes the next message; false for the quit message
//   void Dispatch();         hands the message taken to the window procedure
// Returns false once the quit message has been taken.
//
// The step comes after the copy and before the message: a press thus reads the frame
// the user sees, the first frame after F1 still shows the points unmoved, and a point
// dragged while animating is drawn where the pointer put it before the next step moves
// it on.
template <typename Platform>
inline bool RunFramePass(Platform& platform) {
    RenderScene();
    platform.CopyFrame();
    platform.Pause();
    if (curve.animating != 0) AnimateStep();
    if (!platform.MessageWaiting()) return true;
    if (!platform.TakeMessage()) return false;
    platform.Dispatch();
    return true;
}

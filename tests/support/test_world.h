// A world for tests of the frame loop: a class derived from "world" that
// counts its frames and, as planned, deletes itself or fails with a fatal
// script error.
#pragma once

#include "game/world/world.h"

struct test_world : world {
  f32 lastDt;  // ZS_frame_dt of its last step
};

struct TestWorldPlan {
  int deleteAtFrame = -1;      // the world deletes itself in this frame
  int crashAtFrame = -1;       // a fatal script error in this frame
  bool announceFirst = false;  // writes "running" to standard output in frame 1
  bool traceEachFrame = false; // a trace line per frame (not shown without the debug output)
  f64 clockStepMs = 0;         // each frame moves the (installed) test clock on by this
};

extern TestWorldPlan g_testWorldPlan;
extern int g_testWorldFrames;

const ZS_class& test_world_class();

// Frames of the game's logic for tests of gameplay classes: every object of
// run levels 1 to 6 runs its state once a frame, as the frame loop's logic
// step does (overlays of level 8 are stepped by the drawing), at 16 ms steps of a game clock that
// starts at 10,000 ms. The first frame of an object has frame time 0.
#pragma once

#include <cmath>

#include "engine/script/objects.h"

namespace kftest {

struct GameFrames {
  static constexpr i32 kFrameMs = 16;
  i32 nowMs = 10000;

  void step() {
    ZS_run_levels(nowMs, ZS_runLevelMin, 6);
    nowMs += kFrameMs;
  }
  // As many frames as make up the seconds.
  void run(f32 seconds) {
    for (i32 n = static_cast<i32>(std::lround(seconds * 1000.0f / kFrameMs)); n > 0; --n) step();
  }
};

}  // namespace kftest

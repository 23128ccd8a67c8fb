// Driving the game's own world frame by frame in a test program: the real
// start-up on the test clock, frames of 20 ms each (or a longer step where a
// walk sets one), the front end's and the world's states printed as they
// change, waits with a frame limit, and key taps. Every tenth frame the live
// objects' reference and vector fields are checked against their classes'
// lists (tests/support/pointer_fields.h): an unlisted one ends the program
// with exit code 7.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "engine/stats/clock.h"
#include "frontend/screens/front_end.h"
#include "game/world/world.h"
#include "platform/input/input_inject.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/support/pointer_fields.h"

namespace kftest {

constexpr u32 kPointerCheckFrames = 10;
constexpr u32 kWalkFrameMs = 20;  // the test clock's step between frames

// The step the frames take. A walk may take longer steps (up to the frame
// loop's cap of 100 ms) over screens that count time rather than frames, so
// that it needs fewer frames for them.
inline u32 walkStepMs = kWalkFrameMs;

class WalkStep {
 public:
  explicit WalkStep(u32 ms) : before_(walkStepMs) { walkStepMs = ms; }
  ~WalkStep() { walkStepMs = before_; }
  WalkStep(const WalkStep&) = delete;
  WalkStep& operator=(const WalkStep&) = delete;

 private:
  u32 before_;
};

inline world* walkWorld() { return world_get(); }

inline u32 walkFrontEndState() {
  const world* w = walkWorld();
  return w && w->frontEnd ? w->frontEnd->stateId : 0;
}

inline u32 walkWorldState() {
  const world* w = walkWorld();
  return w ? w->stateId : 0;
}

// The start-up of ZXwinMain with the test clock installed; false when it
// chose no driver.
inline bool walkStart() {
  PLtestClockInstall();
  if (!ZXstartup(nullptr)) return false;
  ZXinitDisplay();
  ZXstartObjects();
  ZXgameTimeBase = ZXtimeMs();
  return true;
}

// One frame; false once the program was told to quit.
inline bool walkFrame() {
  static u32 lastFrontEnd = 0, lastWorld = 0, frames = 0;
  PLtestClockAdvance(walkStepMs);
  if (!ZXpumpMessages(false)) return false;
  ZXrunFrame();
  if (++frames % kPointerCheckFrames == 0) {
    const std::vector<std::string> unlisted = unlistedPointerWords();
    for (const std::string& field : unlisted) std::fprintf(stderr, "unlisted reference or vector field: %s\n", field.c_str());
    if (!unlisted.empty()) std::_Exit(7);
  }
  if (walkFrontEndState() != lastFrontEnd) std::printf("front end %08x\n", walkFrontEndState());
  if (walkWorldState() != lastWorld) std::printf("world %08x\n", walkWorldState());
  lastFrontEnd = walkFrontEndState();
  lastWorld = walkWorldState();
  std::fflush(stdout);
  return true;
}

inline bool walkFrames(int n) {
  for (int i = 0; i < n; ++i)
    if (!walkFrame()) return false;
  return true;
}

template <typename Pred>
bool walkUntil(Pred pred, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (pred()) return true;
    if (!walkFrame()) return false;
  }
  return pred();
}

// A program whose world plays on its own: the start-up, frames until the
// world ends (at most limit), the exit sequence. The exit code: 0 when the
// world ended, 3 without a driver, 5 at the frame limit.
inline int walkProgram(int limit) {
  if (!walkStart()) return 3;
  bool ended = false;
  for (int i = 0; i < limit && !ended; ++i) ended = !walkFrame();
  ZXexitSequence();
  return ended ? 0 : 5;
}

// A key pressed for one frame, then two frames for what it started.
inline bool walkTap(u8 key) {
  PLinjectKey(key, true);
  if (!walkFrame()) return false;
  PLinjectKey(key, false);
  return walkFrame() && walkFrame();
}

// Each character typed as its own key press, two frames apiece.
inline bool walkType(const char* text) {
  for (const char* c = text; *c; ++c) {
    const char one[2] = {*c, 0};
    PLinjectText(one);
    if (!walkFrame() || !walkFrame()) return false;
  }
  return true;
}

}  // namespace kftest

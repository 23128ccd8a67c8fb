/*
 * Runs one step of the test world per call, steered by a global plan, with the fatal error and the
 * deletion placed last so that the clock, trace and output steps come first.
 */
#include "tests/support/test_world.h"

#include <cstdio>

#include "engine/debug/hooks.h"
#include "engine/script/shared_ops.h"
#include "platform/system/clock.h"

TestWorldPlan g_testWorldPlan;
int g_testWorldFrames = 0;

namespace {

void test_world_main(test_world* self) {
  // Counted before the plan is read, so frames start at 1 and a planned frame of -1 never matches.
  int frame = ++g_testWorldFrames;
  if (g_testWorldPlan.clockStepMs > 0) PLtestClockAdvance(g_testWorldPlan.clockStepMs);
  self->lastDt = ZS_frame_dt;
  if (g_testWorldPlan.traceEachFrame) ZXtrace("quiet trace of frame %i", frame);
  if (g_testWorldPlan.announceFirst && frame == 1) {
    std::puts("running");
    // Output to a pipe is buffered, so a waiting reader could otherwise miss the word.
    std::fflush(stdout);
  }
  if (frame == g_testWorldPlan.crashAtFrame) {
    ZS_error_begin();
    ZS_error_text("test world failed in frame ");
    ZS_error_num(frame);
    ZS_error_raise();
  }
  if (frame == g_testWorldPlan.deleteAtFrame) {
    ZS_obj_delete(self);
    ZS_state_leave();
  }
}

}  // namespace

const ZS_class& test_world_class() {
  static const ZS_class cls("test_world", sizeof(test_world), 1, &world_class(),
                            {{ZS_slotMain, ZS_fn<test_world_main>()}, {ZS_slotInit, ZS_fn<ZS_init_empty>()}});
  return cls;
}

// The preload runner over preload lists of 10 and 200 entries: the wait,
// the entries run per frame, progress that never falls, 666 at the end and
// the runner and its attached objects deleted in the frame after.

#include <gtest/gtest.h>

#include <vector>

#include "engine/resources/preload.h"
#include "engine/script/classes/base_nocam.h"
#include "engine/script/objects.h"
#include "game/world/preload_runner.h"

namespace {

class PreloadRunner : public ::testing::Test {
 protected:
  void TearDown() override {
    ZS_obj_delete_all();
    ZXpreloadClear();
  }
  // A runner whose list holds n entries (ids no archive has: running one only counts it).
  preload_runner* runner(u32 n) {
    preload_runner* r = preload_runner_create();
    for (u32 i = 0; i < n; ++i) ZXpreloadAdd(0x7000 + i);
    return r;
  }
  // One frame of 20 ms; false once the runner is gone.
  bool frame(preload_runner* r) {
    if (ZS_obj_index_of(r) < 0) return false;
    clockMs += 20;
    ZS_obj_step(r, clockMs);
    return ZS_obj_index_of(r) >= 0;
  }
  // Frames until the runner starts; it must wait 2 s of its own time first.
  void waitOut(preload_runner* r) {
    int frames = 0;
    while (r->nextEntry == 0 && r->progress != 666 && frames < 1000) {
      frame(r);
      ++frames;
    }
    EXPECT_NEAR(frames, 1 + 2000 / 20, 1) << "the first run only starts the clock, then 2 s (summed in f32)";
  }
  i32 clockMs = 10000;
};

TEST_F(PreloadRunner, TenEntriesOneAFrameThenDone) {
  preload_runner* r = runner(10);
  ZS_object* attached[2] = {ZS_obj_create(base_nocam_class()), ZS_obj_create(base_nocam_class())};
  preload_runner_attach(r, attached[0]);
  preload_runner_attach(r, attached[1]);
  ZS_obj_delete(attached[1]);  // an attached object deleted before: its reference is null
  waitOut(r);
  EXPECT_EQ(r->nextEntry, 1) << "the frame that ended the wait ran the first entry";
  std::vector<i32> progress = {r->progress};
  for (int i = 0; i < 9; ++i) {
    frame(r);
    progress.push_back(r->progress);
  }
  EXPECT_EQ(progress, (std::vector<i32>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  frame(r);
  EXPECT_EQ(r->progress, 666);
  EXPECT_EQ(r->stateId, preload_runner_stateDone);
  const i32 count = ZS_obj_count();
  EXPECT_FALSE(frame(r)) << "deleted in the frame after";
  EXPECT_EQ(ZS_obj_count(), count - 2) << "with the attached object";
}

TEST_F(PreloadRunner, TwoHundredEntriesFiveAFrameFromEntry99) {
  preload_runner* r = runner(200);
  waitOut(r);
  for (int f = 2; f <= 99; ++f) frame(r);
  EXPECT_EQ(r->nextEntry, 99) << "frames 1 to 99: one entry each";
  frame(r);
  EXPECT_EQ(r->nextEntry, 104) << "the 100th frame runs entries 99 to 103";
  frame(r);
  EXPECT_EQ(r->nextEntry, 109);
  // More entries listed during the run: the share falls, the progress does not.
  const i32 before = r->progress;
  for (u32 i = 0; i < 200; ++i) ZXpreloadAdd(0x9000 + i);
  frame(r);
  EXPECT_EQ(r->progress, before);
  int frames = 0;
  i32 last = 0;
  while (frame(r)) {
    ++frames;
    last = r->nextEntry;
  }
  EXPECT_EQ(last, 400);
  EXPECT_EQ(frames, (400 - 114) / 5 + 1) << "five a frame to the end, then the done frame";
}

TEST_F(PreloadRunner, AnEmptyListEndsRightAfterTheWait) {
  preload_runner* r = runner(0);
  waitOut(r);
  EXPECT_EQ(r->progress, 666);
  EXPECT_FALSE(frame(r));
}

}  // namespace

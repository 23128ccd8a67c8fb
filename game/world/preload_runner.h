// "preload_runner": loads the entries of the preload list spread over many
// frames, so that a loading screen keeps drawing while the next level's
// resources come in, and reports its progress in percent (666 when done).
// Objects attached to it are deleted with it once the list has been run.
// Nothing in the game creates one yet: the world preloads at its start.
#pragma once

#include "engine/script/objrefs.h"

struct preload_runner : ZS_object {
  ZS_vector attachedObjects;  // references, deleted with the runner
  i32 nextEntry;              // the next preload entry to run
  i32 progress;               // 0..100 while running, preload_runner_done at the end
  i32 flag;                   // set by setFlag; not read by the class
};

constexpr int preload_runner_slotAttach = 4;     // void (runner, ZS_object* object)
constexpr int preload_runner_slotSetFlag = 5;    // void (runner)
constexpr int preload_runner_slotProgress = 6;   // i32 (runner)
constexpr int preload_runner_slotStateMain = 7;
constexpr int preload_runner_slotStateDone = 8;
constexpr u32 preload_runner_stateDone = 0x102de0ab;
constexpr i32 preload_runner_done = 666;

preload_runner* preload_runner_create();
void preload_runner_attach(preload_runner* self, ZS_object* object);
i32 preload_runner_progress(preload_runner* self);

const ZS_class& preload_runner_class();

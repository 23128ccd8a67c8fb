// The game's sounds through the real start-up and the real sound device:
// a world of its own that plays the explosion and, once it has died away,
// a forest footstep, each at the volume the game plays it with, while the
// frames run on the test clock but keep pace with the real one (the device
// mixes in real time). Whatever device OpenAL Soft is configured with hears
// them; the test configures its wave writer.

#include <chrono>
#include <thread>

#include "engine/sound/sound.h"
#include "game/world/world.h"
#include "program/shell.h"
#include "tests/support/game_walk.h"

namespace {

constexpr u32 kExplosion = 0x30000005, kForestStep = 0x30000013;
constexpr i32 kExplosionVolume = -100, kFootstepVolume = -1000;
constexpr i32 kStepFrame = 70, kLastFrame = 90;  // 20 ms frames

struct sound_world : world {
  i32 frames;
};

void sound_world_main(sound_world* self) {
  ++self->frames;
  // The world's start made the menu backdrop for its preload; this world shows nothing.
  if (self->frames == 1 && self->preloadBackdrop) ZS_obj_delete(self->preloadBackdrop);
  if (self->frames == 2) ZXsoundPlay(kExplosion, kExplosionVolume, 0, 0, 1);
  if (self->frames == kStepFrame) ZXsoundPlay(kForestStep, kFootstepVolume, 0, 0, 1);
  if (self->frames < kLastFrame) return;
  ZS_obj_delete(self);
  ZS_state_leave();
}

const ZS_class& sound_world_class() {
  static const ZS_class cls("sound_world", sizeof(sound_world), 1, &world_class(),
                            {{ZS_slotMain, ZS_fn<sound_world_main>()}});
  return cls;
}

}  // namespace

int main() {
  ZXshell.worldClass = &sound_world_class();
  if (!kftest::walkStart()) return 3;
  bool ended = false;
  for (int i = 0; i < 2 * kLastFrame && !ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ended = !kftest::walkFrame();
  }
  ZXexitSequence();
  return ended ? 0 : 5;
}

// The single-player game through the real start-up and frame loop with the
// game's own world, archive and level files, driven by injected keys on the
// test clock: Single Player, the first profile of the first start's roster
// confirmed twice, the first world's scene ended by a key, then
// sp-1-1 to sp-1-5: the developer's actions hit every monster and blow up
// every block, the opened exit is touched by the figure, the tally runs and
// "Save and continue" is chosen. It prints the front end's and the world's
// states as they change, and after each level "record <world> <level>
// <lives> <points>" of the saved profile; it ends on the second world's
// scene ("second world intro"). With the argument "resume" (a second start
// in the same folder) the profile goes on where it was saved ("continued
// <world> <level> <lives> <points>"), and its level ends with "Save and
// exit" back in the main menu.

#include <cstdio>
#include <cstring>

#include "engine/script/classes/base.h"
#include "engine/script/script_helpers.h"
#include "engine/shell/shell.h"
#include "engine/stats/clock.h"
#include "frontend/front_end.h"
#include "game/arena.h"
#include "game/level_exit.h"
#include "game/profile_record.h"
#include "game/world.h"
#include "game/world_intro.h"
#include "platform/clock.h"
#include "platform/input_inject.h"
#include "platform/input_keys.h"
#include "tests/support/game_walk.h"

namespace {

world* theWorld() { return kftest::walkWorld(); }
u32 frontEndState() { return kftest::walkFrontEndState(); }
u32 worldState() { return kftest::walkWorldState(); }
bool frame() { return kftest::walkFrame(); }
bool frames(int n) { return kftest::walkFrames(n); }
bool tap(u8 key) { return kftest::walkTap(key); }

template <typename Pred>
bool waitUntil(Pred pred, int limit = 1500) {
  return kftest::walkUntil(pred, limit);
}

bool waitFrontEnd(u32 state) { return waitUntil([&] { return frontEndState() == state; }); }
bool waitWorld(u32 state) { return waitUntil([&] { return worldState() == state; }); }

level_exit* findExit() {
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i)
    if (ZS_obj_isa(obj, level_exit_class().id())) return static_cast<level_exit*>(obj);
  return nullptr;
}

bool playLevel(i32 worldIndex, i32 levelIndex, int saveItem = 0) {
  if (!waitWorld(world_statePlayLevel)) return false;
  world* w = theWorld();
  if (w->worldIndex != worldIndex || w->levelIndex != levelIndex) return false;
  std::printf("playing sp-%d-%d\n", worldIndex + 1, levelIndex + 1);
  // The developer's actions until the exit opens; a lost life is continued.
  level_exit* exit = findExit();
  if (exit == nullptr) return false;
  for (int tries = 0; exit->active == 0; ++tries) {
    if (tries == 60) return false;
    if (worldState() == world_stateLifeLost) {
      std::printf("life lost\n");
      if (!frames(40) || !tap(PLkeyDown) || !tap(PLkeyReturn) || !waitWorld(world_statePlayLevel)) return false;
    }
    w->debugActionCode = 2;
    if (!frame()) return false;
    w->debugActionCode = 1;
    if (!frame()) return false;
    w->debugActionCode = 0;
    if (!frames(50)) return false;
  }
  auto* a = static_cast<arena*>(w->arena);
  ZS_object* figure = a ? a->players[0] : nullptr;
  if (figure == nullptr) return false;
  ZS_slotAs<void(ZS_object*, ZS_object*)>(exit, base_slotTouch)(exit, figure);
  if (!waitFrontEnd(front_end_stateSaveChoice) || !frames(40)) return false;
  for (int i = 0; i <= saveItem; ++i)
    if (!tap(PLkeyDown)) return false;
  if (!tap(PLkeyReturn)) return false;
  if (!waitUntil([] { return frontEndState() != front_end_stateSaveChoice; })) return false;
  const saved_game& g = theWorld()->savedGame;
  saved_game copy = g;
  const i32 loaded = profileRecordLoad(static_cast<front_end*>(theWorld()->frontEnd)->profileIndex);
  std::printf("record %d %d %d %d %d\n", loaded, g.world, g.level, g.lives, g.points);
  theWorld()->savedGame = copy;
  return true;
}

// From the title to the profile screen, the first profile confirmed twice.
bool chooseProfile() {
  for (int i = 0; i < 2; ++i)
    if (!frame() || !tap(PLkeySpace)) return false;
  if (!waitFrontEnd(front_end_stateMainMenuWait)) return false;
  if (!tap(PLkeyReturn) || !waitFrontEnd(front_end_stateProfileChoice) || !frames(40)) return false;
  return tap(PLkeyReturn) && frames(10) && tap(PLkeyReturn);
}

// A second start in the same folder: the saved profile goes on in the
// second world; its first level is saved with "Save and exit".
bool resume() {
  if (!chooseProfile() || !waitWorld(world_statePlayLevel)) return false;
  const player_record& r = ZS_vec_at<player_record>(theWorld()->players, 0);
  std::printf("continued %d %d %d %d\n", theWorld()->worldIndex, theWorld()->levelIndex, r.lives, r.roundPoints);
  if (!playLevel(1, 0, 1) || !waitFrontEnd(front_end_stateMainMenuWait)) return false;
  std::printf("main menu, %d records\n", ZS_vec_count(theWorld()->players));
  return true;
}

bool walk() {
  if (!chooseProfile()) return false;
  if (!waitFrontEnd(front_end_stateWorldIntroWait) || !frames(30) || !tap(PLkeySpace)) return false;
  for (i32 level = 0; level < 5; ++level)
    if (!playLevel(0, level)) return false;
  // Past sp-1-5: the scene of the second world.
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i)
    if (ZS_obj_isa(obj, world_intro_class().id()) && static_cast<world_intro*>(obj)->worldIndex == 1 &&
        static_cast<world_intro*>(obj)->skip == 0) {
      std::printf("second world intro\n");
      return true;
    }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool resuming = argc > 1 && std::strcmp(argv[1], "resume") == 0;
  PLtestClockInstall();
  if (!ZXstartup(nullptr)) return 3;
  ZXinitDisplay();
  ZXstartObjects();
  ZXgameTimeBase = ZXtimeMs();
  const bool walked = resuming ? resume() : walk();
  std::printf("walked: %s\n", walked ? "yes" : "no");
  ZXexitSequence();
  return walked ? 0 : 5;
}

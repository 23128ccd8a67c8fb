// The quit dialog of a running level through the real start-up and frame
// loop of the game's own world, on the test clock: Single Player, the first
// profile, the first world's scene ended by a key, then in sp-1-1 Escape and
// "yes, quit" confirmed with Return held as a player holds it (120 ms). It
// prints the front end's and the world's states as they change, "dialog
// open" when Escape opened the question, and 1.2 s after the confirmation
// "after quit: main menu, <n> records" when the main menu is up and waiting
// (else the front end's state in place of "main menu").

#include <cstdio>

#include "frontend/screens/front_end.h"
#include "game/world/world.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "tests/support/game_walk.h"

namespace {

using kftest::walkFrames;
using kftest::walkFrontEndState;
using kftest::walkTap;
using kftest::walkUntil;
using kftest::walkWorldState;

bool waitFrontEnd(u32 state) {
  return walkUntil([&] { return walkFrontEndState() == state; }, 1500);
}

// A key held for six frames, as a quick press lasts.
bool press(u8 key) {
  PLinjectKey(key, true);
  if (!walkFrames(6)) return false;
  PLinjectKey(key, false);
  return walkFrames(2);
}

bool walk() {
  for (int i = 0; i < 2; ++i)
    if (!walkFrames(1) || !walkTap(PLkeySpace)) return false;
  if (!waitFrontEnd(front_end_stateMainMenuWait)) return false;
  if (!walkTap(PLkeyReturn) || !waitFrontEnd(front_end_stateProfileChoice) || !walkFrames(40)) return false;
  if (!walkTap(PLkeyReturn) || !walkFrames(10) || !walkTap(PLkeyReturn)) return false;
  if (!waitFrontEnd(front_end_stateWorldIntroWait) || !walkFrames(30) || !walkTap(PLkeySpace)) return false;
  if (!walkUntil([] { return walkWorldState() == world_statePlayLevel; }, 1500) || !walkFrames(100)) return false;
  if (!press(PLkeyEscape) || !walkFrames(20)) return false;
  if (kftest::walkWorld()->menu != nullptr) std::printf("dialog open\n");
  if (!press(PLkeyReturn) || !walkFrames(60)) return false;
  const i32 records = ZS_vec_count(kftest::walkWorld()->players);
  if (walkFrontEndState() == front_end_stateMainMenuWait)
    std::printf("after quit: main menu, %d records\n", records);
  else
    std::printf("after quit: %08x, %d records\n", walkFrontEndState(), records);
  return true;
}

}  // namespace

int main() {
  if (!kftest::walkStart()) return 3;
  const bool walked = walk();
  std::printf("walked: %s\n", walked ? "yes" : "no");
  ZXexitSequence();
  return walked ? 0 : 5;
}

// The game's real start-up and frame loop with the game's own world, on the
// test clock: past the title scene to the main menu, then one screen of the
// front end built by its method, in the chosen language, given two seconds,
// and a screenshot (dump001.tga in the program's folder); then the end.
//
//   screen_shot <method slot> <language 0 German, 1 English> [argument [keys]]
//   screen_shot title <frame>     the title scene at that frame
//
// A slot that takes an argument (the key editor's player) gets it; "-" is
// none. The keys (R, L, U, D: the arrows, E: Return) are tapped once the
// screen is up, one a second, before the screenshot. For a
// contact sheet of every screen: run it once a screen, in each language and
// with each driver.

#include <cstdlib>
#include <cstring>

#include "engine/script/objects.h"
#include "frontend/screens/front_end.h"
#include "frontend/screens/front_end_screens.h"
#include "game/world/settings.h"
#include "graphics/render/render_table.h"
#include "platform/input/input_keys.h"
#include "program/shell.h"
#include "tests/support/game_walk.h"

namespace {

bool frames(int n) { return kftest::walkFrames(n); }

int shootTitle(int frame) {
  if (!frames(frame)) return 4;
  ZXrenderScreenshot();
  return 0;
}

int shootScreen(int slot, i32 language, int argument, bool hasArgument, const char* keys) {
  bool ok = kftest::walkFrame() && kftest::walkTap(PLkeySpace) && kftest::walkFrame() && kftest::walkTap(PLkeySpace) &&
            kftest::walkUntil([] { return kftest::walkFrontEndState() == front_end_stateMainMenuWait; }, 500);
  if (!ok) return 4;
  world* w = kftest::walkWorld();
  auto* fe = static_cast<front_end*>(static_cast<ZS_object*>(w->frontEnd));
  static_cast<settings*>(w->settings)->language = language;
  front_end_closeScreen(fe, false);
  ZS_jump_mark([&] {
    if (hasArgument) ZS_slotAs<void(ZS_object*, i32)>(fe, slot)(fe, argument);
    else ZS_slotAs<void(ZS_object*)>(fe, slot)(fe);
  });
  // Two seconds: the backdrop's opening, the lines' reveal; the version caption
  // shown for ten seconds after the start stays.
  if (!frames(100)) return 4;
  for (const char* k = keys; *k; ++k) {
    const u8 key = *k == 'R' ? PLkeyRight : *k == 'L' ? PLkeyLeft : *k == 'U' ? PLkeyUp : *k == 'D' ? PLkeyDown : PLkeyReturn;
    if (!kftest::walkTap(key) || !frames(100)) return 4;
  }
  ZXrenderScreenshot();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  if (!kftest::walkStart()) return 3;
  const int rc = std::strcmp(argv[1], "title") == 0
                     ? shootTitle(std::atoi(argv[2]))
                     : shootScreen(std::atoi(argv[1]), std::atoi(argv[2]), argc > 3 ? std::atoi(argv[3]) : 0,
                                   argc > 3 && std::strcmp(argv[3], "-") != 0, argc > 4 ? argv[4] : "");
  ZXexitSequence();
  return rc;
}

// A local multiplayer match through the game's real start-up and frame loop,
// driven by injected keys on the test clock: Multiplayer, Without Network,
// the match options (two rounds for a Match, one for the other modes), the
// names typed on the set-up screen (two, three for Hero of the day; in the
// team modes the second player's team toggled), the mode stepped on its line,
// the rounds, each ended by giving the first player's figure the point limit,
// the round and final results, the high-score table with the loser's
// announcement, and Exit. The Match writes a screenshot of the set-up screen
// (dump001.tga in its folder) once the cursor has come to the mode line.
//   mp_match match | team | king | king-team | hero
// It prints each state the front end and the world enter and, at the end,
// "walked: yes" or "walked: no" and the exit code.

#include <cstdio>
#include <cstring>

#include "engine/script/objects.h"
#include "engine/script/script_helpers.h"
#include "engine/stats/clock.h"
#include "frontend/screens/front_end.h"
#include "game/arena/arena.h"
#include "game/figures/player_figure.h"
#include "game/world/world.h"
#include "graphics/render/render_table.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/support/game_walk.h"

namespace {

world* theWorld() { return kftest::walkWorld(); }
u32 frontEndState() { return kftest::walkFrontEndState(); }
u32 worldState() { return kftest::walkWorldState(); }
bool frame() { return kftest::walkFrame(); }
bool frames(int n) { return kftest::walkFrames(n); }
bool tap(u8 key) { return kftest::walkTap(key); }

bool waitFor(u32 (*current)(), u32 state, int limit = 500) {
  return kftest::walkUntil([&] { return current() == state; }, limit);
}

bool taps(u8 key, int n) {
  for (int i = 0; i < n; ++i)
    if (!tap(key)) return false;
  return true;
}

// A cursor move on the set-up screen, then the frame's travel to its new cell
// (at 30 units a second, up to 1.5 s).
bool move(u8 key) { return tap(key) && frames(90); }

// Each character typed as its own key press.
bool type(const char* text) {
  for (const char* c = text; *c; ++c) {
    const char one[2] = {*c, 0};
    PLinjectText(one);
    if (!frame() || !frame()) return false;
  }
  return true;
}

// The first player's figure reaches the point limit: the round ends.
bool winRound() {
  if (!waitFor(worldState, world_stateNextRound)) return false;
  if (!frames(10)) return false;
  world* w = theWorld();
  auto* a = static_cast<arena*>(w->arena);
  if (a == nullptr) return false;
  for (i32 i = 0; i < ZS_vec_count(a->figures); ++i) {
    ZS_object* f = ZS_vec_at<ZS_objref>(a->figures, i);
    if (f == nullptr || !ZS_obj_isa_name(f, "player_figure")) continue;
    if (static_cast<player_figure*>(f)->playerIndex != 0) continue;
    ZS_slotAs<void(ZS_object*, i32)>(f, player_figure_slotAddScore)(f, w->pointLimit);
    return waitFor(frontEndState, front_end_stateResults, 300);
  }
  return false;
}

// The results screen's button, after the screen's settling time.
bool confirmResults() { return waitFor(frontEndState, front_end_stateResults) && frames(30) && tap(PLkeyReturn); }

// The modes in the order of the set-up screen's mode line, from "Match".
constexpr const char* kModes[] = {"match", "team", "king", "king-team", "hero"};
constexpr int kHero = 4;

bool walk(int mode) {
  const bool team = mode == 1 || mode == 3;
  for (int i = 0; i < 2; ++i)
    if (!frame() || !tap(PLkeySpace)) return false;
  if (!waitFor(frontEndState, front_end_stateMainMenuWait)) return false;
  if (!tap(PLkeyDown) || !tap(PLkeyReturn) || !waitFor(frontEndState, front_end_stateMultiplayerChoice)) return false;
  if (!tap(PLkeyReturn) || !waitFor(frontEndState, front_end_stateMatchOptions)) return false;
  // The rounds field: the highlight starts on "continue".
  if (!frames(5) || !taps(PLkeyUp, 2)) return false;
  if (mode == 0 && (!tap(PLkeyBackspace) || !type("2"))) return false;
  if (!taps(PLkeyDown, 2) || !tap(PLkeyReturn) || !waitFor(frontEndState, front_end_stateMpPlayerSetup)) return false;
  // All names empty: the cursor starts on the first line.
  if (!frames(30) || !type("ANNA") || !move(PLkeyDown) || !type("BEN")) return false;
  if (team && !tap(PLkeyReturn)) return false;  // BEN to team 1
  if (mode == kHero && (!move(PLkeyDown) || !type("CARL"))) return false;
  if (!move(PLkeyRight)) return false;  // the mode line
  if (mode == 0) ZXrenderScreenshot();
  for (int m = 0; m < mode; ++m)
    if (!tap(PLkeyReturn) || !frames(3)) return false;
  if (!move(PLkeyDown) || !tap(PLkeyReturn)) return false;  // continue
  const int rounds = mode == 0 ? 2 : 1;
  for (int r = 0; r < rounds; ++r) {
    if (!winRound() || !confirmResults()) return false;
  }
  // The final table, then the mode's high-score table, the announcement
  // and the losers' table.
  if (!confirmResults() || !waitFor(frontEndState, front_end_stateMpHighScores)) return false;
  if (!frames(5) || !tap(PLkeyReturn) || !waitFor(frontEndState, front_end_stateApplause)) return false;
  if (!frames(150) || !tap(PLkeyReturn) || !waitFor(frontEndState, front_end_stateMpHighScores)) return false;
  if (!frames(5) || !tap(PLkeyReturn) || !waitFor(frontEndState, front_end_stateMainMenuWait)) return false;
  if (!frames(5) || !taps(PLkeyDown, 5) || !tap(PLkeyReturn)) return false;
  for (int i = 0; i < 100; ++i)
    if (!frame()) return true;  // the world has quit
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int mode = argc > 1 ? -1 : 0;
  for (int m = 0; argc > 1 && m <= kHero; ++m)
    if (std::strcmp(argv[1], kModes[m]) == 0) mode = m;
  if (mode < 0) {
    std::fprintf(stderr, "usage: mp_match match | team | king | king-team | hero\n");
    return 2;
  }
  PLtestClockInstall();
  if (!ZXstartup(nullptr)) return 3;
  ZXinitDisplay();
  ZXstartObjects();
  ZXgameTimeBase = ZXtimeMs();
  const bool walked = walk(mode);
  std::printf("walked: %s\n", walked ? "yes" : "no");
  const int rc = walked ? 0 : 5;
  ZXexitSequence();
  std::printf("exit code %i\n", rc);
  return rc;
}

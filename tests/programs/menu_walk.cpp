// The game's real start-up and frame loop with the game's own world, walked
// through the menus by injected keys on the test clock (the shared driver of
// tests/support/game_walk.h): past the title scene, from the main menu to the
// credits and back, a held Escape, the multiplayer choice, and Exit. It
// prints every state the front end and the world enter ("front end <id>",
// "world <id>") and, at the end, the exit code of the run.
//
// With the argument "options" it walks through every options screen and
// changes one value on each before it exits (the test reads options.txt).
// With the argument "screenshot" it stops at the main menu instead, writes
// a screenshot there (dump001.tga in its folder) and ends.
// With the argument "title-return" it ends the title's second phase with
// Return and reports whether the main menu then stays up ("menu stays").
// With the argument "volume" it lowers the master volume by three steps on
// the sound screen; with "volumes" it only starts; both print "volumes <cd>
// <effects> <master>" of the settings in the main menu (after the change for
// "volume") and exit.

#include <cstdio>
#include <cstring>

#include "frontend/screens/front_end.h"
#include "game/world/settings.h"
#include "graphics/render/render_driver.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "program/shell.h"
#include "tests/support/game_walk.h"

namespace {

u32 frontEndState() { return kftest::walkFrontEndState(); }
bool frame() { return kftest::walkFrame(); }
bool tap(u8 key) { return kftest::walkTap(key); }

// Frames until the front end is in the state (at most limit frames).
bool waitFor(u32 state, int limit = 500) {
  return kftest::walkUntil([&] { return frontEndState() == state; }, limit);
}

bool walk() {
  // The title scene: a key ends each of its two phases.
  for (int i = 0; i < 2; ++i) {
    if (!frame() || !tap(PLkeySpace)) return false;
  }
  if (!waitFor(front_end_stateMainMenuWait)) return false;
  for (int i = 0; i < 4; ++i)
    if (!tap(PLkeyDown)) return false;
  if (!tap(PLkeyReturn) || !waitFor(front_end_stateCredits)) return false;
  // Escape held: the credits close, and the screens built after them do not
  // see it again (a pulse of one frame).
  PLinjectKey(PLkeyEscape, true);
  if (!waitFor(front_end_stateMainMenuWait)) return false;
  // A new page starts on its first item: up wraps to Exit, then up to Credits ... Multiplayer.
  if (!tap(PLkeyUp) || !tap(PLkeyUp) || !tap(PLkeyUp) || !tap(PLkeyUp) || !tap(PLkeyUp)) return false;
  if (!tap(PLkeyReturn) || !waitFor(front_end_stateMultiplayerChoice)) return false;
  for (int i = 0; i < 10; ++i)
    if (!frame()) return false;
  std::printf("held escape: %s\n", frontEndState() == front_end_stateMultiplayerChoice ? "stays" : "left");
  PLinjectKey(PLkeyEscape, false);
  if (!frame() || !tap(PLkeyEscape) || !waitFor(front_end_stateMainMenuWait)) return false;
  for (int i = 0; i < 5; ++i)
    if (!tap(PLkeyDown)) return false;  // from Single Player down to Exit
  if (!tap(PLkeyReturn)) return false;
  for (int i = 0; i < 100; ++i)
    if (!frame()) return true;  // the world has quit
  return false;
}

bool taps(u8 key, int n) {
  for (int i = 0; i < n; ++i)
    if (!tap(key)) return false;
  return true;
}

// Exit from the main menu, and frames until the world has quit.
bool exitFromMainMenu() {
  if (!waitFor(front_end_stateMainMenuWait) || !taps(PLkeyDown, 5) || !tap(PLkeyReturn)) return false;
  for (int i = 0; i < 100; ++i)
    if (!frame()) return true;
  return false;
}

// From the main menu (each new page starts on its first item) to a screen.
bool open(u8 key, int n, u32 state) { return taps(key, n) && tap(PLkeyReturn) && waitFor(state); }

bool walkOptions() {
  for (int i = 0; i < 2; ++i)
    if (!frame() || !tap(PLkeySpace)) return false;
  if (!waitFor(front_end_stateMainMenuWait) || !open(PLkeyDown, 3, front_end_stateOptions)) return false;
  // Game: one step right, confirmed with Back.
  if (!open(PLkeyDown, 0, front_end_stateGameOptions) || !tap(PLkeyRight)) return false;
  for (int i = 0; i < 20; ++i)
    if (!frame()) return false;
  if (!tap(PLkeyReturn) || !waitFor(front_end_stateOptions)) return false;
  // Graphics: lower detail, grid on, Escape.
  if (!open(PLkeyDown, 1, front_end_stateGraphicsOptions) || !tap(PLkeyReturn) || !tap(PLkeyDown) ||
      !tap(PLkeyReturn) || !tap(PLkeyEscape) || !waitFor(front_end_stateOptions))
    return false;
  // Sound: CD music off.
  if (!open(PLkeyDown, 2, front_end_stateSoundOptions) || !taps(PLkeyDown, 3) || !tap(PLkeyReturn) ||
      !tap(PLkeyEscape) || !waitFor(front_end_stateOptions))
    return false;
  // Controls: up wraps to Back, then the run-diagonally line.
  if (!open(PLkeyDown, 3, front_end_stateControlConfig) || !taps(PLkeyUp, 2) || !tap(PLkeyReturn) ||
      !tap(PLkeyEscape) || !waitFor(front_end_stateOptions))
    return false;
  // The other language, then Back to the main menu and Exit.
  if (!taps(PLkeyDown, 4) || !tap(PLkeyReturn) || !frame() || !tap(PLkeyUp) || !tap(PLkeyReturn)) return false;
  return exitFromMainMenu();
}

void printVolumes() {
  const auto* st = static_cast<const settings*>(kftest::walkWorld()->settings);
  std::printf("volumes %d %d %d\n", st->cdVolume, st->sfxVolume, st->masterVolume);
}

// Options, Sound, the master volume's line, three steps left, and back.
bool walkVolume(bool change) {
  for (int i = 0; i < 2; ++i)
    if (!frame() || !tap(PLkeySpace)) return false;
  if (!waitFor(front_end_stateMainMenuWait)) return false;
  if (change && (!open(PLkeyDown, 3, front_end_stateOptions) || !open(PLkeyDown, 2, front_end_stateSoundOptions) ||
                 !taps(PLkeyDown, 2) || !taps(PLkeyLeft, 3) || !tap(PLkeyEscape) ||
                 !waitFor(front_end_stateOptions) || !tap(PLkeyEscape) || !waitFor(front_end_stateMainMenuWait)))
    return false;
  printVolumes();
  return exitFromMainMenu();
}

// Return ends the title: the same press must not also choose the main
// menu's first item.
bool walkTitleReturn() {
  if (!frame() || !tap(PLkeySpace) || !frame() || !tap(PLkeyReturn)) return false;
  if (!waitFor(front_end_stateMainMenuWait)) return false;
  for (int i = 0; i < 20; ++i)
    if (!frame()) return false;
  std::printf("menu %s\n", frontEndState() == front_end_stateMainMenuWait ? "stays" : "left");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  const bool screenshot = std::strcmp(mode, "screenshot") == 0;
  if (!kftest::walkStart()) return 3;
  int rc = 0;
  if (screenshot) {
    bool ok = frame() && tap(PLkeySpace) && frame() && tap(PLkeySpace) && waitFor(front_end_stateMainMenuWait);
    // Let the backdrop play into its loop, the page settle
    // and the version caption (shown for ten seconds) go.
    for (int i = 0; ok && i < 600; ++i) ok = frame();
    if (ok) ZXrenderScreenshot();
    rc = ok ? 0 : 4;
  } else {
    const bool walked = std::strcmp(mode, "options") == 0        ? walkOptions()
                        : std::strcmp(mode, "title-return") == 0 ? walkTitleReturn()
                        : std::strcmp(mode, "volume") == 0       ? walkVolume(true)
                        : std::strcmp(mode, "volumes") == 0      ? walkVolume(false)
                                                                 : walk();
    std::printf("walked: %s\n", walked ? "yes" : "no");
    rc = walked ? 0 : 5;
  }
  ZXexitSequence();
  std::printf("exit code %i\n", rc);
  return rc;
}

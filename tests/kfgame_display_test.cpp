// The game program on a desktop whose display cannot be opened: it ends with
// an error that names the display instead of running unseen on a stand-in
// video driver.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/debug/hooks.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

// A local X display number with no server behind it.
std::string unusedDisplay() {
  int n = 1999;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
  return ":" + std::to_string(n);
}

}  // namespace

TEST(KfgameDisplay, AnUnreachableDisplayEndsTheGameWithAnErrorNamingIt) {
  const std::string display = unusedDisplay();
  kftest::ScopedEnv x("DISPLAY", display.c_str());
  kftest::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  kftest::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  kftest::ScopedEnv options("ZXOPTIONS", "nosound nonet");
  ChildProcess game(KF_BINARY_DIR "/kfgame", {});
  EXPECT_EQ(game.finish(15000), ZXcrashExitCode);
  EXPECT_NE(game.err().find("the display \"" + display + "\" could not be opened"), std::string::npos) << game.err();
}

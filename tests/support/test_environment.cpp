// The environment of every test process: no display, no sound device, a home
// folder of its own, frames shown without waiting for the display and a fixed
// random seed. Set before main runs.
//
// A test process started by the developer (or by CTest) makes a fresh home
// inside the build tree, so that no test touches the developer's own settings
// or sees what another test left, and removes it at exit. A test process
// started by another one keeps the folders its parent chose: a test that gives
// its program a settings folder of its own means that folder.

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/system/system.h"
#include "platform/video/dd_present.h"

#ifndef KF_TEST_HOME
#error "KF_TEST_HOME names the folder of the tests' homes"
#endif

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr const char* kMarker = "KF_TEST_ENVIRONMENT";  // set: the parent is a test process
constexpr u32 kTestSeed = 1;

std::string g_ownHome;

void removeOwnHome() {
  std::error_code ignored;
  std::filesystem::remove_all(g_ownHome, ignored);
}

void makeOwnHome() {
  std::error_code ignored;
  std::filesystem::create_directories(KF_TEST_HOME, ignored);
  std::string name = std::string(KF_TEST_HOME) + "/run-XXXXXX";
  if (mkdtemp(name.data()) != nullptr) {
    g_ownHome = name;
    std::atexit(removeOwnHome);
  } else {
    name = KF_TEST_HOME;  // at worst the shared folder
  }
  setenv("HOME", name.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (name + "/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (name + "/.local/share").c_str(), 1);
}

// Programs that are no test programs (the game itself) show unpaced too,
// unless a test names their options.
void addOptionWord(const char* word) {
  const char* options = std::getenv("ZXOPTIONS");
  if (options == nullptr) setenv("ZXOPTIONS", word, 1);
  else if (std::strstr(options, word) == nullptr) setenv("ZXOPTIONS", (std::string(options) + " " + word).c_str(), 1);
}

struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Mesa's software rasteriser in one thread of its own: by default every
    // process that draws through OpenGL starts a thread per core and waits
    // for the slowest of them each frame, which on a machine that other
    // tests keep busy makes a frame many times slower.
    setenv("LP_NUM_THREADS", "1", 0);
    if (std::getenv(kMarker) == nullptr || std::getenv("XDG_CONFIG_HOME") == nullptr) makeOwnHome();
    setenv(kMarker, "1", 1);
    addOptionWord("nopacing");
    PLddSetPacing(false);
    PLrunSeedFix(kTestSeed);
  }
};
const TestEnvironment g_environment;

}  // namespace

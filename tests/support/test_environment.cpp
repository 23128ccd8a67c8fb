// The environment of every test process: no display, no sound device, and a
// home folder of its own inside the build tree, so that no test touches the
// developer's own settings. Set before main runs; child processes inherit it.

#include <cstdlib>

#ifndef KF_TEST_HOME
#error "KF_TEST_HOME names the tests' home folder"
#endif

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("HOME", KF_TEST_HOME, 1);
    setenv("XDG_CONFIG_HOME", KF_TEST_HOME "/.config", 1);
    setenv("XDG_DATA_HOME", KF_TEST_HOME "/.local/share", 1);
  }
};
const TestEnvironment g_environment;
}  // namespace

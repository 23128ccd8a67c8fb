// A debug library for tests that start the game program itself: copied
// beside the program as debug.so, it takes the five debug operations, so
// that the program's trace lines come out on standard output, where the test
// reads them as they come (the state changes the game announces with a
// "$$$ " line), and a fatal error still runs the crash callbacks, prints
// the message and ends the process with the crash exit code.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

using CrashCallback = void (*)();
struct Callback {
  CrashCallback fn;
  bool flag;
};
constexpr int kCallbacksMax = 64;
Callback g_callbacks[kCallbacksMax];
int g_callbackCount = 0;
unsigned g_flags = 0x10;  // trace lines are let out from the start
std::recursive_mutex g_lock;

void writeLine(const char* format, va_list args) {
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  if (std::strchr(format, '%'))
    std::vfprintf(stdout, format, args);
  else
    std::fputs(format, stdout);
  std::fflush(stdout);
}

void runCallbacks(bool flag) {
  for (int i = 0; i < g_callbackCount; ++i)
    if (g_callbacks[i].flag == flag) g_callbacks[i].fn();
}

}  // namespace

extern "C" {

void D_safelog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeLine(format ? format : "", args);
  va_end(args);
}

void D_addcrash(CrashCallback fn, const char*, bool flag) {
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  if (g_callbackCount < kCallbacksMax) g_callbacks[g_callbackCount++] = {fn, flag};
}

void D_removecrash(CrashCallback fn) {
  std::lock_guard<std::recursive_mutex> hold(g_lock);
  for (int i = 0; i < g_callbackCount; ++i)
    if (g_callbacks[i].fn == fn) {
      g_callbacks[i] = g_callbacks[--g_callbackCount];
      return;
    }
}

__attribute__((noreturn)) void D_crash(const char* format, ...) {
  static bool crashing = false;
  if (crashing) std::_Exit(250);  // a callback crashed in turn
  crashing = true;
  runCallbacks(true);
  runCallbacks(false);
  std::fputs("CRASH:\n", stdout);
  va_list args;
  va_start(args, format);
  writeLine(format ? format : "", args);
  va_end(args);
  std::_Exit(250);
}

unsigned D_ctrl(unsigned a, unsigned b) {
  const unsigned previous = g_flags;
  g_flags = previous | a | b;
  return previous;
}

}  // extern "C"

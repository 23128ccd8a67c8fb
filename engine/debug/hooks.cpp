// Local debug hooks and the crash path, and the binding of the debug library.

#include "engine/debug/hooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/dialog/message_box.h"
#include "platform/system/library.h"
#include "platform/system/system.h"

ZXdebugHookTable ZXdebugHooks = {ZXdebugSafeLog, ZXdebugAddCrash, ZXdebugRemoveCrash,
                                 ZXdebugCrash, ZXdebugCtrl};

namespace {

constexpr int kMaxCallbacks = 100;
constexpr size_t kLogBufferSize = 4000;

struct CrashEntry {
  ZXcrashCallback fn;
  bool flag;
};

u32 g_ctrlFlags = 0;
CrashEntry g_callbacks[kMaxCallbacks];
int g_callbackCount = 0;
char g_logBuffer[kLogBufferSize];
// The main thread and the sound worker both trace; one lock keeps the shared
// buffer and the output of a line together.
std::recursive_mutex g_logLock;

void defaultSink(const char* line) {
  std::fputs(line, stderr);
  size_t n = std::strlen(line);
  if (n == 0 || line[n - 1] != '\n') std::fputc('\n', stderr);
  std::fflush(stderr);
}

ZXtraceSink g_sink = defaultSink;

// Formats into the log buffer when the format holds a '%', else uses it as it
// stands; returns the line.
const char* formatLine(const char* format, va_list args) {
  if (format == g_logBuffer || std::strchr(format, '%') == nullptr) return format;
  std::vsnprintf(g_logBuffer, sizeof g_logBuffer, format, args);
  return g_logBuffer;
}

}  // namespace

void ZXdebugSetTraceSink(ZXtraceSink sink) {
  std::lock_guard<std::recursive_mutex> hold(g_logLock);
  g_sink = sink ? sink : defaultSink;
}

void ZXdebugVLog(const char* format, va_list args) {
  if (format == nullptr) return;
  std::lock_guard<std::recursive_mutex> hold(g_logLock);
  const char* line = formatLine(format, args);
  if (g_ctrlFlags & ZXdebugTraceToOutput) g_sink(line);
}

void ZXdebugSafeLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ZXdebugVLog(format, args);
  va_end(args);
}

void ZXdebugAddCrash(ZXcrashCallback fn, const char* /*name*/, bool flag) {
  for (int i = 0; i < g_callbackCount; ++i)
    if (g_callbacks[i].fn == fn) return;
  if (g_callbackCount >= kMaxCallbacks) return;
  g_callbacks[g_callbackCount++] = {fn, flag};
}

void ZXdebugRemoveCrash(ZXcrashCallback fn) {
  for (int i = 0; i < g_callbackCount; ++i) {
    if (g_callbacks[i].fn == fn) {
      g_callbacks[i] = g_callbacks[--g_callbackCount];
      return;
    }
  }
}

void ZXdebugRunCrashCallbacks(bool flag) {
  for (int i = 0; i < g_callbackCount; ++i)
    if (g_callbacks[i].flag == flag) g_callbacks[i].fn();
  if (!flag) g_callbackCount = 0;
}

u32 ZXdebugCtrl(u32 a, u32 b) {
  u32 previous = g_ctrlFlags;
  g_ctrlFlags = previous | a | b;
  return previous;
}

void ZXdebugCrashBox(const char* text) { PLmessageBox(text, "CRASH", PLboxIcon::stop); }

void ZXdebugCrash(const char* format, ...) {
  static bool crashing = false;
  if (crashing) std::_Exit(ZXcrashExitCode);  // a callback crashed in turn
  crashing = true;
  ZXdebugRunCrashCallbacks(true);
  ZXdebugRunCrashCallbacks(false);
  ZXdebugCtrl(ZXdebugCrashFlags, 0);
  std::string message;
  {
    std::lock_guard<std::recursive_mutex> hold(g_logLock);
    va_list args;
    va_start(args, format);
    message = formatLine(format ? format : "", args);
    va_end(args);
    g_sink("CRASH:\n");
    g_sink(message.c_str());
  }
  ZXdebugCrashBox(message.c_str());
  std::_Exit(ZXcrashExitCode);
}

namespace {
// The debug library is bound before any other static initialiser runs, so
// that every trace line and crash already goes through it.
struct DebugInitFirst {
  DebugInitFirst() { ZXdebugInit(); }
};
DebugInitFirst g_debugInitFirst __attribute__((init_priority(101)));
}  // namespace

void ZXdebugInit() {
  // Only the library in the program's own folder is taken: a bare name would
  // let any file planted on the search path run inside the game.
  std::string path = PLprogramDir() + "/debug.so";
  PLlibrary lib = PLlibraryOpen(path.c_str());
  if (!lib) return;
  struct Export {
    const char* name;
    void** slot;
  };
  ZXdebugHookTable table{};
  const Export exports[] = {
      {"D_safelog", reinterpret_cast<void**>(&table.log)},
      {"D_addcrash", reinterpret_cast<void**>(&table.addCrash)},
      {"D_removecrash", reinterpret_cast<void**>(&table.removeCrash)},
      {"D_crash", reinterpret_cast<void**>(&table.crash)},
      {"D_ctrl", reinterpret_cast<void**>(&table.ctrl)},
  };
  for (const Export& e : exports) {
    *e.slot = PLlibrarySymbol(lib, e.name);
    if (*e.slot == nullptr) ZXdebugCrash("%s not found", e.name);
  }
  ZXdebugHooks = table;
}

// The debug hooks: the one channel for trace lines and fatal errors.
//
// Five operations live in a table that the optional debug library may replace
// at start. Trace lines that report a problem begin with "$$$ ". A fatal error
// never returns: it runs the crash callbacks, shows a box titled "CRASH" and
// ends the process with exit code 250.
#pragma once

#include <cstdarg>

#include "base/types.h"

using ZXcrashCallback = void (*)();

struct ZXdebugHookTable {
  void (*log)(const char* format, ...);
  void (*addCrash)(ZXcrashCallback fn, const char* name, bool flag);
  void (*removeCrash)(ZXcrashCallback fn);
  // Never returns. The GNU form of the attribute makes that part of the
  // pointer's type (the standard one does not apply to a pointer, and clang
  // refuses it there); a function stored here is declared the same way.
  void (*crash)(const char* format, ...) __attribute__((noreturn));
  u32 (*ctrl)(u32 a, u32 b);
};

extern ZXdebugHookTable ZXdebugHooks;

constexpr u32 ZXdebugTraceToOutput = 0x10;
constexpr u32 ZXdebugCrashFlags = 0x18;
constexpr int ZXcrashExitCode = 250;

// Binds the debug library from the program's own folder when it is there.
void ZXdebugInit();

// Local implementations (the defaults of the table).
void ZXdebugSafeLog(const char* format, ...);
void ZXdebugVLog(const char* format, va_list args);
void ZXdebugAddCrash(ZXcrashCallback fn, const char* name, bool flag);
void ZXdebugRemoveCrash(ZXcrashCallback fn);
void ZXdebugRunCrashCallbacks(bool flag);
__attribute__((noreturn)) void ZXdebugCrash(const char* format, ...);
void ZXdebugCrashBox(const char* text);
u32 ZXdebugCtrl(u32 a, u32 b);

// Callers go through the table with these.
#define ZXtrace(...) (ZXdebugHooks.log(__VA_ARGS__))
#define ZXfatal(...) (ZXdebugHooks.crash(__VA_ARGS__))

// Where trace lines go once they are let out (standard error by default).
// Tests capture them here.
using ZXtraceSink = void (*)(const char* line);
void ZXdebugSetTraceSink(ZXtraceSink sink);

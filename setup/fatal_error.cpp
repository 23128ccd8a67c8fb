#include "setup/fatal_error.h"

#include <cstdlib>

#include "engine/debug/hooks.h"

void FatalError(const char* where, const char* what) {
  ZXfatal("%s: %s", where, what);
  std::_Exit(ZXcrashExitCode);  // a crash hook of the debug library that came back
}

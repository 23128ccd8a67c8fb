// For the installer's fuzz targets: its fatal errors are expected answers to
// bad input, so the crash hook hands them back instead of ending the process.
#pragma once

namespace fuzz {

struct SetupFatal {};

__attribute__((noreturn)) inline void crashToFuzzer(const char*, ...) { throw SetupFatal{}; }

// Runs f; a fatal error ends only f.
template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (const SetupFatal&) {
  }
}

}  // namespace fuzz

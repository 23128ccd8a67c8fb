// Facts about the running process and the machine.
#pragma once

#include <string>

#include "base/types.h"

// Absolute path of the running program file, and its folder (no trailing slash).
std::string PLprogramPath();
std::string PLprogramDir();
// Makes the folder the current directory; false when it cannot.
bool PLsetCurrentDirectory(const std::string& path);
// Total physical memory in bytes.
u64 PLphysicalMemory();
// The user's login name, "" when unknown.
std::string PLuserName();

// A seed that differs from run to run: the kernel's random bytes, else the
// wall clock mixed with the process id. Once a test fixed it, always that seed.
u32 PLrunSeed();
// Test hooks: PLrunSeed answers `seed` from now on; unfixed, per-run seeds again.
void PLrunSeedFix(u32 seed);
void PLrunSeedUnfix();

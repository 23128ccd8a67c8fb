// Facts about the running process and the machine.
#pragma once

#include <string>

#include "engine/core/types.h"

// Absolute path of the running program file, and its folder (no trailing slash).
std::string PLprogramPath();
std::string PLprogramDir();
// Makes the folder the current directory; false when it cannot.
bool PLsetCurrentDirectory(const std::string& path);
// Total physical memory in bytes.
u64 PLphysicalMemory();
// The user's login name, "" when unknown.
std::string PLuserName();

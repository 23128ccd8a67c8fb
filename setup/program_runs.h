// `X` (finish) and `x` (run and wait): "<program>,<arguments>", each an
// expression; the letter heads the argument. Programs get an argument vector
// ({program, arguments}, no arguments when that text is empty), never a
// shell command line.
#pragma once

#include <string>

// `X`: writes the uninstall entry, then "reboot" (without case) or an empty
// program ends setup with exit code 0 (this system is not restarted by an
// installer); any other program replaces setup, with its own folder as the
// current folder (fatal "Can't execute %s %s"). Returns only the exit code.
int FinishSetup(const std::string& argument);
// `x`: "dx" (without case) installs nothing and sets c := 1; any other
// program is started and waited for (fatal "Can't spawn %s %s [%08x]").
void RunAndWait(const std::string& argument);

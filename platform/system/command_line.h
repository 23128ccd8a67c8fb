// The process command line as one text, as the game reads its options from it.
#pragma once

#include <string>

// The program's arguments, the program path first, joined by blanks and
// converted to Windows-1252. Read once; "" when it cannot be read.
const std::string& PLcommandLine();

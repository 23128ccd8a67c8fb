// The string table of setup.inf: texts 1 to 999, filled with built-in
// defaults before setup.inf is read.
#pragma once

#include <string_view>

constexpr int kSetupStringCount = 999;

// Stores a copy of text under id and marks the id as defined by setup.inf.
// An id outside 1..999 is fatal; so is a text for one of the ids that are
// used as formats whose conversions don't fit that use (format_check.h).
void defineString(int id, std::string_view text);
// The text of id; fatal when id is out of range or has no text.
const char* getString(int id);
// Whether id counts as defined: ids 1 to 4 and 6 to 9 only once setup.inf has
// defined them (their defaults don't count), every other id when it has a text.
bool hasString(int id);

// Back to the built-in defaults, nothing defined by setup.inf.
void ResetStringTable();

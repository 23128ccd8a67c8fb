// String lines of setup.inf: s<id>:<language>=<text>.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where reading of setup.inf goes on after the current line.
struct SetupInfCursor {
  std::string_view file;  // the whole text
  size_t next;            // the start of the line after the current one
};

// The byte that opens and closes a text block (a degree sign in Windows-1252).
constexpr char kTextBlockMark = static_cast<char>(0xB0);

// Reads a string line without its leading "s" and defines its text when the
// line's language lets it (see string_table.h). A text block moves the cursor
// past its closing mark. False when the line is not a valid string line.
bool ParseStringLine(SetupInfCursor& cursor, std::string_view line);

// The text between the quotes with its escapes resolved: "\n" a line feed,
// "\t" a tab, a backslash before any other character that character.
std::string UnescapeText(std::string_view quoted);

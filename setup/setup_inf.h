// Reading setup.inf: its string lines go into the string table, its command
// lines into the command list.
//
// Lines end at a carriage return (with all carriage returns and line feeds
// that follow it; a line feed alone ends no line). Leading blanks and tabs are
// skipped, a "~" ends the line there, empty lines are skipped. A line starts
// with "s" (string_line.h) or "c" (commands.h); any other line, or one that is
// not valid, is fatal: "SETUP.INF invalid: <line>". A zero byte ends the text.
// A file whose first byte is 0x1C is scrambled (inf_scramble.h).
#pragma once

#include <string>
#include <string_view>

constexpr size_t kSetupBasePathMax = 290;

// Reads basePath + "/setup.inf" (the name found without regard to case).
// Fatal: "ParseSetupInf: pBasePath too long", "ParseSetupInf: SETUP.INF not
// found", "ParseSetupInf: Out of memory".
void ParseSetupInf(const std::string& pBasePath);

// Parses the bytes of a setup.inf as read from the file, unscrambling them in
// place first when they are scrambled.
void ParseSetupInfBuffer(char* bytes, size_t size);
void ParseSetupInfText(std::string bytes);

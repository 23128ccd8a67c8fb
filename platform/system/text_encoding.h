// Conversion between the game's Windows-1252 bytes and UTF-8 at the platform's edges.
#pragma once

#include <string>
#include <string_view>

std::string PLcp1252ToUtf8(std::string_view cp1252);
// Characters that Windows-1252 cannot hold become '?'.
std::string PLutf8ToCp1252(std::string_view utf8);
// One code point to its Windows-1252 byte; 0 when it has none.
unsigned char PLcodePointToCp1252(char32_t cp);
char32_t PLcp1252ToCodePoint(unsigned char c);

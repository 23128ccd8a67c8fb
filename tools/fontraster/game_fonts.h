// The game's fonts: which font image each id is, in which colours, and where
// its palette lies; written as a description that bitpack adds to the game's
// archive.
#pragma once

#include <string>
#include <vector>

#include "tools/fontraster/font_raster.h"

namespace fontraster {

constexpr u32 kFontPalette = 0xF0;  // palette entry 0xFFFF0400 + this
constexpr u32 kChatFont = 0x10001001;
constexpr u32 kMenuFont = 0x10001002;
constexpr u32 kHighlightFont = 0x10001003;

struct GameFont {
  u32 id;
  const char* name;  // of its files and its archive entry
  FontStyle style;
};

// The game's fonts set in the two faces of one family.
std::vector<GameFont> gameFonts(const std::string& regular, const std::string& bold);

// Writes every font's text form and texels, their palette and the description
// "fonts.bitdesc" into the folder.
bool writeGameFonts(const std::string& regular, const std::string& bold, const std::string& folder,
                    std::string& error);

}  // namespace fontraster

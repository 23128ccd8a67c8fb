// fontraster: rasterises the game's fonts from a TrueType family into font
// images and writes them, their palette and a bitpack description naming
// them into a folder.
//
//   fontraster <regular .ttf> <bold .ttf> <output folder>

#include <cstdio>
#include <string>

#include "tools/fontraster/game_fonts.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fontraster <regular.ttf> <bold.ttf> <output folder>\n");
    return 2;
  }
  std::string error;
  if (!fontraster::writeGameFonts(argv[1], argv[2], argv[3], error)) {
    std::fprintf(stderr, "fontraster: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

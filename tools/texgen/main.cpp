// texgen: draws the game's palettes and palettised textures into a folder,
// with the bitpack description textures.bitdesc naming them; or the game's
// icon, side x side pixels, as a PNG file.
//
//   texgen <output folder>
//   texgen --icon <side> <file.png>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/texgen/canvas.h"
#include "tools/texgen/game_icon.h"

int main(int argc, char** argv) {
  const bool icon = argc == 4 && std::strcmp(argv[1], "--icon") == 0;
  if (argc != 2 && !icon) {
    std::fprintf(stderr, "usage: texgen <output folder>\n       texgen --icon <side> <file.png>\n");
    return 2;
  }
  std::string error;
  if (icon) {
    const int side = std::atoi(argv[2]);
    if (side < 16 || side > 1024) {
      std::fprintf(stderr, "texgen: an icon's side is 16 to 1024 pixels, not %s\n", argv[2]);
      return 2;
    }
    if (!texgen::writeGameIcon(side, argv[3], error)) {
      std::fprintf(stderr, "texgen: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  if (!texgen::writeTextures(argv[1], error)) {
    std::fprintf(stderr, "texgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

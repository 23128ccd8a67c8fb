// texgen: draws the game's palettes and palettised textures into a folder,
// with the bitpack description textures.bitdesc naming them.
//
//   texgen <output folder>

#include <cstdio>
#include <string>

#include "tools/texgen/canvas.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: texgen <output folder>\n");
    return 2;
  }
  std::string error;
  if (!texgen::writeTextures(argv[1], error)) {
    std::fprintf(stderr, "texgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

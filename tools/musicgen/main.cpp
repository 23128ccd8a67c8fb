// musicgen: writes the game's music tracks into a folder.
//
//   musicgen <output folder>

#include <cstdio>
#include <string>

#include "tools/musicgen/music.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: musicgen <output folder>\n");
    return 2;
  }
  std::string error;
  if (!musicgen::writeMusic(argv[1], error)) {
    std::fprintf(stderr, "musicgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

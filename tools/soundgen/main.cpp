// soundgen: synthesises the game's sounds into a folder, with the bitpack
// description sounds.bitdesc naming them.
//
//   soundgen <output folder>

#include <cstdio>
#include <string>

#include "tools/soundgen/synth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen <output folder>\n");
    return 2;
  }
  std::string error;
  if (!soundgen::writeSounds(argv[1], error)) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

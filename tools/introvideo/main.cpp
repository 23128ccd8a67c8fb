// introvideo: renders and encodes the game's start-up video.
//
//   introvideo <TrueType font for the title> <output .avi>

#include <cstdio>
#include <string>

#include "tools/introvideo/intro_scene.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: introvideo <font.ttf> <output.avi>\n");
    return 2;
  }
  std::string error;
  if (!introvideo::writeIntro(argv[2], argv[1], error)) {
    std::fprintf(stderr, "introvideo: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}

// modelgen: builds every generated model of the game (figures, monsters,
// worlds, gameplay objects, overlays, scenes) into a folder as the writer's
// text forms, with the bitpack description models.bitdesc naming them.
//
//   modelgen <output folder>

#include <cstdio>
#include <string>

#include "tools/modelgen/content.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: modelgen <output folder>\n");
    return 2;
  }
  modelgen::Output out(argv[1]);
  modelgen::makeFigures(out);
  modelgen::makeMonsters(out);
  modelgen::makeArena(out);
  modelgen::makeGameplay(out);
  modelgen::makeOverlays(out);
  modelgen::makeScenes(out);
  std::string error;
  if (!out.finish(error)) {
    std::fprintf(stderr, "modelgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

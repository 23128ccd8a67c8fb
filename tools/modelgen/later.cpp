/*
 * Content builders with empty bodies, which leave the Output untouched.
 */
#include "tools/modelgen/content.h"
namespace modelgen {
void makeMonsters(Output&) {}
void makeArena(Output&) {}
void makeGameplay(Output&) {}
void makeOverlays(Output&) {}
void makeScenes(Output&) {}
}

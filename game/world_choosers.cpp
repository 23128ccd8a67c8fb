// The developer choosers of the world.
// Until they are built, each of these states idles.
#include "game/world_states.h"

void world_chooseSequence(world*) {}
void world_playSequence(world*) {}
void world_chooseWorld(world*) {}
void world_chooseLevel(world*) {}

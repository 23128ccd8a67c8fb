// The single-player level sequence of the world.
// Until they are built, each of these states idles.
#include "game/world_states.h"

void world_startSingle(world*) {}
void world_continueSingle(world*) {}
void world_prepareLevel(world*) {}
void world_loadLevel(world*) {}
void world_playLevel(world*) {}
void world_levelWon(world*) {}
void world_allLevelsWon(world*) {}
void world_lifeLost(world*) {}
void world_gameOver(world*) {}

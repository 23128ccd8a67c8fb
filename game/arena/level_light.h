// The level light: one light_fader per level or round, with the colours of
// the level's world, kept in the world's light reference.
#pragma once

#include "game/arena/light_fader.h"

// Creates the light for world index 0 to 3 (any other index takes world 3's
// colours), stores it in the world's light reference and returns it. An
// earlier light is left alone: the world deletes its light itself.
light_fader* createLevelLight(i32 worldIndex);

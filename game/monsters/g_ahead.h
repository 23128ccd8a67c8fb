// The cell in front of a monster, for the kinds that look at it: the
// direction comes from the truncated heading, and only the four exact axis
// headings change it.
#pragma once

#include "engine/core/float_to_int.h"
#include "game/monsters/monster_base.h"

// Sets direction (x, z) from the heading: 0 -> (0, 1), 90 -> (1, 0), -90 ->
// (-1, 0), -180 -> (0, -1); any other heading keeps the stored direction.
inline void g_aheadDirection(const monster_base* m, f32* direction) {
  switch (ZXtruncToI32(m->angle[1])) {
    case 0: direction[0] = 0.0f, direction[1] = 1.0f; break;
    case 90: direction[0] = 1.0f, direction[1] = 0.0f; break;
    case -90: direction[0] = -1.0f, direction[1] = 0.0f; break;
    case -180: direction[0] = 0.0f, direction[1] = -1.0f; break;
    default: break;
  }
}

// The cell ahead by the stored direction.
inline void g_aheadCell(const monster_base* m, const f32* direction, i32* x, i32* y) {
  *x = ZXtruncToI32(m->position[0] + direction[0]);
  *y = ZXtruncToI32(m->position[2] + direction[1]);
}

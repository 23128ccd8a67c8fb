// createMonster: the monster of a kind. A stand-in until the kinds are
// built: every kind is a plain monster_base.
#include "game/monster_base.h"

ZS_object* createMonster(ZS_object* parent, i32 kind, i32 cellX, i32 cellY) {
  auto* m = static_cast<monster_base*>(ZS_obj_create(monster_base_class()));
  return monster_base_init(m, parent, kind, cellX, cellY);
}

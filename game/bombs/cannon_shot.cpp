/*
 * Flies with the lobbed bomb's code and leaves its main state when lobbed_bomb_fly reports true.
 */
#include "game/bombs/cannon_shot.h"

namespace {

void cannon_shot_main(cannon_shot* self) {
  if (lobbed_bomb_fly(self)) ZS_state_leave();
}

void cannon_shot_explode(cannon_shot* self) { lobbed_bomb_burst(self, false); }

}  // namespace

const ZS_class& cannon_shot_class() {
  // Slots not listed here resolve to sliding_bomb's functions, though the struct extends
  // lobbed_bomb.
  static const ZS_class cls("cannon_shot", sizeof(cannon_shot), 1, &sliding_bomb_class(),
                            {
                                {ZS_slotMain, ZS_fn<cannon_shot_main>()},
                                {ZS_slotInit, ZS_fn<lobbed_bomb_init>()},
                                {timed_bomb_slotExplode, ZS_fn<cannon_shot_explode>()},
                            });
  return cls;
}

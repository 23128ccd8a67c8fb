/*
 * Turns an item on the floor and tells which kind it is when asked. The kind is kept only in the
 * model: the init derives the model from the kind, and upgrade_item_kind works back from it.
 * Asking is not a pure query, because a random item is replaced by its outcome on the first call
 * and keeps it afterwards.
 */
#include "game/bombs/upgrade_item.h"

#include "engine/core/random.h"
#include "engine/script/shared_ops.h"
#include "engine/sound/sound.h"
#include "game/arena/model_ids.h"
#include "game/bombs/bomb_common.h"
#include "game/figures/player_figure.h"

namespace {

// A full turn takes 8 s.
constexpr f32 kTurnRate = 45.0f;  // degrees per second
constexpr u32 kSoundPickup = 0x30000009;
// What a random item turns into.
constexpr u32 kRandomOutcome[5] = {itemModelFirst + item_slowMotion, itemModelFirst + item_extraLife,
                                   itemModelFirst + item_invert, itemModelAutoLay, itemModelFirst + item_heart};

void upgrade_item_main(upgrade_item* self) { self->angle[1] += kTurnRate * ZS_frame_dt; }

void upgrade_item_playPickupSound(upgrade_item*) { bomb_playSound(kSoundPickup, -100); }

// Handles only the remove state itself; other ids, the main state included, go to the default
// lookup.
i32 upgrade_item_lookupState(u32 stateId) {
  if (stateId == upgrade_item_stateRemove) return upgrade_item_slotRemove;
  return ZS_state_lookup_default(stateId);
}

}  // namespace

ZS_object* upgrade_item_init(upgrade_item* self, ZS_object* parent, i32 kind, const f32* position) {
  base_init(self, itemIconId(kind), position, 0.1f);
  ZS_objref_assign(&self->parent, parent);
  // Without a world arena the item is still set up, but is not added to one.
  if (arena* a = bomb_worldArena()) arena_addObject(a, self);
  return self;
}

i32 upgrade_item_kind(upgrade_item* self, ZS_object* figure) {
  if (self->model == itemModelRandom) {
    const i32 a = ZXrandom() % 4;
    // The fifth outcome, the heart, can come up only when a is 0: 1/4 times 1/5, or 5 %. Each of
    // the other four gets 5 % plus 3/4 times 1/4, or 23.75 %. The order of kRandomOutcome
    // therefore sets the odds.
    const i32 b = a == 0 ? ZXrandom() % 5 : ZXrandom() % 4;
    self->model = kRandomOutcome[b];
    // The item changes for a remote figure too; only the notice is left out.
    if (figure && ZS_obj_isa(figure, player_figure_class().id()) &&
        !ZS_slotAs<i32(ZS_object*)>(figure, player_figure_slotIsRemote)(figure)) {
      player_figure* f = static_cast<player_figure*>(figure);
      f->itemDisplayTime = upgrade_item_noticeTime;
      f->itemIcon = static_cast<i32>(self->model + 48);
    }
  }
  // These two models are matched by name before the subtraction, which serves the kinds numbered
  // from itemModelFirst.
  if (self->model == itemModelAutoLay) return item_autoLay;
  if (self->model == itemModelCrown) return item_crown;
  return static_cast<i32>(self->model - itemModelFirst);
}

const ZS_class& upgrade_item_class() {
  static const ZS_class cls("upgrade_item", sizeof(upgrade_item), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<upgrade_item_main>()},
                                {ZS_slotInit, ZS_fn<upgrade_item_init>()},
                                {ZS_slotLookupState, ZS_fn<upgrade_item_lookupState>()},
                                {upgrade_item_slotKind, ZS_fn<upgrade_item_kind>()},
                                {upgrade_item_slotPlayPickupSound, ZS_fn<upgrade_item_playPickupSound>()},
                                {upgrade_item_slotRemove, ZS_fn<ZS_state_remove>()},
                            });
  return cls;
}

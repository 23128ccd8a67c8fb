/*
 * Bear monster as a small state machine: the main state wanders and every 1.5 s hands over to the
 * hunt state, and both can go on to the smash state when a destructible block is ahead. The block
 * test writes self->ahead, which the smash frame later reads to find the cell to clear, so the
 * test has to come first. The end of the shield loss also leads into a hunt.
 */
#include "game/monsters/g_baer.h"

#include "game/arena/arena.h"
#include "game/bombs/destructible_block.h"
#include "game/monsters/g_ahead.h"
#include "game/monsters/g_shared.h"

namespace {

constexpr f32 kHuntEvery = 1.5f;
constexpr f32 kWander = 2.8f;

bool isBlock(const ZS_object* o) { return o && ZS_obj_isa_name(o, "destructible_block"); }

// A block ahead, and the die says smash (four cases of five).
bool wantsToSmash(g_baer* self) {
  // The slot call comes first: it refreshes self->ahead whatever it answers, and the die is rolled
  // only when there is a block.
  return ZS_slotAs<i32(ZS_object*)>(self, g_baer_slotBlockAhead)(self) == 1 && ZXrandom() % 5 != 0;
}

void g_baer_main(g_baer* self) {
  self->checkTimer += ZS_frame_dt;
  if (self->checkTimer > kHuntEvery) {
    // checkTimer advances only in this state, so time spent hunting or smashing does not count
    // towards the next 1.5 s.
    self->checkTimer = self->moveTimer = 0.0f;
    return ZS_state_set(self, g_baer_slotHunt, g_stateChase);
  }
  if (!g_wanderTimerRanOut(self)) return;
  if (wantsToSmash(self)) return ZS_state_set(self, g_baer_slotSmash, g_stateThrow);
  g_wanderDrawTimer(self);
  g_wanderMove(self, kWander);
}

void g_baer_hunt(g_baer* self) {
  g_chasePlan(self, g_chaseLimit, g_chaseReplan);
  // True keeps the bear in this state for another frame; false ends the hunt, with a smash if a
  // block bars the way and otherwise with a return to wandering.
  if (g_chaseFollow(self)) return;
  if (wantsToSmash(self)) {
    ZS_state_set(self, g_baer_slotSmash, g_stateThrow);
  } else {
    ZS_state_set(self, ZS_slotMain, monster_stateMain);
  }
}

void smashFrame(g_baer* self) {
  if (!(self->flags & animationFinished)) return;
  i32 x = 0, y = 0;
  g_aheadCell(self, self->ahead, &x, &y);
  arena* a = g_currentArena();
  // The cell is looked up again at the end of the animation, since the block may have gone since
  // the smash began; in that case the bear simply goes back to wandering.
  if (a && isBlock(arena_objectAt(a, x, y))) {
    ZS_object* block = arena_takeObject(a, x, y);
    ZS_slotAs<void(ZS_object*)>(block, destructible_block_slotBlowUp)(block);
  }
  ZS_state_set(self, ZS_slotMain, monster_stateMain);
}

void g_baer_smash(g_baer* self) {
  monster_stop(self);
  monster_playFromStart(self, g_animAttack);
  monster_continueWith<smashFrame>(self);
}

// The bear keeps moving while its shield goes; then it hunts.
void shieldLossFrame(g_baer* self) {
  if (!(self->flags & animationFinished)) return;
  self->shielded = 0;
  ZS_state_set(self, g_baer_slotHunt, g_stateChase);
}

void g_baer_shieldLoss(g_baer* self) {
  monster_playFromStart(self, monster_animShieldLoss);
  monster_continueWith<shieldLossFrame>(self);
}

// Answers 0 for a missing arena or a cell outside it as well as for a cell without a block. The
// bounds are tested before the lookup: with a width of 15, only x from 0 to 14 gets through.
i32 g_baer_blockAhead(g_baer* self) {
  g_aheadDirection(self, self->ahead);
  i32 x = 0, y = 0;
  g_aheadCell(self, self->ahead, &x, &y);
  arena* a = g_currentArena();
  if (a == nullptr || x < 0 || y < 0 || x >= arena_width(a) || y >= arena_height(a)) return 0;
  return isBlock(arena_objectAt(a, x, y)) ? 1 : 0;
}

// Has to agree with the pairs of slot and id given to ZS_state_set above; ids it does not know go
// to the base class.
i32 g_baer_lookupState(u32 id) {
  if (id == g_stateChase) return g_baer_slotHunt;
  if (id == g_stateThrow) return g_baer_slotSmash;
  return monster_base_lookupState(id);
}

}  // namespace

ZS_object* g_baer_init(g_baer* self, ZS_object* parent, i32 cellX, i32 cellY) {
  monster_base_init(self, parent, g_baer_kind, cellX, cellY);
  // Set after the base init, so that nothing the init writes to the flag can win.
  self->shielded = 1;
  return self;
}

const ZS_class& g_baer_class() {
  static const ZS_class cls("g_baer", sizeof(g_baer), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_baer_main>()},
                                {ZS_slotInit, ZS_fn<g_baer_init>()},
                                {ZS_slotLookupState, ZS_fn<g_baer_lookupState>()},
                                {monster_base_slotShieldLoss, ZS_fn<g_baer_shieldLoss>()},
                                {g_baer_slotHunt, ZS_fn<g_baer_hunt>()},
                                {g_baer_slotSmash, ZS_fn<g_baer_smash>()},
                                {g_baer_slotBlockAhead, ZS_fn<g_baer_blockAhead>()},
                            });
  return cls;
}

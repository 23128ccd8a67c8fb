/*
 * Alternates between wandering and hunting, with bomb throws possible in both. checkTimer moves
 * only in the main step and divides it into a quiet phase, a phase of dice on each step, and the
 * start of the hunt. A throw always ends in the chase state, even when it began while wandering,
 * and the chase returns to the main state when its path is empty.
 */
#include "game/monsters/g_wizard.h"

#include "game/monsters/g_shared.h"

namespace {

constexpr f32 kHuntAfter = 2.5f;
constexpr f32 kDiceAfter = 1.5f;
constexpr f32 kWander = 2.8f;

void startThrow(g_wizard* self) { ZS_state_set(self, g_wizard_slotThrow, g_stateThrow); }

void g_wizard_main(g_wizard* self) {
  self->checkTimer += ZS_frame_dt;
  if (self->checkTimer > kHuntAfter) {
    self->checkTimer = self->moveTimer = 0.0f;
    return ZS_state_set(self, g_wizard_slotChase, g_stateChase);
  }
  if (self->checkTimer > kDiceAfter) {
    if (ZXrandom() % 40 == 0) {
      // Brings the hunt forward: the next step adds its frame time, passes 2.5 and enters the
      // chase.
      self->checkTimer = kHuntAfter;
      return;
    }
    if (ZXrandom() % 60 == 0) return startThrow(self);
    if (ZXrandom() % 35 == 0) return g_pauseLong(self);
    if (ZXrandom() % 30 == 0) return g_pauseShort(self);
  }
  g_wander(self, kWander);
}

// The wizard's hunt throws on the way.
void g_wizard_chase(g_wizard* self) {
  // No movement despite a velocity means the way is blocked, so a new plan is forced. After a
  // throw the velocity is zero, so standing still does not count as blocked.
  if (g_stopped(self) && (self->velocity[0] != 0.0f || self->velocity[2] != 0.0f)) self->moveTimer = 0.0f;
  g_keepToLaneAndRemember(self);
  if (ZXrandom() % 60 == 0) return startThrow(self);
  self->moveTimer -= ZS_frame_dt;
  if (self->moveTimer < 0.0f) {
    // A throw here leaves moveTimer below zero, so the chase comes back to this roll and, if it
    // fails, plans then.
    if (ZXrandom() % 15 == 0) return startThrow(self);
    g_planPath(self, g_chaseLimit);
    self->moveTimer = ZXrandomFloat() + g_chaseReplan;
  }
  if (!g_chaseFollow(self)) ZS_state_set(self, ZS_slotMain, monster_stateMain);
}

// The throw state returns to the chase by id, so that id has to be known here.
i32 g_wizard_lookupState(u32 id) {
  if (id == g_stateChase) return g_wizard_slotChase;
  if (id == g_stateThrow) return g_wizard_slotThrow;
  return monster_base_lookupState(id);
}

}  // namespace

ZS_object* g_wizard_init(g_wizard* self, ZS_object* parent, i32 cellX, i32 cellY) {
  return monster_base_init(self, parent, g_wizard_kind, cellX, cellY);
}

const ZS_class& g_wizard_class() {
  static const ZS_class cls("g_wizard", sizeof(g_wizard), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_wizard_main>()},
                                {ZS_slotInit, ZS_fn<g_wizard_init>()},
                                {ZS_slotLookupState, ZS_fn<g_wizard_lookupState>()},
                                {g_wizard_slotChase, ZS_fn<g_wizard_chase>()},
                                {g_wizard_slotThrow,
                                 ZS_fn<g_throwState<g_wizard, g_wizardBombModel, g_stateChase>>()},
                            });
  return cls;
}

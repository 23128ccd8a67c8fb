/*
 * Runs a player's figure: movement from input, bombs and special items, pickups, damage, death and
 * return. The main state goes through a frame in fixed order: timers, input, belt and ice,
 * velocity and heading, then bomb, special item and jump. Contacts come in by the touch slot and
 * end in a pickup, a teleport or a hit; a hit can lead to a dance or to the dying state, and
 * respawning or waiting leads back to main. The item lists in the player record are the source of
 * what the figure can do, and startRound rebuilds its abilities from them, so a change to the
 * items takes effect through that call. The functions reach one another largely by slot, through
 * the table at the end.
 */
#include "game/figures/player_figure.h"

#include <cmath>

#include "engine/core/float_to_int.h"
#include "engine/core/random.h"
#include "engine/script/names.h"
#include "engine/script/script_math.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "engine/sound/sound.h"
#include "game/arena/arena.h"
#include "game/arena/model_ids.h"
#include "game/arena/rotating_barrier_arm.h"
#include "game/arena/teleporter.h"
#include "game/bombs/conveyor_bomb.h"
#include "game/bombs/explosion.h"
#include "game/bombs/lobbed_bomb.h"
#include "game/bombs/timed_bomb.h"
#include "game/bombs/upgrade_item.h"
#include "game/figures/crown_follower.h"
#include "game/hud/hud_figure.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

// Classes of other families that the figure meets, by their name ids: they
// are tested and called by slot, so the figure needs none of their code.
constexpr u32 kMonsterClass = ZXnameHash("monster_base");
constexpr u32 kTeleporterClass = ZXnameHash("teleporter");
// These numbers count on from walker's last slot, so they follow a change in walker but must be
// kept in step by hand with the order of the monster's own slots.
constexpr int kMonsterSlotIsDying = walker_slotCount + 3;  // i32 (monster)
constexpr int kMonsterSlotDance = walker_slotCount + 6;    // void (monster)

// Speeds, rates and times of the movement.
constexpr f32 kTurnRate = 1200.0f;        // degrees per second toward the target heading
// From a full ramp of 0.5 the run-out lasts about 0.17 s, and the run-up at 3.5 per second about
// 0.14 s.
constexpr f32 kRampDown = 3.0f;           // per second after letting go
constexpr f32 kRampUp = 3.5f;             // per second while steering
// The input is scaled by 2 * ramp, so 0.5 is the value at which it passes unchanged.
constexpr f32 kRampFull = 0.5f;
// Tested on either axis after ramp and belt have been applied; below it the figure counts as
// standing, except on ice.
constexpr f32 kMoveAbove = 0.1f;
// Just under 1, so that a full step of 1 against the belt leaves 0.01, which is below kMoveAbove:
// the figure walks on the spot.
constexpr f32 kConveyorPush = 0.99f;
constexpr f32 kIceFactor = 2.5f;
// At speed level 0 the figure walks at 3.75 and stops without a skid; level 1 gives 4.125 and is
// the first to skid on plain ground.
constexpr f32 kSkidAbove = 4.0f;
// Full speed is 4.5 at level 2, still a walk, and 4.875 at level 3, the first that runs.
constexpr f32 kRunAbove = 4.7f;
constexpr f32 kWalkFrom = 3.5f;
// Cells per second toward the middle of the lane.
constexpr f32 kLaneRate = 2.0f;
constexpr f32 kIdleVariantAfter = 10.0f;
constexpr f32 kJumpEvery = 1.0f;
constexpr f32 kKickSpeed = 10.0f;
constexpr f32 kThrowSpeed = 10.0f;
// A frame number of the throw animation, not a time: the bomb leaves the hand once the animation
// has passed it.
constexpr f32 kThrowReleaseFrame = 13.1f;
constexpr f32 kConveyorBombSpeed = 6.0f;
constexpr f32 kAutoLayFuse = 0.85f;
constexpr f32 kGhostTime = 15.0f;
// Added again and again while a ghost whose time is up still stands in a wall.
constexpr f32 kGhostStep = 0.2f;
constexpr f32 kShieldAfterRespawn = 3.0f;
constexpr f32 kShieldAfterDance = 3.0f;
constexpr f32 kInvertTime = 15.0f;
constexpr f32 kTeleportLockTime = 0.25f;
constexpr i32 kTeleportLockCount = 2;

// Special items and their bits.
constexpr i32 kBitGhost = 1;
// One bit per special item, as specialItemBits answers them and useSpecial tests them.
constexpr i32 kBitThrow = 2;
constexpr i32 kBitKick = 4;
constexpr i32 kBitRemote = 8;
// startRound sets the charges to these full counts whenever it finds the item in items[0], so they
// are not carried over from one call to the next.
constexpr i32 kThrowCharges = 5;
constexpr i32 kKickCharges = 4;
constexpr i32 kRemoteCharges = 7;
constexpr i32 kMaxCapacity = 8;
constexpr i32 kMaxRange = 8;

// Animations and sounds.
constexpr u32 kAnimKickWindUp = 0x4FE349DB;
constexpr u32 kAnimKickFollow = 0x50B95EB2;
constexpr u32 kAnimThrow = 0xC9DB68DF;
constexpr u32 kAnimJump = 0x5DBCAEEF;
// The length is repeated as the modulus of the random pick in die, and that of the next table in
// startDance; change both together.
constexpr u32 kAnimDeath[3] = {0x5FEDA5AD, 0xC6E4F417, 0xB1E3C481};
constexpr u32 kAnimCheer[4] = {0xF1198F89, 0xD9FDD522, 0xE8EB93AE, 0x69C9D4DE};
constexpr u32 kSoundKick = 0x3000001E;
constexpr u32 kSoundThrow = 0x30000000;
constexpr u32 kSoundRemote = 0x30000005;
constexpr u32 kSoundUsedUp = 0x30000046;
constexpr u32 kSoundTeleport = 0x3000001F;
constexpr u32 kSoundLastLife = 0x30000201;
// Indexed by footstepSet, which init takes from the world's index; footsteps stays silent for a
// value outside 0 to 3.
constexpr u32 kFootstepSound[4] = {0x30000013, 0x30000011, 0x3000000F, 0x30000017};
constexpr i32 kSoundVolume = -100;
constexpr i32 kFootstepVolume = -1000;

void playSound(u32 id, i32 volume) { ZXsoundPlay(id, volume, 0, 0, 1); }

world* theWorld() { return world_get(); }
// Null without a world as well as without an arena, so callers test the result once for both.
arena* theArena() {
  world* w = theWorld();
  return w ? static_cast<arena*>(w->arena) : nullptr;
}
// Without a world this answers the single game, so the rules of single play apply then.
i32 gameType() {
  world* w = theWorld();
  return w ? w->gameType : world_gameSingle;
}
// Defined by exclusion: a game type other than the three multiplayer ones follows the single
// player rules, not just world_gameSingle.
bool singlePlayer() {
  const i32 t = gameType();
  return t != world_gameLocal && t != world_gameInternet && t != world_gameLan;
}
bool networkGame() {
  const i32 t = gameType();
  return t == world_gameInternet || t == world_gameLan;
}
// The record belongs to the player index, not to the figure, so playerIndex must be set before
// anything here calls this.
player_record& recordOf(const player_figure* self) { return player_at(self->playerIndex); }

// Calls a slot with a signature made from the argument types as written at the call. Nothing
// checks it against the function in the slot, so the types must match exactly: a figure is cast to
// ZS_object* where the slot takes one, and a result other than void must be named as R.
template <class R = void, class... A>
R call(ZS_object* obj, int slot, A... args) {
  return ZS_slotAs<R(ZS_object*, A...)>(obj, slot)(obj, args...);
}

// Rewinds and clears the finished flag, so that a state or phase waiting for animationFinished
// does not take the end of the previous animation for that of this one.
void playFromStart(player_figure* self, u32 animation) {
  base_setAnimation(self, animation);
  self->frame = self->firstFrame;
  self->flags &= ~animationFinished;
}

// Clears the vertical speed too, unlike standIdle, which leaves it alone.
void stopAll(player_figure* self) {
  for (f32& v : self->velocity) v = 0.0f;
}

// Cells are one unit wide with their middle at .5, so the whole part of a coordinate is the cell:
// 3.7 lies in cell 3.
i32 cellOf(f32 v) { return ZXtruncToI32(v); }

// The velocity of a kick or a throw along the heading: the rotation about
// the vertical axis applied to (0, 0, speed).
void alongHeading(const player_figure* self, f32 speed, f32* out) {
  // The heading is kept in degrees, while std::cos and std::sin take radians. At heading 0 the
  // matrix is the identity and the result is (0, 0, speed), toward +z as in facingCell.
  const f32 h = self->angle[1] / ZS_radiansToDegrees;
  ZS_mat3 m;
  ZS_mat3_set(&m, std::cos(h), 0.0f, std::sin(h), 0.0f, 1.0f, 0.0f, -std::sin(h), 0.0f, std::cos(h));
  const f32 v[3] = {0.0f, 0.0f, speed};
  ZS_mat3_mul_vec3(&m, out, v);
}

// ---- slots 14 .. 44 --------------------------------------------------------

void player_figure_countKill(player_figure* self);
void player_figure_addScore(player_figure* self, i32 points);
i32 player_figure_isRemote(player_figure* self);
void player_figure_startRound(player_figure* self);

// Counts the kill in the killer's record and then hands both figures to awardKill. A killer of -1,
// the figure itself, or a player without a figure in the arena earns nothing. The bound is
// player_maxRecords, so the arena's player list must have at least that many entries.
void player_figure_creditKill(player_figure* self, i32 killer) {
  // The index may come from another machine: only real player indexes count.
  if (killer < 0 || killer >= player_maxRecords || killer == self->playerIndex) return;
  arena* a = theArena();
  if (a == nullptr) return;
  ZS_object* figure = a->players[killer];
  if (figure == nullptr) return;
  call(figure, player_figure_slotCountKill);
  awardKill(figure, self);
}

void player_figure_setLastKiller(player_figure* self, i32 index) { self->lastKiller = index; }
// Reading clears the value to -1, so a killer is handed out once and a second call finds none.
i32 player_figure_takeLastKiller(player_figure* self) {
  const i32 k = self->lastKiller;
  self->lastKiller = -1;
  return k;
}
// Copies the setting into the figure. Init calls this, and main then reads the copy, so a later
// change of the setting needs another call to take effect.
void player_figure_readDiagonalRule(player_figure* self) {
  settings* s = settings_get();
  self->noDiagonals = s ? s->schraeg_verboten : 0;
}
i32 player_figure_capturedBy(player_figure* self) { return self->capturedBy; }
void player_figure_setCapturedBy(player_figure* self, i32 index) { self->capturedBy = index; }

void player_figure_crownTick(player_figure* self) {
  self->crownSeconds += ZS_frame_dt;
  if (self->crownSeconds > 1.0f) {
    self->crownSeconds -= 1.0f;
    self->score += 1;  // directly: also for a figure of another machine
  }
}

// The follower is made only when the reference is empty, so taking a crown while already wearing
// one does not put a second model over the figure.
void player_figure_takeCrown(player_figure* self) {
  self->hasCrown = 1;
  if (self->crownFollower == nullptr) {
    ZS_object* crown = ZS_obj_create(crown_follower_class());
    call<ZS_object*>(crown, ZS_slotInit, static_cast<ZS_object*>(self));
    ZS_objref_assign(&self->crownFollower, crown);
  }
}

i32 player_figure_hasCrown(player_figure* self) { return self->hasCrown; }

// Turns the worn crown back into an item at the figure's present position. Die calls this before
// any respawn moves the figure, so the crown lies where its owner fell.
void player_figure_loseCrown(player_figure* self) {
  self->hasCrown = 0;
  ZS_object* item = ZS_obj_create(upgrade_item_class());
  upgrade_item_init(static_cast<upgrade_item*>(item), self->parent, item_crown, self->position);
  if (self->crownFollower) ZS_obj_delete(self->crownFollower);
}

i32 player_figure_playerIndex(player_figure* self) { return self->playerIndex; }
void player_figure_startBombCooldown(player_figure* self) { self->bombCooldown = 0.1f; }
// Asking also takes this frame's time off, so it must be called once per frame: a second call
// would shorten the wait. The value simply runs on below zero until it is set again.
i32 player_figure_bombCooldownOver(player_figure* self) {
  self->bombCooldown -= ZS_frame_dt;
  return self->bombCooldown <= 0.0f ? 1 : 0;
}
i32 player_figure_bombsLaid(player_figure* self) { return self->bombsLaid; }
void player_figure_countBombLaid(player_figure* self) { self->bombsLaid += 1; }
// Bombs and points are counted in the figure and copied to the record by these two calls, while
// deaths and kills are counted in the record directly.
void player_figure_storeRoundBombs(player_figure* self) { recordOf(self).roundBombs = self->bombsLaid; }
void player_figure_storeRoundPoints(player_figure* self) { recordOf(self).roundPoints = self->score; }
void player_figure_countDeath(player_figure* self) { recordOf(self).roundDeaths += 1; }
i32 player_figure_roundDeaths(player_figure* self) { return recordOf(self).roundDeaths; }
void player_figure_setRoundDeaths(player_figure* self, i32 n) { recordOf(self).roundDeaths = n; }
void player_figure_countKill(player_figure* self) { recordOf(self).roundKills += 1; }
void player_figure_setScore(player_figure* self, i32 n) { self->score = n; }
i32 player_figure_score(player_figure* self) { return self->score; }
void player_figure_addScore(player_figure* self, i32 points) {
  if (player_figure_isRemote(self)) return;  // its score comes by the round-state message
  self->score += points;
  // A penalty cannot take the score below zero: 3 points and -5 give 0.
  if (self->score < 0) self->score = 0;
}
i32 player_figure_livesLeft(player_figure* self) {
  world* w = theWorld();
  return w ? call<i32>(w, world_slotLivesOf, static_cast<ZS_object*>(self)) : 0;
}
i32 player_figure_isInverted(player_figure* self) { return self->invertTime > 0.0f ? 1 : 0; }
// A second item while the controls are inverted ends the effect instead of prolonging it.
void player_figure_toggleInvert(player_figure* self) {
  self->invertTime = self->invertTime > 0.0f ? 0.0f : kInvertTime;
}

// Rebuilds abilities, levels and hearts from the player record, starting from the bare values. It
// runs at the start, after a respawn and whenever the items change, and must give the same result
// for the same items; that is why it resets first and does not add to what is there.
void player_figure_startRound(player_figure* self) {
  self->bombCapacity = 2;
  self->flameRange = 1;
  self->speedLevel = 0;
  self->hasGhost = 0;
  self->hasKick = 0;
  self->hasRemote = 0;
  self->hasThrow = 0;
  self->hearts = 0;
  const player_record& r = recordOf(self);
  // Only items[0] gives its special ability. A special item further back waits until specialUsedUp
  // moves it to the front.
  switch (r.items[0]) {
    case item_remote:
      self->hasRemote = 1;
      self->remoteCharges = kRemoteCharges;
      break;
    case item_kick:
      self->hasKick = 1;
      self->kickCharges = kKickCharges;
      break;
    case item_ghost: self->hasGhost = 1; break;
    case item_throw:
      self->hasThrow = 1;
      self->throwCharges = kThrowCharges;
      break;
    default: break;
  }
  // The other kinds add up wherever they lie. Three plusBomb items make a capacity of 5 from the
  // base of 2, and the caps hold bombs and range at 8; speed and hearts have no cap here.
  for (i32 kind : r.items) {
    if (kind == item_plusBomb && self->bombCapacity < kMaxCapacity) self->bombCapacity += 1;
    if (kind == item_plusRange && self->flameRange < kMaxRange) self->flameRange += 1;
    if (kind == item_speedUp) self->speedLevel += 1;
    if (kind == item_heart) self->hearts += 1;
  }
}

// ---- slots 45 .. 78 --------------------------------------------------------

i32 player_figure_figureIndex(player_figure* self) {
  // The model ids of the figures follow one another from player_figure_modelBase. With polycount
  // set, the low-detail offset contained in the id is taken off again, so the setting must still
  // be the one the model id was chosen under.
  i32 index = static_cast<i32>(self->model - player_figure_modelBase);
  settings* s = settings_get();
  if (s && s->polycount != 0) index -= static_cast<i32>(walker_lowDetailOffset);
  return index;
}

i32 player_figure_isRemote(player_figure* self) { return recordOf(self).remote != 0 ? 1 : 0; }

// These are the kinds that compete for items[0]. The list must agree with the switch in
// startRound.
bool isSpecialKind(i32 kind) {
  return kind == item_remote || kind == item_kick || kind == item_ghost || kind == item_throw;
}

// A bomb occupies its slot for as long as the reference is non-null; this count is what the
// capacity is measured against.
i32 occupiedBombSlots(const player_figure* self) {
  i32 n = 0;
  for (ZS_objref b : self->bombs)
    if (b) ++n;
  return n;
}

// Lays a bomb in the figure's cell, by button or by the auto-lay item, or does nothing when a rule
// forbids it. The checks come before any counter or event is touched, so a refused bomb leaves no
// trace.
void player_figure_layBomb(player_figure* self) {
  arena* a = theArena();
  if (a == nullptr) return;
  const i32 cx = cellOf(self->position[0]);
  const i32 cz = cellOf(self->position[2]);
  // A destructible block or an arrow marker in the cell does not stop a bomb, other occupants do.
  // A bomb already there forbids it in either case.
  ZS_object* occupant = arena_objectAt(a, cx, cz);
  bool allowed = occupant == nullptr || ZS_obj_isa(occupant, ZXnameHash("destructible_block")) ||
                 ZS_obj_isa(occupant, ZXnameHash("arrow_marker"));
  if (arena_bombAt(a, cx, cz) != nullptr) allowed = false;
  const bool autoLay = self->autoLayTime > 0.0f;
  // A ghost or the wearer of the crown cannot lay bombs by hand; the auto-lay item overrides this.
  if (!autoLay && (self->ghostTime > 0.0f || self->hasCrown)) return;
  if (!allowed) return;
  // The difference can be negative: with four bombs out, a capacity thrown back to 2 gives -2.
  // Hence the test for zero or less.
  if (self->bombCapacity - occupiedBombSlots(self) <= 0) return;
  i32 slot = -1;
  for (i32 i = player_figure_bombSlots - 1; i >= 0; --i)
    if (self->bombs[i] == nullptr) {
      slot = i;
      break;
    }
  if (slot < 0) return;
  // Counted before it is used as the hold number, so that hold starts at 1 and 0 is left for a
  // bomb laid without the remote. Later bombs get higher numbers, which is how useSpecial finds
  // the oldest.
  self->bombsLaid += 1;
  const i32 hold = self->hasRemote ? self->bombsLaid : 0;
  // Auto-laid bombs keep the shortest range whatever the figure has collected.
  const i32 range = autoLay ? 1 : self->flameRange;
  call(a, arena_slotRecordBombEvent, cx, cz, self->playerIndex, hold, range, 0);
  const i32 overlay = arena_overlayAt(a, cx, cz);
  ZS_object* bomb = nullptr;
  // Relies on the four conveyor overlays having consecutive values from Up to Right, as onConveyor
  // does.
  if (overlay >= overlayConveyorUp && overlay <= overlayConveyorRight) {
    f32 vx = 0.0f, vz = 0.0f;
    if (overlay == overlayConveyorUp) vz = kConveyorBombSpeed;
    if (overlay == overlayConveyorDown) vz = -kConveyorBombSpeed;
    if (overlay == overlayConveyorLeft) vx = -kConveyorBombSpeed;
    if (overlay == overlayConveyorRight) vx = kConveyorBombSpeed;
    // On a belt the bomb gets the belt's velocity from the start. The hold number goes into the
    // event above but is not passed to this bomb.
    bomb = ZS_obj_create(conveyor_bomb_class());
    conveyor_bomb_init(static_cast<conveyor_bomb*>(bomb), self, cx, cz, range, 0, vx, vz, self);
  } else {
    bomb = ZS_obj_create(timed_bomb_class());
    timed_bomb_init(static_cast<timed_bomb*>(bomb), self, cx, cz, range, hold, 0, self);
  }
  ZS_objref_assign(&self->bombs[slot], bomb);
  // Done after init, so that init cannot overwrite it. The cast also covers the conveyor bomb,
  // which therefore has to share timed_bomb's layout.
  if (autoLay) static_cast<timed_bomb*>(bomb)->fuse = kAutoLayFuse;
}

// Answers the step to the neighbouring cell the figure looks at. The comparison is exact, so
// during a turn or on a diagonal heading, such as 45, both steps stay 0 and the result means the
// figure's own cell.
void player_figure_facingCell(player_figure* self, i32* dx, i32* dz) {
  const f32 h = self->angle[1];
  *dx = 0;
  *dz = 0;
  if (h == 0.0f) *dz = 1;
  else if (h == 90.0f) *dx = 1;
  else if (h == -90.0f) *dx = -1;
  else if (h == -180.0f) *dz = -1;
}

// The state id is resolved through the bomb's own lookup slot, since its class may be a derived
// one. The cell is read after the change of state, so that change must not free the bomb.
void explodeBomb(ZS_object* bomb) {
  ZS_state_set_by_id(bomb, ZS_slotAs<i32(u32)>(bomb, ZS_slotLookupState), timed_bomb_stateExplode);
  if (arena* a = theArena()) {
    const timed_bomb* b = static_cast<const timed_bomb*>(bomb);
    call(a, arena_slotRecordExplodeEvent, b->cellX, b->cellY);
  }
}

void player_figure_triggerAllBombs(player_figure* self) {
  for (ZS_objref bomb : self->bombs)
    if (bomb) explodeBomb(bomb);
}

// Empties items[0] and moves the next special item up, first from the other items, then from the
// stock. Callers must clear their own ability flag before this call: startRound may set the same
// flag again for a second item of that kind, and clearing afterwards would lose it. If no special
// is left, startRound is not called and the flag stays as the caller left it.
void player_figure_specialUsedUp(player_figure* self) {
  player_record& r = recordOf(self);
  r.items[0] = -1;
  auto moveUp = [&](i32& kind) {
    if (!isSpecialKind(kind)) return false;
    r.items[0] = kind;
    kind = -1;
    player_figure_startRound(self);
    return true;
  };
  for (i32 i = 1; i < player_itemCount; ++i)
    if (moveUp(r.items[i])) return;
  for (i32& kind : r.stock)
    if (moveUp(kind)) return;
}

// Removes the heart nearest the end of the list and rebuilds, which brings self->hearts down by
// one. Hearts in the stock do not count.
void player_figure_loseHeart(player_figure* self) {
  player_record& r = recordOf(self);
  for (i32 i = player_itemCount - 1; i >= 0; --i)
    if (r.items[i] == item_heart) {
      r.items[i] = -1;
      player_figure_startRound(self);
      return;
    }
}

void player_figure_startDance(player_figure* self) {
  base_setAnimation(self, kAnimCheer[ZXrandom() % 4]);
  // The dance state waits for animationFinished and clears this flag again when it leaves.
  self->flags |= holdAtEnd;
  ZS_state_set_by_id(self, player_figure_lookupState, player_figure_stateIdDance);
}

void player_figure_setShield(player_figure* self, f32 seconds) { self->shieldTime = seconds; }
f32 player_figure_shieldTime(player_figure* self) { return self->shieldTime; }

// Makes the shield visible by switching the scale between 0 and 1. A time of exactly 0 means no
// shield and leaves the scale alone, since ghost and respawn use it too.
void player_figure_shieldBlink(player_figure* self) {
  if (self->shieldTime == 0.0f) return;
  self->shieldTime -= ZS_frame_dt;
  if (self->shieldTime <= 0.0f) {
    // The shield may run out in a hidden part of the blink, so the figure has to be made visible
    // here.
    self->scale = 1.0f;
    self->shieldTime = 0.0f;
    return;
  }
  // The phase runs from 0 to 4 in 0.2 s. Its half is cut to a whole number: phase 1.5 gives 0 and
  // hides the figure, phase 3 gives 1 and shows it, so it changes every 0.1 s.
  self->blinkPhase += 20.0f * ZS_frame_dt;
  if (self->blinkPhase > 4.0f) self->blinkPhase -= 4.0f;
  self->scale = ZXtruncToI32(self->blinkPhase * 0.5f) != 0 ? 1.0f : 0.0f;
}

// After touch has set a count of 2 and 0.25 s, the first count goes when the time has run out. The
// time is then left at 0, so the next call takes the second.
void player_figure_teleportLockTick(player_figure* self) {
  self->teleportLockTime -= ZS_frame_dt;
  if (self->teleportLockTime < 0.0f) {
    self->teleportLockTime = 0.0f;
    if (self->teleportLock > 0) self->teleportLock -= 1;
  }
}

i32 player_figure_isOutOfPlay(player_figure* self) { return self->outOfPlay; }
void player_figure_setOutOfPlay(player_figure* self, i32 flag) { self->outOfPlay = flag; }

// The drain is three times the game's power, up to 10 per second: power 3 gives 9, while power 4
// is cut from 12 to 10. Without settings, 5 is assumed, which also gives 10.
void player_figure_resetHealth(player_figure* self) {
  self->health = 1.0f;
  settings* s = settings_get();
  const f32 power = static_cast<f32>(s ? s->game_power : 5);
  self->drainRate = power * 3.0f;
  if (self->drainRate > 10.0f) self->drainRate = 10.0f;
}

// An emptied health takes ten seconds to fill again.
void player_figure_regenerateHealth(player_figure* self) {
  self->health += 0.1f * ZS_frame_dt;
  if (self->health > 1.0f) self->health = 1.0f;
}

// perFrame takes one off per frame, so a mark of 2 survives one countdown and still shields the
// figure in hit, whichever of the two runs first.
void player_figure_markOnBomb(player_figure* self) { self->onBombFrames = 2; }

// In single play a hit wears the health down over time instead of killing at once. Answers 1 while
// some is left; at a drain of 10 per second, full health stands about 0.1 s of contact.
i32 player_figure_absorbHit(player_figure* self) {
  if (!singlePlayer()) return 0;
  self->health -= self->drainRate * ZS_frame_dt;
  return self->health > 0.0f ? 1 : 0;
}

// Takes the figure out of play, charges one item in single play and enters the dying state. The
// life itself is taken off later, when the death animation has ended.
void player_figure_die(player_figure* self) {
  world* w = theWorld();
  // The life has not been taken yet at this point, so a count of 1 means that this was the last
  // one.
  if (singlePlayer() && player_count() > 0 && player_at(0).lives <= 1 && !ZXsoundIsPlaying(kSoundLastLife))
    playSound(kSoundLastLife, 0);
  self->died = 1;
  // Must be noted before the crown is dropped, because loseCrown clears hasCrown.
  self->crownAtDeath = self->hasCrown;
  if (self->hasCrown) call(self, player_figure_slotLoseCrown);
  if (self->autoLayTime > 0.0f) self->autoLayTime = 0.0f;
  self->bombCapacity = 2;
  self->flameRange = 1;
  self->speedLevel = 0;
  self->kickPhase = 0;
  self->throwPhase = 0;
  self->throwCharges = 0;
  self->outOfPlay = 1;
  call(self, player_figure_slotCountDeath);
  if (singlePlayer()) {
    i32 worldIndex = 0, levelIndex = 0;
    if (w) call(w, world_slotWorldAndLevel, &worldIndex, &levelIndex);
    // In the very first level a death costs no item. Without a world both numbers stay 0, which
    // has the same effect.
    if (worldIndex != 0 || levelIndex != 0) {
      player_record& r = recordOf(self);
      // One item is lost per death: the one in items[0] if there is one, otherwise the first found
      // in the other items and then in the stock.
      if (r.items[0] != -1) {
        r.items[0] = -1;
        // Once items[0] is empty no remote is left to set off waiting bombs, so they go off now.
        call(self, player_figure_slotTriggerAllBombs);
      } else {
        bool taken = false;
        for (i32 i = 1; i < player_itemCount && !taken; ++i)
          if (r.items[i] != -1) {
            r.items[i] = -1;
            taken = true;
          }
        for (i32 i = 0; i < player_stockCount && !taken; ++i)
          if (r.stock[i] != -1) {
            r.stock[i] = -1;
            taken = true;
          }
      }
      // Replaces the bare values set above with what the remaining items give. In multiplayer this
      // happens in comeBack.
      player_figure_startRound(self);
    }
  }
  // The dying state's entry: it stands and plays one of the death animations
  // to its last frame.
  stopAll(self);
  base_setAnimation(self, kAnimDeath[ZXrandom() % 3]);
  // The dying state waits for the end of the animation, so the figure must stay on its last frame
  // until then.
  self->flags |= holdAtEnd;
  ZS_state_set_by_id(self, player_figure_lookupState, player_figure_stateIdDying);
}

// Decides what a hit does. Outside play, while jumping or dancing, and under a shield or as a
// ghost it has no effect; otherwise health absorbs it in single play, then a heart is given up,
// and without hearts the figure dies.
void player_figure_hit(player_figure* self) {
  // Cleared before any early return, so that touch, which reads the flag right after the hit, does
  // not see an earlier death.
  self->died = 0;
  if (self->outOfPlay || self->stateId == player_figure_stateIdJump || self->stateId == player_figure_stateIdDance ||
      self->shieldTime > 0.0f || self->ghostTime > 0.0f)
    return;
  if (singlePlayer() && call<i32>(self, player_figure_slotAbsorbHit)) return;
  // The death of a remote figure is not decided here.
  if (player_figure_isRemote(self) || self->onBombFrames > 0) return;
  if (self->hearts > 0) {
    call(self, player_figure_slotLoseHeart);
    // The dance both makes the figure immune and ends with a fresh shield, so one contact does not
    // take several hearts in a row.
    call(self, player_figure_slotStartDance);
  } else {
    call(self, player_figure_slotDie);
  }
}

i32 player_figure_diedFlag(player_figure* self) { return self->died; }

// Moves a local figure to a random free cell, written straight into its position. A remote figure,
// and any figure in a single game, stays where it is.
void player_figure_respawnPosition(player_figure* self) {
  if (player_figure_isRemote(self) || gameType() == world_gameSingle) return;
  if (arena* a = theArena()) arena_randomFreeCell(a, self->position);
}

// Counts steps by time, not by distance: 3 per second below a speed of 3, 4 above 4.6 and 3.7 in
// between. The speed merely picks the rate.
void player_figure_footsteps(player_figure* self, f32 v) {
  self->stepSpeed = v;
  f32 rate = 3.7f;
  if (v > 4.6f) rate = 4.0f;
  else if (v < 3.0f) rate = 3.0f;
  self->stepPhase += rate * ZS_frame_dt;
  if (self->stepPhase > 1.0f) {
    self->stepPhase = 0.0f;
    if (self->footstepSet >= 0 && self->footstepSet < 4) playSound(kFootstepSound[self->footstepSet], kFootstepVolume);
  }
}

void player_figure_playUsedUpSound(player_figure*) {
  if (!ZXsoundIsPlaying(kSoundUsedUp)) playSound(kSoundUsedUp, kSoundVolume);
}

// startRound grants at most one of the four abilities, so normally one bit is set; useSpecial
// still tests them in a fixed order.
void player_figure_specialItemBits(player_figure* self, i32* bits) {
  *bits = (self->hasGhost ? kBitGhost : 0) | (self->hasThrow ? kBitThrow : 0) | (self->hasKick ? kBitKick : 0) |
          (self->hasRemote ? kBitRemote : 0);
}
i32 player_figure_bombCapacity(player_figure* self) { return self->bombCapacity; }
i32 player_figure_flameRange(player_figure* self) { return self->flameRange; }
i32 player_figure_speedLevel(player_figure* self) { return self->speedLevel; }
i32 player_figure_hearts(player_figure* self) { return self->hearts; }

// The upkeep shared by the main, jump and dying states. The dance, respawn, waiting and frozen
// states do not call it, so shield, inversion and crown time stand still there.
void player_figure_perFrame(player_figure* self) {
  if (self->onBombFrames > 0) self->onBombFrames -= 1;
  if (self->invertTime > 0.0f) {
    self->invertTime -= ZS_frame_dt;
    if (self->invertTime < 0.0f) {
      call(self, player_figure_slotPlayUsedUpSound);
      self->invertTime = 0.0f;
    }
  }
  call(self, player_figure_slotShieldBlink);
  if (call<i32>(self, player_figure_slotHasCrown)) call(self, player_figure_slotCrownTick);
  call(self, player_figure_slotRegenerateHealth);
  updatePlayerHud(self);
}

// ---- contacts ----------------------------------------------------------------

void storePickup(player_figure* self, i32 kind) {
  // Puts an item into the record, searching from the back. A special item takes items[0] if that
  // is free, even when a place further back was found first; this makes it usable at once. Other
  // kinds reach items[0] only when the rest is full.
  player_record& r = recordOf(self);
  for (i32 i = player_itemCount - 1; i >= 0; --i) {
    if (r.items[i] != -1) continue;
    if (isSpecialKind(kind) && r.items[0] == -1) r.items[0] = kind;
    else r.items[i] = kind;
    player_figure_startRound(self);
    return;
  }
  // With the items full, the pickup goes to the stock. Nothing is rebuilt, as the stock gives no
  // ability until something moves up; with the stock full as well, the item is lost.
  for (i32& s : r.stock)
    if (s == -1) {
      s = kind;
      return;
    }
}

void pickUp(player_figure* self, ZS_object* item) {
  // Another figure took it earlier in this physics step.
  if (item->stateId == upgrade_item_stateRemove) return;
  player_figure_addScore(self, 5);
  const i32 kind = call<i32>(item, upgrade_item_slotKind, static_cast<ZS_object*>(self));
  arena* a = theArena();
  switch (kind) {
    // Added to what is left, so a second shield prolongs the first.
    case item_shield: self->shieldTime += 15.0f; break;
    case item_slowMotion:
      if (a) call(a, arena_slotStartSlowMonsters);
      break;
    case item_extraLife:
      if (world* w = theWorld()) call(w, world_slotAddLife, static_cast<ZS_object*>(self));
      break;
    case item_invert: call(self, player_figure_slotToggleInvert); break;
    case item_fastMotion:
      if (a) call(a, arena_slotStartFastMonsters);
      break;
    case item_crown: call(self, player_figure_slotTakeCrown); break;
    case item_autoLay:
      if (self->autoLayTime < 0.0f) self->autoLayTime = 0.0f;
      self->autoLayTime += 5.0f;
      break;
    default: storePickup(self, kind); break;
  }
  call(item, upgrade_item_slotPlayPickupSound);
  // Set last; this is the state the test at the top looks for when a second figure touches the
  // same item.
  ZS_state_set_by_id(item, ZS_slotAs<i32(u32)>(item, ZS_slotLookupState), upgrade_item_stateRemove);
}

// Sorts contacts by the other object's class: monster, teleporter or item. A figure out of play
// touches nothing, so it neither picks up items nor gets hit while dying.
void player_figure_touch(player_figure* self, ZS_object* other) {
  if (self->outOfPlay || other == nullptr) return;
  if (ZS_obj_isa(other, kMonsterClass)) {
    if (!call<i32>(other, kMonsterSlotIsDying)) {
      // The hit goes through the slot and may come to nothing; diedFlag tells whether this very
      // contact killed the figure, and only then does the monster dance.
      call(self, walker_slotHit);
      if (call<i32>(self, player_figure_slotDiedFlag)) call(other, kMonsterSlotDance);
    }
    return;
  }
  if (ZS_obj_isa(other, kTeleporterClass)) {
    if (player_figure_isRemote(self)) return;
    // A figure that has just arrived at this teleporter is not sent off again. Otherwise the
    // target is picked with the figure's own position as the argument to work on.
    if (!call<i32>(other, teleporter_slotHasArrived, static_cast<ZS_object*>(self))) {
      call(other, teleporter_slotPickTarget, self->position, static_cast<ZS_object*>(self));
      if (!ZXsoundIsPlaying(kSoundTeleport)) playSound(kSoundTeleport, kSoundVolume);
      call(other, teleporter_slotPlayActivation);
    }
    // Renewed by each contact, so the lock starts to run down only when the figure has left the
    // teleporter.
    self->teleportLock = kTeleportLockCount;
    self->teleportLockTime = kTeleportLockTime;
    return;
  }
  if (ZS_obj_isa(other, upgrade_item_class().id())) pickUp(self, other);
}

// ---- the main state -------------------------------------------------------------

// The ghost, kick and throw phases; true while an animation of a kick or a
// throw holds the figure.
bool runPhases(player_figure* self, arena* a) {
  if (self->ghostTime > 0.0f) {
    // The phase sweeps from -0.7 to 0.7 and jumps back, so the scale swings between about 0.1 and
    // 0.8, a little more than twice a second.
    self->scale = std::fabs(self->ghostPhase) + 0.1f;
    self->ghostPhase += 3.0f * ZS_frame_dt;
    if (self->ghostPhase > 0.7f) self->ghostPhase = -0.7f;
    self->ghostTime -= ZS_frame_dt;
    // Set anew in each ghost frame and taken off only when the ghost time ends outside a wall.
    self->flags |= noCollision;
    if (self->ghostTime < 0.0f) {
      self->flags &= ~followGround;
      const i32 cx = cellOf(self->position[0]);
      const i32 cz = cellOf(self->position[2]);
      // A ghost in a solid cell, or on a blocked cell such as a rotating
      // barrier's centre, stays one until it has left it: out of it, the
      // walls would shut it in.
      const bool solid = a && arena_inField(a, cx, cz) &&
                         (arena_overlayAt(a, cx, cz) == overlaySolid ||
                          (a->cellFlags[arena_cellIndex(cx, cz)] & cellBlocked) != 0);
      if (solid) {
        self->ghostTime = kGhostStep;
      } else {
        self->scale = 1.0f;
        // Cleared before specialUsedUp, which may grant a second ghost item from the list.
        self->hasGhost = 0;
        call(self, player_figure_slotSpecialUsedUp);
        call(self, player_figure_slotPlayUsedUpSound);
        self->flags &= ~noCollision;
        self->flags |= followGround;
      }
    }
    self->position[1] = 0.0f;
  }
  bool held = false;
  // Phase 1 is the wind-up, phase 2 the follow-through. The bomb got its velocity when the kick
  // began but starts to slide only when the wind-up is over.
  if (self->kickPhase == 1) {
    if (!(self->flags & animationFinished)) {
      held = true;
    } else {
      // The bomb may have gone during the wind-up, so the reference is tested first.
      if (self->kickedBomb) call(self->kickedBomb, timed_bomb_slotStartSliding);
      playFromStart(self, kAnimKickFollow);
      playSound(kSoundKick, kSoundVolume);
      self->kickPhase = 2;
      held = true;
    }
  } else if (self->kickPhase == 2) {
    if (!(self->flags & animationFinished)) held = true;
    else self->kickPhase = 0;
  }
  if (self->throwPhase == 1) {
    if (!(self->flags & animationFinished)) {
      // The filled reference keeps the following frames of the same animation from throwing
      // another bomb.
      if (self->thrownBomb == nullptr && self->frame > kThrowReleaseFrame) {
        playSound(kSoundThrow, kSoundVolume);
        f32 v[3];
        alongHeading(self, kThrowSpeed, v);
        ZS_object* bomb = ZS_obj_create(lobbed_bomb_class());
        lobbed_bomb_init(static_cast<lobbed_bomb*>(bomb), self, cellOf(self->position[0]), cellOf(self->position[2]),
                         self->flameRange, 0, v[0], v[2], self);
        ZS_objref_assign(&self->thrownBomb, bomb);
        if (a) arena_addObject(a, bomb);
      }
      held = true;
    } else {
      self->throwPhase = 0;
    }
  }
  return held;
}

// The "Extra" action: the special item in use.
void useSpecial(player_figure* self, arena* a, i32 cx, i32 cz) {
  // Acts on the one special item in use. Throw and kick end the state function for this frame, so
  // the jump button is not looked at; ghost and remote return to main.
  i32 bits = 0;
  call(self, player_figure_slotSpecialItemBits, &bits);
  if (bits & kBitGhost) {
    // The item itself is kept until runPhases ends the ghost time.
    self->ghostTime = kGhostTime;
  } else if (bits & kBitThrow) {
    self->velocity[0] = 0.0f;
    self->velocity[2] = 0.0f;
    self->throwPhase = 1;
    playFromStart(self, kAnimThrow);
    self->throwCharges -= 1;
    // A thrown bomb counts as laid but takes no slot in bombs, so it does not use up capacity.
    self->bombsLaid += 1;
    if (self->throwCharges <= 0) {
      call(self, player_figure_slotPlayUsedUpSound);
      // The flag goes first, because specialUsedUp may set it again for the next item of the same
      // kind; kick and remote keep the same order.
      self->hasThrow = 0;
      call(self, player_figure_slotSpecialUsedUp);
    }
    ZS_state_leave();
  } else if (bits & kBitKick) {
    // A kick in progress must end before the next, or holding the button would restart the wind-up
    // and use up the charges.
    if (self->kickPhase != 0 || a == nullptr) return;
    i32 dx = 0, dz = 0;
    call(self, player_figure_slotFacingCell, &dx, &dz);
    const i32 tx = cx + dx;
    const i32 tz = cz + dz;
    if (!arena_inField(a, tx, tz)) return;
    ZS_object* bomb = arena_bombAt(a, tx, tz);
    if (bomb == nullptr) return;
    ZS_objref_assign(&self->kickedBomb, bomb);
    f32 v[3];
    alongHeading(self, kKickSpeed, v);
    // The direction is fixed now. The slide itself is started by runPhases at the end of the
    // wind-up.
    call(bomb, timed_bomb_slotSetVelocity, static_cast<const f32*>(v));
    self->kickPhase = 1;
    playFromStart(self, kAnimKickWindUp);
    self->kickCharges -= 1;
    if (self->kickCharges <= 0) {
      call(self, player_figure_slotPlayUsedUpSound);
      self->hasKick = 0;
      call(self, player_figure_slotSpecialUsedUp);
    }
    ZS_state_leave();
  } else if (bits & kBitRemote) {
    ZS_object* oldest = nullptr;
    i32 oldestHold = 0;
    // The smallest hold number belongs to the bomb laid first: of 7, 5 and 9, the bomb with 5 goes
    // off.
    for (ZS_objref bomb : self->bombs) {
      if (bomb == nullptr) continue;
      const i32 hold = call<i32>(bomb, timed_bomb_slotHoldValue);
      if (oldest == nullptr || hold < oldestHold) {
        oldest = bomb;
        oldestHold = hold;
      }
    }
    if (oldest) {
      // A press without a bomb on the field costs no charge.
      self->remoteCharges -= 1;
      playSound(kSoundRemote, kSoundVolume);
      explodeBomb(oldest);
    }
    if (self->remoteCharges <= 0) {
      // With the last charge spent, the bombs still lying could not be set off any more, so they
      // all explode now.
      call(self, player_figure_slotTriggerAllBombs);
      call(self, player_figure_slotPlayUsedUpSound);
      self->hasRemote = 0;
      call(self, player_figure_slotSpecialUsedUp);
    }
  }
}

bool onConveyor(i32 overlay) { return overlay >= overlayConveyorUp && overlay <= overlayConveyorRight; }

f32 length3(const f32* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void standIdle(player_figure* self) {
  self->velocity[0] = 0.0f;
  self->velocity[2] = 0.0f;
  // While the waiting time runs, the plain idle animation plays; after it, idleAnimation picks one
  // of three variants, with 0 meaning none.
  if (self->idleTime <= kIdleVariantAfter) {
    self->idleTime += ZS_frame_dt;
    base_setAnimation(self, player_figure_animIdle);
    return;
  }
  if (self->idleAnimation == 0) {
    self->idleAnimation = 1 + ZXrandom() % 3;
    // A finished flag left from an earlier animation would end the variant on the next frame.
    self->flags &= ~animationFinished;
  } else if (self->flags & animationFinished) {
    self->idleAnimation = 0;
    // For a random value from 0 to 1 this gives -4 to 1, so the next variant comes after 9 to 14
    // seconds.
    self->idleTime = ZXrandomFloat() * 5.0f - 4.0f;
  }
  const u32 anim = self->idleAnimation == 0 ? player_figure_animIdle
                                            : player_figure_animIdleVariant[self->idleAnimation - 1];
  if (self->animation != anim) base_setAnimation(self, anim);
}

// One frame of play. ZS_state_leave ends the function at once, so what stands before such a call
// still happens and what follows is skipped: a remote figure and a paused game get the timers of
// perFrame but no input.
void player_figure_main(player_figure* self) {
  world* w = theWorld();
  // The world went earlier in this frame (the program is ending) and took
  // the player records with it: nothing left to play for.
  if (w == nullptr) ZS_state_leave();
  call(self, player_figure_slotPerFrame);
  arena* a = theArena();
  i32 set = recordOf(self).controlSet;
  if (networkGame()) {
    if (player_figure_isRemote(self)) {
      self->flags |= contactsAtRest;
      ZS_state_leave();
    }
    // On a network client the local player uses the first control set, whatever its record says.
    if (w && w->netClient) set = 0;
  }
  if (self->finished) return;
  if (a && (call<i32>(a, arena_slotIsChatOpen) || call<i32>(a, arena_slotPauseFlag))) ZS_state_leave();

  f32 x = inputValue(inputAction(set, inputOffsetX));
  f32 y = inputValue(inputAction(set, inputOffsetY));
  // The stronger axis wins: (0.8, 0.5) becomes (0.8, 0). An exact diagonal stops the figure.
  if (self->noDiagonals) {
    if (std::fabs(x) > std::fabs(y)) y = 0.0f;
    else if (std::fabs(y) > std::fabs(x)) x = 0.0f;
    else x = y = 0.0f;
  }
  // The strength of the player's own input, taken before the belt adds to it; further down it
  // separates walking on the spot from standing on a belt.
  const f32 m = std::fabs(x) + std::fabs(y);
  if (player_figure_isInverted(self)) {
    x = -x;
    y = -y;
  }
  // Kept after the inversion but before the belt, since against the belt x and y nearly cancel out
  // and no longer show where the player steers.
  const f32 rawX = x, rawY = y;

  const i32 cx = cellOf(self->position[0]);
  const i32 cz = cellOf(self->position[2]);
  const i32 overlay = a ? arena_overlayAt(a, cx, cz) : overlayNone;
  // The belt pushes after the inversion, so inverted controls do not turn the belt round.
  switch (overlay) {
    case overlayConveyorDown: y -= kConveyorPush; break;
    case overlayConveyorUp: y += kConveyorPush; break;
    case overlayConveyorLeft: x -= kConveyorPush; break;
    case overlayConveyorRight: x += kConveyorPush; break;
    default: break;
  }
  const bool onIce = overlay == overlayIce;

  // Half a turn takes 0.15 s at this rate.
  approachAngle(&self->angle[1], self->targetHeading, kTurnRate * ZS_frame_dt);

  bool skid = false;
  if (x == 0.0f && y == 0.0f) {
    // Without input the figure runs out along its last direction. The result is stored back into
    // lastDirection below, so the factors multiply: at 60 frames per second the ramp gives 0.9,
    // then 0.8, and 0.72 of the speed is left after two frames.
    self->ramp -= kRampDown * ZS_frame_dt;
    if (self->ramp < 0.0f) self->ramp = 0.0f;
    else skid = length3(self->velocity) > kSkidAbove;
    x = 2.0f * self->ramp * self->lastDirection[0];
    y = 2.0f * self->ramp * self->lastDirection[1];
  } else if (self->ramp < kRampFull) {
    self->ramp += kRampUp * ZS_frame_dt;
    if (self->ramp > kRampFull) self->ramp = kRampFull;
    x *= 2.0f * self->ramp;
    y *= 2.0f * self->ramp;
  }
  // Stored before a kick or throw clears the input, so the direction outlasts the phase.
  self->lastDirection[0] = x;
  self->lastDirection[1] = y;

  const bool phaseHolds = runPhases(self, a);
  if (phaseHolds) x = y = 0.0f;
  // Read after runPhases, so a phase that ended in this frame no longer keeps the idle animation
  // away.
  const bool phaseRuns = self->kickPhase != 0 || self->throwPhase != 0;

  if (self->autoLayTime > 0.0f) {
    self->autoLayTime -= ZS_frame_dt;
    // Tried in each frame of the auto-lay time; layBomb itself refuses a cell that already has a
    // bomb.
    if (self->autoLayTime >= 0.0f) call(self, player_figure_slotLayBomb);
    else self->autoLayTime = 0.0f;
  }

  // On ice this branch runs even without input, because the slide has to go on.
  if (std::fabs(x) > kMoveAbove || std::fabs(y) > kMoveAbove || onIce) {
    i32 dx = 0, dz = 0;
    call(self, player_figure_slotFacingCell, &dx, &dz);
    if (a) {
      // The arm in the faced cell is told where the figure stands.
      if (ZS_object* arm = arena_cellRef(a, cx + dx, cz + dz))
        call(arm, rotating_barrier_arm_slotPush, self->position[0], self->position[2]);
    }
    if (self->idleTime > 0.0f) {
      self->idleAnimation = 0;
      // Drawn once, as the time is then no longer positive. For a random value from 0 to 1 the
      // first variant comes after 10 to 22 seconds of standing.
      self->idleTime = -ZXrandomFloat() * 12.0f;
    }
    const f32 len2 = x * x + y * y;
    // Limits the length to 1 but leaves a weaker push alone. A diagonal (1, 1) becomes about 0.71
    // each, and walking with the belt, 1.99, is cut to 1: no faster than on the ground.
    if (len2 > 1.0f) {
      const f32 len = std::sqrt(len2);
      x /= len;
      y /= len;
    }
    // Level 0 gives 3.75 cells per second, and each further level adds 0.375.
    const f32 speed = (static_cast<f32>(self->speedLevel) * 0.25f + 2.5f) * 1.5f;
    x *= speed;
    y *= speed;
    f32 factor = 1.0f;
    if (onIce) {
      // The reference is where the figure was when it last slid. If it has not moved since,
      // something stopped it and new steering is accepted; otherwise the old velocity is kept and
      // the input ignored.
      if (self->position[0] == self->iceReference[0] && self->position[1] == self->iceReference[1] &&
          self->position[2] == self->iceReference[2]) {
        self->iceVelocity[0] = x;
        self->iceVelocity[1] = y;
      } else {
        x = self->iceVelocity[0];
        y = self->iceVelocity[1];
        for (int i = 0; i < 3; ++i) self->iceReference[i] = self->position[i];
        // A run-out after the ice then follows the slide and not the ignored input.
        self->lastDirection[0] = x;
        self->lastDirection[1] = y;
      }
      factor = kIceFactor;
    } else {
      // Kept up to date off the ice, so that a step onto it begins with the velocity the figure
      // already has.
      self->iceVelocity[0] = x;
      self->iceVelocity[1] = y;
    }
    // Ice and slow motion are applied after iceVelocity is stored; otherwise they would multiply
    // up from frame to frame.
    x *= factor;
    y *= factor;
    // The slow-motion item halves the figure's own speed as well.
    if (a && call<i32>(a, arena_slotSlowMonstersActive)) {
      x *= 0.5f;
      y *= 0.5f;
    }
    self->velocity[0] = x;
    self->velocity[2] = y;
    // Standing on ice without input: heading and animation stay.
    if (x != 0.0f || y != 0.0f) {
      // Turns the input angle into a heading: steering toward +z gives 0 and toward +x gives 90,
      // the values facingCell compares with.
      self->targetHeading = 90.0f - ZS_vector_angle(x, y) * ZS_radiansToDegrees;
      if (factor > 1.0f) {
        base_setAnimation(self, player_figure_animSlide);
      } else if (onConveyor(overlay)) {
        // A moving belt carries the figure, so it shows the idle pose here; walking against the
        // belt is handled in the branch below.
        base_setAnimation(self, player_figure_animIdle);
      } else {
        const f32 v = length3(self->velocity);
        call(self, player_figure_slotFootsteps, v);
        if (v > kRunAbove) base_setAnimation(self, player_figure_animRun);
        else if (v >= kWalkFrom) base_setAnimation(self, player_figure_animWalk);
        else base_setAnimation(self, player_figure_animSlowWalk);
      }
    }
    // Along a single axis the figure is drawn to the middle of its lane on the other: from 4.8 to
    // 4.5 in 0.15 s. This keeps it from catching on the corners of blocks.
    const f32 laneStep = kLaneRate * ZS_frame_dt;
    if (std::fabs(x) < 0.01f) approachValue(&self->position[0], std::trunc(self->position[0]) + 0.5f, laneStep);
    if (std::fabs(y) < 0.01f) approachValue(&self->position[2], std::trunc(self->position[2]) + 0.5f, laneStep);
  } else if (!phaseRuns) {
    if (onConveyor(overlay)) {
      self->velocity[0] = 0.0f;
      self->velocity[2] = 0.0f;
      // Standing on a belt whose push is cancelled: with the player steering, the figure walks on
      // the spot and faces the way it is steered.
      if (m <= 0.001f) {
        base_setAnimation(self, player_figure_animIdle);
      } else {
        base_setAnimation(self, player_figure_animWalk);
        self->targetHeading = 90.0f - ZS_vector_angle(rawX, rawY) * ZS_radiansToDegrees;
      }
    } else if (skid) {
      base_setAnimation(self, player_figure_animSkid);
    } else {
      standIdle(self);
    }
  }

  // The cooldown runs down every frame, so that the first press after it
  // lays a bomb.
  const bool cooled = call<i32>(self, player_figure_slotBombCooldownOver) != 0;
  if (inputValue(inputAction(set, inputOffsetBomb)) > 0.0f && cooled) call(self, player_figure_slotLayBomb);
  // May end the state function, and then neither the jump clock nor the jump button is handled in
  // this frame.
  if (inputValue(inputAction(set, inputOffsetExtra)) > 0.0f) useSpecial(self, a, cx, cz);
  self->jumpClock += ZS_frame_dt;
  if (inputValue(inputAction(set, inputOffsetJump)) > 0.0f && self->jumpClock > kJumpEvery) {
    self->jumpClock = 0.0f;
    ZS_state_set_by_id(self, player_figure_lookupState, player_figure_stateIdJump);
  }
}

// ---- the other states ---------------------------------------------------------

void player_figure_stateJump(player_figure* self) {
  // The first frame is recognised by the animation not being the jump yet; that starts it, and its
  // end leads back to main. hit ignores the figure for as long as this state lasts.
  call(self, player_figure_slotPerFrame);
  stopAll(self);
  if (self->animation != kAnimJump) playFromStart(self, kAnimJump);
  else if (self->flags & animationFinished) ZS_state_set_by_id(self, player_figure_lookupState, player_figure_stateIdMain);
}

void player_figure_stateDance(player_figure* self) {
  stopAll(self);
  // The cheer holds its last frame: its end is the physics step's finished flag.
  if (!(self->flags & animationFinished)) return;
  // The dance shield is added to what is left of an earlier one. As perFrame does not run here,
  // none of it is lost during the dance.
  if (self->shieldTime < 0.0f) self->shieldTime = 0.0f;
  self->shieldTime += kShieldAfterDance;
  self->flags &= ~holdAtEnd;
  ZS_state_set_by_id(self, player_figure_lookupState, player_figure_stateIdMain);
}

void player_figure_stateDying(player_figure* self) {
  call(self, player_figure_slotPerFrame);
  // Until the animation is over nothing more happens; the life is taken off only after this line.
  if (!(self->flags & animationFinished)) ZS_state_leave();
  self->frame = self->lastFrame;
  // Start and end become the same frame, so the figure stays lying whatever the animation does
  // next.
  self->firstFrame = self->lastFrame;
  if (world* w = theWorld()) {
    call(w, world_slotLoseLife, static_cast<ZS_object*>(self));
    // The three multiplayer types choose how the figure returns. In other games this function sets
    // no further state.
    if (w->gameType == world_gameLocal || w->gameType == world_gameInternet || w->gameType == world_gameLan) {
      const u32 next = w->mpMode == 5 ? player_figure_stateIdHeroWait : player_figure_stateIdRespawn;
      ZS_state_set_by_id(self, player_figure_lookupState, next);
    }
  }
}

// Undoes what die and the shrinking left behind and rebuilds the abilities from the record. The
// caller still has to set the state.
void comeBack(player_figure* self) {
  self->shieldTime = kShieldAfterRespawn;
  self->outOfPlay = 0;
  self->scale = 1.0f;
  self->crownAtDeath = 0;
  self->flags &= ~holdAtEnd;
  call(self, player_figure_slotStartRound);
}

void player_figure_stateRespawn(player_figure* self) {
  // Shrinks by one per second and goes on only when the scale has reached 0, so the figure
  // vanishes before it is moved.
  if (!approachValue(&self->scale, 0.0f, ZS_frame_dt)) return;
  comeBack(self);
  call(self, player_figure_slotRespawnPosition);
  ZS_state_set_by_id(self, player_figure_lookupState, player_figure_stateIdMain);
}

// Waits until the arena allows the return, asking anew each frame. Unlike the respawn, it does not
// wait for the shrinking to end and does not move the figure to another cell.
void player_figure_stateHeroWait(player_figure* self) {
  approachValue(&self->scale, 0.0f, ZS_frame_dt);
  arena* a = theArena();
  if (a == nullptr || !call<i32>(a, arena_slotMayHeroReturn, static_cast<ZS_object*>(self))) ZS_state_leave();
  comeBack(self);
  ZS_state_set_by_id(self, player_figure_lookupState, player_figure_stateIdMain);
}

// Has no way out of its own; other code has to set the next state.
void player_figure_stateFrozen(player_figure* self) { stopAll(self); }

// The display is deleted through its slot while its references still hold, then every reference is
// unlinked, and walker's part goes last. A new reference field needs a line here and an entry in
// the pointer list of the class.
void player_figure_destroy(player_figure* self) {
  call(self, player_figure_slotDeleteHud);
  for (ZS_objref& b : self->bombs) ZS_objref_unlink(&b);
  ZS_objref_unlink(&self->hudCounter);
  ZS_objref_unlink(&self->hudPlayer);
  ZS_objref_unlink(&self->hudPortrait);
  ZS_objref_unlink(&self->hudBadge);
  ZS_objref_unlink(&self->kickedBomb);
  ZS_objref_unlink(&self->thrownBomb);
  ZS_objref_unlink(&self->crownFollower);
  walker_destroy(self);
}

}  // namespace

// Builds the figure on top of walker_init. The player index has to be stored before startRound,
// which reads the record through it. The figure begins with a shield of about three seconds.
ZS_object* player_figure_init(player_figure* self, ZS_object* parent, i32 cellX, i32 cellY, i32 playerIndex) {
  const player_record& r = player_at(playerIndex);
  walker_init(self, parent, static_cast<u32>(r.figureModel), cellX, cellY);
  self->lastKiller = -1;
  call(self, player_figure_slotResetHealth);
  self->playerIndex = playerIndex;
  base_setAnimation(self, player_figure_animIdle);
  call(self, player_figure_slotStartRound);
  call(self, player_figure_slotCreateHud);
  self->idleTime = ZXrandomFloat() * 2.0f;
  call(self, player_figure_slotSetShield, ZXrandomFloat() * 0.2f + 3.0f);
  world* w = theWorld();
  self->footstepSet = w ? w->worldIndex : 0;
  call(self, player_figure_slotReadDiagonalRule);
  return self;
}

// Maps a state id to the slot of its function and passes unknown ids on to walker. It takes no
// figure, which is why explodeBomb calls a bomb's lookup slot with the id alone.
i32 player_figure_lookupState(u32 stateId) {
  switch (stateId) {
    case player_figure_stateIdMain: return ZS_slotMain;
    case player_figure_stateIdRemove: return player_figure_slotRemove;
    case player_figure_stateIdJump: return player_figure_slotStateJump;
    case player_figure_stateIdDance: return player_figure_slotStateDance;
    case player_figure_stateIdDying: return player_figure_slotStateDying;
    case player_figure_stateIdRespawn: return player_figure_slotStateRespawn;
    case player_figure_stateIdHeroWait: return player_figure_slotStateHeroWait;
    case player_figure_stateIdFrozen: return player_figure_slotStateFrozen;
    default: return walker_lookupState(stateId);
  }
}

// Builds the class on the first call and hands out the same one afterwards. The table replaces
// some of walker's slots and fills the figure's own; a function called by slot needs its row here,
// with a signature that matches its callers. The list at the end names the reference fields, the
// same ones that destroy unlinks.
const ZS_class& player_figure_class() {
  static const ZS_class cls(
      "player_figure", sizeof(player_figure), 1, &walker_class(),
      {
          {ZS_slotMain, ZS_fn<player_figure_main>()},
          {ZS_slotInit, ZS_fn<player_figure_init>()},
          {ZS_slotDestroy, ZS_fn<player_figure_destroy>()},
          {ZS_slotLookupState, ZS_fn<player_figure_lookupState>()},
          {base_slotTouch, ZS_fn<player_figure_touch>()},
          {walker_slotHit, ZS_fn<player_figure_hit>()},
          {player_figure_slotRemove, ZS_fn<ZS_state_remove>()},
          {player_figure_slotCreditKill, ZS_fn<player_figure_creditKill>()},
          {player_figure_slotSetLastKiller, ZS_fn<player_figure_setLastKiller>()},
          {player_figure_slotTakeLastKiller, ZS_fn<player_figure_takeLastKiller>()},
          {player_figure_slotReadDiagonalRule, ZS_fn<player_figure_readDiagonalRule>()},
          {player_figure_slotCapturedBy, ZS_fn<player_figure_capturedBy>()},
          {player_figure_slotSetCapturedBy, ZS_fn<player_figure_setCapturedBy>()},
          {player_figure_slotCrownTick, ZS_fn<player_figure_crownTick>()},
          {player_figure_slotTakeCrown, ZS_fn<player_figure_takeCrown>()},
          {player_figure_slotHasCrown, ZS_fn<player_figure_hasCrown>()},
          {player_figure_slotHasCrown2, ZS_fn<player_figure_hasCrown>()},
          {player_figure_slotLoseCrown, ZS_fn<player_figure_loseCrown>()},
          {player_figure_slotPlayerIndex, ZS_fn<player_figure_playerIndex>()},
          {player_figure_slotStartBombCooldown, ZS_fn<player_figure_startBombCooldown>()},
          {player_figure_slotBombCooldownOver, ZS_fn<player_figure_bombCooldownOver>()},
          {player_figure_slotBombsLaid, ZS_fn<player_figure_bombsLaid>()},
          {player_figure_slotCountBombLaid, ZS_fn<player_figure_countBombLaid>()},
          {player_figure_slotStoreRoundBombs, ZS_fn<player_figure_storeRoundBombs>()},
          {player_figure_slotStoreRoundPoints, ZS_fn<player_figure_storeRoundPoints>()},
          {player_figure_slotCountDeath, ZS_fn<player_figure_countDeath>()},
          {player_figure_slotRoundDeaths, ZS_fn<player_figure_roundDeaths>()},
          {player_figure_slotSetRoundDeaths, ZS_fn<player_figure_setRoundDeaths>()},
          {player_figure_slotCountKill, ZS_fn<player_figure_countKill>()},
          {player_figure_slotSetScore, ZS_fn<player_figure_setScore>()},
          {player_figure_slotScore, ZS_fn<player_figure_score>()},
          {player_figure_slotAddScore, ZS_fn<player_figure_addScore>()},
          // The display's slots (39, 41, 45 to 48, 67) belong to the HUD.
          {player_figure_slotShowScore, ZS_fn<player_figure_showScore>()},
          {player_figure_slotLivesLeft, ZS_fn<player_figure_livesLeft>()},
          {player_figure_slotShowCount, ZS_fn<player_figure_showCount>()},
          {player_figure_slotIsInverted, ZS_fn<player_figure_isInverted>()},
          {player_figure_slotToggleInvert, ZS_fn<player_figure_toggleInvert>()},
          {player_figure_slotStartRound, ZS_fn<player_figure_startRound>()},
          {player_figure_slotCreateHud, ZS_fn<player_figure_createHud>()},
          {player_figure_slotDeleteHud, ZS_fn<player_figure_deleteHud>()},
          {player_figure_slotSetPortraitSprite, ZS_fn<player_figure_setPortraitSprite>()},
          {player_figure_slotSetBadgeSprite, ZS_fn<player_figure_setBadgeSprite>()},
          {player_figure_slotFigureIndex, ZS_fn<player_figure_figureIndex>()},
          {player_figure_slotIsRemote, ZS_fn<player_figure_isRemote>()},
          {player_figure_slotLayBomb, ZS_fn<player_figure_layBomb>()},
          {player_figure_slotFacingCell, ZS_fn<player_figure_facingCell>()},
          {player_figure_slotTriggerAllBombs, ZS_fn<player_figure_triggerAllBombs>()},
          {player_figure_slotSpecialUsedUp, ZS_fn<player_figure_specialUsedUp>()},
          {player_figure_slotLoseHeart, ZS_fn<player_figure_loseHeart>()},
          {player_figure_slotStartDance, ZS_fn<player_figure_startDance>()},
          {player_figure_slotPerFrame, ZS_fn<player_figure_perFrame>()},
          {player_figure_slotSpecialItemBits, ZS_fn<player_figure_specialItemBits>()},
          {player_figure_slotBombCapacity, ZS_fn<player_figure_bombCapacity>()},
          {player_figure_slotFlameRange, ZS_fn<player_figure_flameRange>()},
          {player_figure_slotSpeedLevel, ZS_fn<player_figure_speedLevel>()},
          {player_figure_slotHearts, ZS_fn<player_figure_hearts>()},
          {player_figure_slotSetShield, ZS_fn<player_figure_setShield>()},
          {player_figure_slotShieldTime, ZS_fn<player_figure_shieldTime>()},
          {player_figure_slotShieldBlink, ZS_fn<player_figure_shieldBlink>()},
          {player_figure_slotTeleportLockTick, ZS_fn<player_figure_teleportLockTick>()},
          {player_figure_slotShowCounterValue, ZS_fn<player_figure_showCounterValue>()},
          {player_figure_slotIsOutOfPlay, ZS_fn<player_figure_isOutOfPlay>()},
          {player_figure_slotSetOutOfPlay, ZS_fn<player_figure_setOutOfPlay>()},
          {player_figure_slotResetHealth, ZS_fn<player_figure_resetHealth>()},
          {player_figure_slotRegenerateHealth, ZS_fn<player_figure_regenerateHealth>()},
          {player_figure_slotMarkOnBomb, ZS_fn<player_figure_markOnBomb>()},
          {player_figure_slotAbsorbHit, ZS_fn<player_figure_absorbHit>()},
          {player_figure_slotDie, ZS_fn<player_figure_die>()},
          {player_figure_slotDiedFlag, ZS_fn<player_figure_diedFlag>()},
          {player_figure_slotRespawnPosition, ZS_fn<player_figure_respawnPosition>()},
          {player_figure_slotFootsteps, ZS_fn<player_figure_footsteps>()},
          {player_figure_slotPlayUsedUpSound, ZS_fn<player_figure_playUsedUpSound>()},
          {player_figure_slotStateJump, ZS_fn<player_figure_stateJump>()},
          {player_figure_slotStateDance, ZS_fn<player_figure_stateDance>()},
          {player_figure_slotStateDying, ZS_fn<player_figure_stateDying>()},
          {player_figure_slotStateRespawn, ZS_fn<player_figure_stateRespawn>()},
          {player_figure_slotStateHeroWait, ZS_fn<player_figure_stateHeroWait>()},
          {player_figure_slotStateFrozen, ZS_fn<player_figure_stateFrozen>()},
      },
      {ZS_pointerField(&player_figure::bombs), ZS_pointerField(&player_figure::hudCounter),
       ZS_pointerField(&player_figure::hudPlayer), ZS_pointerField(&player_figure::hudPortrait),
       ZS_pointerField(&player_figure::hudBadge), ZS_pointerField(&player_figure::kickedBomb),
       ZS_pointerField(&player_figure::thrownBomb), ZS_pointerField(&player_figure::crownFollower)});
  return cls;
}

/*
 * Sends figures from one pad to a random other pad of the same group. In its first frame each pad
 * collects its partners and leaves the arena's object grid; after that it runs a short frame step.
 * pickTarget, called on the pad being left, copies the partner's position out, starts the
 * activation there and enters the figure in the partner's arrival list. An entry stays in that
 * list until the figure's teleportLock is 0.
 */
#include "game/arena/teleporter.h"

#include <cstdlib>

#include "engine/core/float_to_int.h"
#include "engine/core/random.h"
#include "engine/script/shared_ops.h"
#include "game/arena/arena.h"
#include "game/figures/player_figure.h"

namespace {

constexpr f32 kRadius = 0.01f;
constexpr u32 kAnimIdle = 0xdc24b515;
constexpr u32 kAnimActivation = 0xb192ae5c;

// Growing comes first, so that the reference is assigned to the new last element.
void appendRef(ZS_vector* v, ZS_object* obj) {
  ZS_vec_grow(v, ZS_objrefElem.words(), 1);
  ZS_objref_assign(&ZS_vec_at<ZS_objref>(*v, ZS_vec_count(*v) - 1), obj);
}

// Every frame: a finished activation rests at time 0, the arrivals are looked at.
void teleporter_frame(teleporter* self) {
  if (self->flags & animationFinished) {
    // All three frame values go to 0 to hold the pad still, and the flag is cleared so that this
    // happens once per activation.
    self->frame = self->firstFrame = self->lastFrame = 0.0f;
    self->flags &= ~animationFinished;
  }
  teleporter_updateArrivals(self);
}

// First frame: the partners of the group; a pad without any removes itself.
void teleporter_main(teleporter* self) {
  // Done in the first frame and not in init, so a pad also finds partners that were created after
  // it.
  for (i32 i = 0; i < ZS_obj_count(); ++i) {
    ZS_object* other = ZS_obj_by_index(i);
    if (other != self && ZS_obj_isa(other, teleporter_class().id()) &&
        static_cast<teleporter*>(other)->group == self->group)
      appendRef(&self->partners, other);
  }
  if (ZS_vec_count(self->partners) == 0) {
    ZS_obj_delete(self);
    ZS_state_leave();
  }
  arena* a = static_cast<arena*>(self->arena);
  // The cell is emptied only while it still holds this pad; another object there stays.
  if (a && arena_objectAt(a, self->cellX, self->cellY) == self) arena_takeObject(a, self->cellX, self->cellY);
  // The search is over, and later frames go straight to teleporter_frame.
  self->state = reinterpret_cast<ZS_stateFn>(ZS_fn<teleporter_frame>());
  teleporter_frame(self);
}

void teleporter_destroy(teleporter* self) {
  ZS_destroy_as_base(self);
  ZS_vec_shrink(&self->partners, ZS_objrefElem.words(), ZS_vec_count(self->partners));
  ZS_vec_shrink(&self->arrivals, ZS_objrefElem.words(), ZS_vec_count(self->arrivals));
  ZS_objref_unlink(&self->arena);
}

bool moving(const base* figure) {
  // The fraction is cut off first, so a speed below 1 counts as standing still: 0.9 gives 0, while
  // -1.5 gives -1 and counts as moving. The vertical speed is not looked at.
  return std::abs(ZXtruncToI32(figure->velocity[0])) >= 1 || std::abs(ZXtruncToI32(figure->velocity[2])) >= 1;
}

}  // namespace

ZS_object* teleporter_init(teleporter* self, ZS_object* parent, u32 model, const f32* position, i32 group, i32 x,
                           i32 y, ZS_object* arenaObject) {
  base_init(self, model, position, kRadius);
  ZS_objref_assign(&self->parent, parent);
  self->group = group;
  self->cellX = x;
  self->cellY = y;
  ZS_objref_assign(&self->arena, arenaObject);
  ZS_slotAs<i32(ZS_object*, u32)>(self, base_slotSetAnimation)(self, kAnimIdle);
  return self;
}

void teleporter_playActivation(teleporter* self) {
  // Rewinds only when the animation was accepted. A finished flag left from before would make the
  // next frame step stop the activation at once.
  if (ZS_slotAs<i32(ZS_object*, u32)>(self, base_slotSetAnimation)(self, kAnimActivation)) {
    self->frame = self->firstFrame;
    self->flags &= ~animationFinished;
  }
}

// Writes position only when a partner is found; with no partners, or with one that is gone, the
// caller's values stay as they were.
void teleporter_pickTarget(teleporter* self, f32* position, ZS_object* figure) {
  const i32 n = ZS_vec_count(self->partners);
  // Also keeps the remainder below from dividing by zero.
  if (n == 0) {
    self->flags &= ~contactsAtRest;
    return;
  }
  self->flags |= contactsAtRest;
  ZS_object* partner = ZS_vec_at<ZS_objref>(self->partners, ZXrandom() % n);
  if (partner == nullptr) return;  // a pad of the group that is gone
  teleporter* pad = static_cast<teleporter*>(partner);
  for (int k = 0; k < 3; ++k) position[k] = pad->position[k];
  ZS_slotAs<void(ZS_object*)>(pad, teleporter_slotPlayActivation)(pad);
  // The figure is entered at the pad it comes out of, not at this one, so hasArrived answers for
  // the destination.
  ZS_slotAs<void(ZS_object*, ZS_object*)>(pad, teleporter_slotAddArrival)(pad, figure);
}

i32 teleporter_hasArrived(teleporter* self, ZS_object* figure) {
  for (i32 i = 0; i < ZS_vec_count(self->arrivals); ++i)
    if (ZS_vec_at<ZS_objref>(self->arrivals, i) == figure) return 1;
  return 0;
}

void teleporter_addArrival(teleporter* self, ZS_object* figure) {
  // One entry per figure, so a single erase is enough to forget it.
  if (!teleporter_hasArrived(self, figure)) appendRef(&self->arrivals, figure);
}

void teleporter_updateArrivals(teleporter* self) {
  for (i32 i = 0; i < ZS_vec_count(self->arrivals); ++i) {
    ZS_object* f = ZS_vec_at<ZS_objref>(self->arrivals, i);
    if (f == nullptr) continue;
    player_figure* figure = static_cast<player_figure*>(f);
    if (figure->teleportLock == 0) {
      // Erasing moves the later entries down, so the loop ends here instead of going on with a
      // stale index. At most one figure leaves per call, and those behind it are looked at in the
      // next frame.
      ZS_vec_erase(&self->arrivals, ZS_objrefElem.words(), i);
      return;
    }
    // Only a moving figure gets the tick; one that stands still on the pad gets none from here and
    // stays in the list as long as its lock is set.
    if (moving(figure)) ZS_slotAs<void(ZS_object*)>(f, player_figure_slotTeleportLockTick)(f);
  }
}

const ZS_class& teleporter_class() {
  static const ZS_class cls("teleporter", sizeof(teleporter), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<teleporter_main>()},
                                {ZS_slotInit, ZS_fn<teleporter_init>()},
                                {ZS_slotDestroy, ZS_fn<teleporter_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_main_only>()},
                                {teleporter_slotPlayActivation, ZS_fn<teleporter_playActivation>()},
                                {teleporter_slotPickTarget, ZS_fn<teleporter_pickTarget>()},
                                {teleporter_slotHasArrived, ZS_fn<teleporter_hasArrived>()},
                                {teleporter_slotAddArrival, ZS_fn<teleporter_addArrival>()},
                                {teleporter_slotUpdateArrivals, ZS_fn<teleporter_updateArrivals>()},
                            },
                            {ZS_pointerField(&teleporter::partners), ZS_pointerField(&teleporter::arrivals),
                             ZS_pointerField(&teleporter::arena)});
  return cls;
}

/*
 * Moves a frame over a fixed layout of cells and reports the outcome through the menu page's
 * highlight and chosen value. Each frame main glides the frame towards its target and accepts a
 * step or a confirm once it has arrived. Init locks the page's own navigation, so the chooser
 * alone answers the input. The page and the settings are both reached through the world reference.
 */
#include "frontend/widgets/profile_chooser.h"

#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "frontend/widgets/highlight_frame.h"
#include "frontend/widgets/menu_list.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

constexpr i32 kRows = 6;

struct place {
  f32 x, y, width, height;
};

place placeOf(i32 index) {
  // Rows lie 3.6 apart from -7.7 down. Index 8 is row 2 of the right column, at x 15 and y 2 * 3.6
  // - 7.7 = -0.5.
  if (index < kRows) return {-15.0f, static_cast<f32>(index) * 3.6f - 7.7f, 18.0f, 4.0f};
  if (index < 2 * kRows) return {15.0f, static_cast<f32>(index - kRows) * 3.6f - 7.7f, 18.0f, 4.0f};
  const f32 x = index == profile_chooser_new ? -20.0f : index == profile_chooser_back ? 0.0f : 20.0f;
  return {x, 17.2f, 18.0f, 4.0f};
}

void setTargets(highlight_frame* f, i32 index) {
  const place p = placeOf(index);
  f->targetX = p.x;
  f->targetY = p.y;
  f->targetWidth = p.width;
  f->targetHeight = p.height;
}

settings* settingsOf(profile_chooser* self) {
  auto* w = static_cast<world*>(self->world);
  return w ? static_cast<settings*>(w->settings) : nullptr;
}

bool profileEmpty(profile_chooser* self, i32 profile) {
  const settings* st = settingsOf(self);
  // Without settings each profile counts as empty, so none can be chosen.
  return st == nullptr || st->pl_name[profile].length == 0;
}

menu_list* pageOf(profile_chooser* self) {
  auto* w = static_cast<world*>(self->world);
  return w ? static_cast<menu_list*>(w->menu) : nullptr;
}

// The page's highlight remembers which profile is marked. With index 2 the line is 5: the first
// confirm sets the highlight to 5, and a later one finds it there and sets the chosen value.
void confirm(profile_chooser* self, menu_list* page) {
  menuClickSound();
  if (self->index < profile_chooser_new) {
    const i32 line = self->index + profile_chooser_firstProfileLine;
    if (profileEmpty(self, self->index)) {
      menu_list_setHighlight(page, line);
      // The frame gets its new target in the next main call, because setTargets has already run in
      // this one.
      self->index = profile_chooser_new;
    } else if (menu_list_getHighlight(page) == line) {
      menu_list_setHighlight(page, line);
      menu_list_setChosen(page, profile_chooser_chosenProfile);
    } else {
      menu_list_setHighlight(page, line);
    }
    return;
  }
  // New, Back and Delete give 0, 1 and 2, which leaves 3 free to mean a chosen profile.
  menu_list_setChosen(page, self->index - profile_chooser_new);
}

void main(profile_chooser* self) {
  auto* f = static_cast<highlight_frame*>(self->frame);
  menu_list* page = pageOf(self);
  if (f == nullptr || page == nullptr) return;
  // At 30 units a second, a row step of 3.6 takes 0.12 seconds and a column change of 30 a full
  // second.
  const f32 step = profile_chooser_speed * ZS_frame_dt;
  const i32 arrivedX = approachValue(&f->position[0], f->targetX, step);
  const i32 arrivedY = approachValue(&f->position[1], f->targetY, step);
  // Both axes have been advanced by now; joining the two calls with && instead would hold y back
  // until x had arrived.
  const bool arrived = arrivedX && arrivedY;
  const i32 before = self->index;
  if (arrived) self->index = profile_chooser_move(self->index, inputAxisX(), inputAxisY());
  setTargets(f, self->index);
  if (self->index != before) menuClickSound();
  // A frame without an accepted confirm puts the chosen value back to -1, so the page's controller
  // must poll a choice before then.
  if (inputFire() > 0.0f && arrived && self->timeInState > profile_chooser_guardSeconds)
    confirm(self, page);
  else
    menu_list_setChosen(page, -1);
}

ZS_object* init(profile_chooser* self, ZS_object* owner, i32 start) {
  ZS_objref_assign(&self->owner, owner);
  // Must come before the page lookup and the profile scan: with no world the page would stay
  // unlocked and each profile would look empty.
  ZS_objref_assign(&self->world, ZXgetWorld());
  highlight_frame* f = highlight_frame_create();
  ZS_objref_assign(&self->frame, f);
  if (menu_list* page = pageOf(self)) menu_list_lock(page);
  if (start != 0) {
    self->index = start;
  } else {
    // The scan stops at New when all twelve profiles are empty.
    self->index = 0;
    while (self->index < profile_chooser_new && profileEmpty(self, self->index)) ++self->index;
  }
  // A start on Back or Delete also ends up on New.
  if (self->index > profile_chooser_new) self->index = profile_chooser_new;
  if (self->index < 0) self->index = 0;
  setTargets(f, self->index);
  // Puts the frame straight on its target, so that it does not glide in when the screen opens.
  f->position[0] = f->targetX;
  f->position[1] = f->targetY;
  f->scale[0] = f->targetWidth;
  f->scale[1] = f->targetHeight;
  return self;
}

void destroy(profile_chooser* self) {
  // Only the frame is owned and deleted; the owner and the world are merely unlinked.
  if (self->frame != nullptr) ZS_obj_delete(self->frame);
  ZS_objref_unlink(&self->frame);
  ZS_objref_unlink(&self->owner);
  ZS_objref_unlink(&self->world);
}

}  // namespace

// y works on the index that x has already changed: from 4, right and down together give 10 and
// then 11. A positive y means up.
i32 profile_chooser_move(i32 index, f32 x, f32 y) {
  if (x > 0) {
    if (index < kRows) index += kRows;
    else if (index == profile_chooser_new || index == profile_chooser_back) ++index;
  } else if (x < 0) {
    if (index == profile_chooser_delete || index == profile_chooser_back) --index;
    else if (index >= kRows) index -= kRows;
  }
  if (y > 0) {
    if ((index >= 1 && index < kRows) || (index >= kRows + 1 && index < 2 * kRows)) --index;
    else if (index == profile_chooser_delete) index = 2 * kRows - 1;
    else if (index == profile_chooser_new || index == profile_chooser_back) index = kRows - 1;
  } else if (y < 0) {
    // The columns end in different cells of the bottom row: 5 leads down to New and 11 to Delete,
    // so Back is reached only sideways.
    if ((index >= 0 && index < kRows - 1) || (index >= kRows && index < 2 * kRows - 1)) ++index;
    else if (index == kRows - 1) index = profile_chooser_new;
    else if (index == 2 * kRows - 1) index = profile_chooser_delete;
  }
  return index;
}

i32 profile_chooser_getIndex(profile_chooser* self) { return self->index; }

profile_chooser* profile_chooser_create(ZS_object* owner, i32 start) {
  ZS_object* c = ZS_obj_create(profile_chooser_class());
  ZS_slotAs<ZS_object*(ZS_object*, ZS_object*, i32)>(c, ZS_slotInit)(c, owner, start);
  return static_cast<profile_chooser*>(c);
}

const ZS_class& profile_chooser_class() {
  static const ZS_class cls("profile_chooser", sizeof(profile_chooser), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {profile_chooser_slotGetIndex, ZS_fn<profile_chooser_getIndex>()},
                            },
                            {ZS_pointerField(&profile_chooser::owner), ZS_pointerField(&profile_chooser::world),
                             ZS_pointerField(&profile_chooser::frame)});
  return cls;
}

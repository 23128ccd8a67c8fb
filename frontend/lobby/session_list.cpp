/*
 * Shows the network layer's sessions as numbered rows and lets the player pick one or go back.
 * Each step first rebuilds the row page through the draw slot, which also refreshes displayNames,
 * then eases the frame, reads the keys and tests the confirm against those names. The highlight
 * and the chosen item live on the owner page, the world's current menu, while the row cursor lives
 * here. A later confirmChoice copies the cursor into sessionChosen.
 */
#include "frontend/lobby/session_list.h"

#include <cstdio>
#include <cstring>

#include "engine/core/text_case.h"
#include "engine/net/net_session.h"
#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "engine/text/translations.h"
#include "frontend/widgets/highlight_frame.h"
#include "frontend/widgets/menu_page.h"
#include "game/world/input_actions.h"
#include "game/world/world.h"

namespace {

constexpr i32 kItemChoose = 0, kItemBack = 1;
constexpr size_t kShownChars = 64;
constexpr f32 kRowStep = 2.7f, kFirstRowY = -10.0f;  // the frame's rows

menu_list* ownerPage(session_list* self) {
  auto* w = static_cast<world*>(self->world);
  return w == nullptr ? nullptr : static_cast<menu_list*>(w->menu);
}

ZS_string* translated(const char* text) { return ZS_translate(ZS_str_temp(text, std::strlen(text))); }

// Marks the line just added by taking the page's last index, so nothing may be added between the
// two calls.
void addMarked(menu_page* page, const ZS_string* text, f32 x, f32 y) {
  menu_page_addTextAt(page, text, x, y);
  menu_page_markLine(page, menu_list_lineCount(page) - 1);
}

void draw(session_list* self) {
  // The page is thrown away and built anew on each draw, so the old one must be deleted before the
  // reference is given the new page.
  if (self->listPage != nullptr) ZS_obj_delete(self->listPage);
  menu_page* page = menu_page_create(menu_page_class());
  page->position[2] = session_list_depth;
  menu_list_lock(page);
  ZS_objref_assign(&self->listPage, page);
  for (i32 k = 0; k < session_list_rows; ++k) {
    // Rows run from -160 to 200 in steps of 40; row 3 lies at -40.
    const f32 y = static_cast<f32>(-160 + 40 * k);
    const char* name = ZXnetSessionName(k);
    ZS_stringOf<kShownChars> shown;
    shown.init();
    if (name != nullptr) {
      ZS_str_set(shown, name, std::strlen(name));
      ZXupperCaseBuffer(shown.text, shown.length);
      ZS_str_assign(self->displayNames[k], shown);
    } else {
      ZS_str_assign(shown, translated("leer"));
      // The row shows the translated "leer", but its stored name is left empty. main relies on
      // that length to refuse a choice on a row without a session.
      self->displayNames[k].length = 0;
    }
    // Room for two digits and the terminator: the rows give "01" to "10".
    char number[4];
    std::snprintf(number, sizeof number, "%02d", k + 1);
    addMarked(page, ZS_str_temp(number, std::strlen(number)), -250, y);
    addMarked(page, shown, -180, y);
  }
  self->refreshTimer += ZS_frame_dt;
  if (self->refreshTimer > session_list_refreshSeconds) {
    // The timer restarts from zero, so the time past the quarter second is dropped.
    self->refreshTimer = 0;
    ZXnetSessionListRefresh();
  }
  menu_page_addTextAt(page, translated("bitte spiel ausw\xe4hlen:"), -500, -210);
}

void main(session_list* self) {
  auto* f = static_cast<highlight_frame*>(self->frame);
  // After session_list_stop the frame is gone, and this return keeps the step from drawing a new
  // page.
  if (f == nullptr) return;
  ZS_slotAs<void(ZS_object*)>(self, session_list_slotDraw)(self);
  menu_list* owner = ownerPage(self);
  const f32 step = session_list_frameSpeed * ZS_frame_dt;
  const i32 arrivedX = approachValue(&f->position[0], f->targetX, step);
  const i32 arrivedY = approachValue(&f->position[1], f->targetY, step);
  const bool arrived = arrivedX && arrivedY;
  const i32 before = self->sessionCursor;
  // Keys count only while the frame stood on its target at the start of the step. A held key
  // therefore moves one row per ride of 2.7 units, about 0.135 s at 20 units a second.
  if (arrived) {
    const f32 x = inputAxisX(), y = inputAxisY();
    if (owner != nullptr && x > 0) menu_list_setHighlight(owner, kItemBack);
    if (owner != nullptr && x < 0) menu_list_setHighlight(owner, kItemChoose);
    if (y > 0 && self->sessionCursor > 0) --self->sessionCursor;
    if (y < 0 && self->sessionCursor < session_list_rows - 1) ++self->sessionCursor;
  }
  if (self->sessionCursor != before) {
    menuClickSound();
    // Row 3 gives 3 * 2.7 - 10 = -1.9.
    f->targetY = static_cast<f32>(self->sessionCursor) * kRowStep + kFirstRowY;
  }
  if (!arrived || owner == nullptr || inputFire() <= 0.0f) return;
  menuClickSound();
  const i32 item = menu_list_getHighlight(owner);
  // Back is accepted on any row, choose only where this step's draw found a session.
  if (item == kItemBack || (item == kItemChoose && self->displayNames[self->sessionCursor].length > 0)) {
    menu_list_setHighlight(owner, item);
    menu_list_setChosen(owner, item);
  }
}

ZS_object* init(session_list* self) {
  // The name strings must be set up before the first draw assigns to them.
  for (auto& name : self->displayNames) name.init();
  ZS_objref_assign(&self->world, ZXgetWorld());
  if (menu_list* owner = ownerPage(self)) menu_list_lock(owner);
  highlight_frame* f = highlight_frame_create();
  f->targetX = -15.5f;
  f->targetY = kFirstRowY;
  // Target and current size are set together, so the frame starts at full size.
  f->targetWidth = f->scale[0] = 4.0f;
  f->targetHeight = f->scale[1] = 3.0f;
  ZS_objref_assign(&self->frame, f);
  return self;
}

void destroy(session_list* self) {
  session_list_stop(self);
  ZS_objref_unlink(&self->world);
}

}  // namespace

// Keeps the row apart from the moving cursor, so the choice can still be read after the page and
// frame are deleted.
void session_list_confirmChoice(session_list* self) { self->sessionChosen = self->sessionCursor; }

i32 session_list_chosenIndex(session_list* self) { return self->sessionChosen; }

// Each object is tested before it is deleted, so destroy can call this again after an earlier
// stop.
void session_list_stop(session_list* self) {
  if (self->listPage != nullptr) ZS_obj_delete(self->listPage);
  if (self->frame != nullptr) ZS_obj_delete(self->frame);
}

session_list* session_list_create() {
  ZS_object* list = ZS_obj_create(session_list_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(list, ZS_slotInit)(list);
  return static_cast<session_list*>(list);
}

const ZS_class& session_list_class() {
  static const ZS_class cls("session_list", sizeof(session_list), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {session_list_slotDraw, ZS_fn<draw>()},
                                {session_list_slotConfirmChoice, ZS_fn<session_list_confirmChoice>()},
                                {session_list_slotChosenIndex, ZS_fn<session_list_chosenIndex>()},
                            },
                            {ZS_pointerField(&session_list::frame), ZS_pointerField(&session_list::listPage),
                             ZS_pointerField(&session_list::world)});
  return cls;
}

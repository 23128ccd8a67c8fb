/*
 * Creates page objects and sends each exported add, get and set call through the slot table of the
 * object passed in, not straight to a body here. The bodies sit in an unnamed namespace and are
 * reached from elsewhere only through the table that menu_page_class builds on its first call.
 * menu_page_create has to come first, because it runs the init that readies lastLine and resets
 * chosen.
 */
#include "frontend/menu_page.h"

#include "engine/script/key_queue.h"
#include "engine/script/shared_ops.h"

namespace {

ZS_object* menu_page_init(menu_page* self) {
  // Starting at -1 leaves 0 free as a real choice.
  self->chosen = -1;
  self->lastLine.init();
  ZXkeyClear();
  return self;
}

void addLine(menu_page* self, ZS_string* text) {
  ++self->lineCount;
  ZS_str_assign(self->lastLine, text);
}

void menu_page_label(menu_page* self, ZS_string* text) { addLine(self, text); }
// An item is a line too: one label and two items give lineCount 3 and itemCount 2.
void menu_page_item(menu_page* self, ZS_string* text) {
  addLine(self, text);
  ++self->itemCount;
}
i32 menu_page_chosen(menu_page* self) { return self->chosen; }
void menu_page_choose(menu_page* self, i32 value) { self->chosen = value; }

}  // namespace

ZS_object* menu_page_create() {
  ZS_object* page = ZS_obj_create(menu_page_class());
  // The caller gets what init returns, which is the page itself for this class.
  return ZS_slotAs<ZS_object*(ZS_object*)>(page, ZS_slotInit)(page);
}

void menu_page_addLabel(ZS_object* page, ZS_string* text) {
  ZS_slotAs<void(ZS_object*, ZS_string*)>(page, menu_page_slotAddLabel)(page, text);
}
void menu_page_addItem(ZS_object* page, ZS_string* text) {
  ZS_slotAs<void(ZS_object*, ZS_string*)>(page, menu_page_slotAddItem)(page, text);
}
i32 menu_page_getChosen(ZS_object* page) {
  return ZS_slotAs<i32(ZS_object*)>(page, menu_page_slotGetChosen)(page);
}
void menu_page_setChosen(ZS_object* page, i32 value) {
  ZS_slotAs<void(ZS_object*, i32)>(page, menu_page_slotSetChosen)(page, value);
}

const ZS_class& menu_page_class() {
  // Slots without a named constant are filled as well, with ZXnop or ZXzero, so a call through
  // them still lands on a function.
  static const ZS_class cls("menu_page", sizeof(menu_page), 8, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<menu_page_init>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {4, ZS_fn<ZXnop>()},
                                {menu_page_slotAddLabel, ZS_fn<menu_page_label>()},
                                {6, ZS_fn<ZXnop>()},
                                {menu_page_slotAddItem, ZS_fn<menu_page_item>()},
                                {8, ZS_fn<ZXnop>()},
                                {9, ZS_fn<ZXnop>()},
                                {10, ZS_fn<ZXzero>()},
                                {menu_page_slotGetChosen, ZS_fn<menu_page_chosen>()},
                                {menu_page_slotSetChosen, ZS_fn<menu_page_choose>()},
                            });
  return cls;
}

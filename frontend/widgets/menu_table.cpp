/*
 * Specialises the positioned page with a block of lit lines and with objects that are deleted
 * together with it. Init starts without a block, and destroy frees the objects before it hands
 * over to the list's destroy.
 */
#include "frontend/widgets/menu_table.h"

namespace {

ZS_object* init(menu_table* self) {
  menu_page_init(self);
  self->markedRowStart = -1;
  return self;
}

void destroy(menu_table* self) {
  for (ZS_objref& row : self->rowObjects) {
    if (row != nullptr) ZS_obj_delete(row);
    // The reference is unlinked after the delete, and for empty entries as well.
    ZS_objref_unlink(&row);
  }
  menu_list_destroy(self);
}

bool litRow(menu_page* page, i32 index, i32 rank, const menu_line& line) {
  const menu_table* self = static_cast<const menu_table*>(page);
  if (self->markedRowStart != -1 && index >= self->markedRowStart && index <= self->markedRowStart + 2) return true;
  return line.selectable && rank == self->highlight;
}

void drawPositioned(menu_table* self) { menu_page_drawLines(self, litRow); }

i32 lookupState(u32 stateId) { return menu_page_lookupState(stateId); }

}  // namespace

const ZS_class& menu_table_class() {
  static const ZS_class cls("menu_table", sizeof(menu_table), 8, &menu_page_class(),
                            {
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<lookupState>()},
                                {menu_page_slotDrawPositioned, ZS_fn<drawPositioned>()},
                            },
                            {ZS_pointerField(&menu_table::rowObjects)});
  return cls;
}

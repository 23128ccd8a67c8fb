// "menu_page": the page that every menu screen creates. Besides the list's
// lines it takes lines at given positions (the first one switches the page
// from the centred list drawing to the positioned drawing for good), line
// marks (left-aligned lines) and a navigation over all eight players'
// controls.
#pragma once

#include "frontend/widgets/menu_list.h"

struct menu_page : menu_list {
  i32 autoLayout;  // 1 until the first positioned line: the centred list drawing runs
};

constexpr int menu_page_slotAddTextAt = 20;      // void (page, const ZS_string* text, f32 x, f32 y)
constexpr int menu_page_slotAddItemAt = 21;      // void (page, const ZS_string* text, f32 x, f32 y)
constexpr int menu_page_slotMarkLine = 22;       // void (page, i32 index)
constexpr int menu_page_slotNavigateAll = 23;    // void (page)
constexpr int menu_page_slotDrawPositioned = 24; // void (page)
constexpr int menu_page_slotCount = 25;

ZS_object* menu_page_init(menu_page* self);
void menu_page_addTextAt(menu_page* self, const ZS_string* text, f32 x, f32 y);
void menu_page_addItemAt(menu_page* self, const ZS_string* text, f32 x, f32 y);
void menu_page_markLine(menu_page* self, i32 index);
void menu_page_navigateAll(menu_page* self);
// The positioned drawing; lit(index, rank) tells whether a drawn line takes
// the highlight font (rank: among the drawn items).
void menu_page_drawLines(menu_page* self, bool (*lit)(menu_page* self, i32 index, i32 rank, const menu_line& line));
i32 menu_page_lookupState(u32 stateId);

// Creates a page of the class (menu_page or one derived from it) and runs its init.
menu_page* menu_page_create(const ZS_class& cls);

const ZS_class& menu_page_class();

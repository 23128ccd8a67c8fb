// menu_page: the screen overlay that holds a screen's lines. This is a
// stand-in until the menu widgets are built: it counts its lines, keeps the
// text of the last one and the chosen value, and draws nothing.
#pragma once

#include "engine/script/objects.h"
#include "engine/script/strings.h"

struct menu_page : ZS_object {
  i32 chosen;            // -1: nothing chosen
  i32 lineCount;
  i32 itemCount;
  ZS_stringOf<64> lastLine;
};

constexpr int menu_page_slotAddLabel = 5;   // void (object, ZS_string* text)
constexpr int menu_page_slotAddItem = 7;    // void (object, ZS_string* text)
constexpr int menu_page_slotGetChosen = 11; // i32 (object)
constexpr int menu_page_slotSetChosen = 12; // void (object, i32)

// Creates a page and runs its init.
ZS_object* menu_page_create();
void menu_page_addLabel(ZS_object* page, ZS_string* text);
void menu_page_addItem(ZS_object* page, ZS_string* text);
i32 menu_page_getChosen(ZS_object* page);
void menu_page_setChosen(ZS_object* page, i32 value);

const ZS_class& menu_page_class();

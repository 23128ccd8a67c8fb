// "menu_table": the page of a score table. It owns up to ten objects that
// its screen hangs on it (deleted with the table) and draws a block of three
// marked rows in the highlight font.
#pragma once

#include "engine/script/objrefs.h"
#include "frontend/widgets/menu_page.h"

constexpr int menu_table_rowObjectCount = 10;

struct menu_table : menu_page {
  ZS_objref rowObjects[menu_table_rowObjectCount];
  i32 markedRowStart;  // first of three lines drawn highlighted; -1 = none
};

const ZS_class& menu_table_class();

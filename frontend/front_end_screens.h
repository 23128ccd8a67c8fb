// What the screens of the front end share: the screen pattern's steps, the
// language rule, the calls into the world, and the built slots of each
// screen file, which front_end.cpp puts into the class's table.
#pragma once

#include <span>

#include "frontend/front_end.h"
#include "frontend/menu_page.h"

// A line of a screen's table: an item (chosen by its rank) or a label; a
// line of a positioned page has its place (x and y not both 0) and may be
// marked (left-aligned).
struct front_end_line {
  bool item;
  const char* english;
  const char* german;
  f32 x = 0;
  f32 y = 0;
  bool marked = false;
};

struct settings;

// The world's settings object.
settings* front_end_settings(front_end* self);
// 0 German, 1 English, any other value: screens add no language lines.
i32 front_end_language(front_end* self);
// A translated temporary of the text (valid within the statement).
ZS_string* front_end_text(const char* text);
// Build step 1: the backdrop, a new page (also in the world's menu field).
menu_page* front_end_newPage(front_end* self, const ZS_class& cls);
// Adds the lines in the current language (none for a language other than 0 or 1).
void front_end_addLines(front_end* self, menu_page* page, std::span<const front_end_line> lines);
// Build's last step: the menu camera, the wait state; leaves the state function.
[[noreturn]] void front_end_enterWait(front_end* self, int slot, u32 stateId);
// The page's chosen value, -1 without a page.
i32 front_end_chosen(front_end* self);
// Deletes the page (and with deleteBackdrop the backdrop) and returns to the main state.
void front_end_closeScreen(front_end* self, bool deleteBackdrop);
// The world's state by id through the world's own lookup.
void front_end_setWorldState(front_end* self, u32 stateId);
// Calls a method of the front end through its slot (what later issues replace).
void front_end_call(front_end* self, int slot);

// The slots each screen file builds.
std::span<const ZS_slotDef> front_end_mainMenuSlots();
std::span<const ZS_slotDef> front_end_multiplayerSlots();
std::span<const ZS_slotDef> front_end_optionsSlots();
std::span<const ZS_slotDef> front_end_controlsSlots();
std::span<const ZS_slotDef> front_end_profileSlots();
std::span<const ZS_slotDef> front_end_levelEndSlots();
std::span<const ZS_slotDef> front_end_gameOverSlots();

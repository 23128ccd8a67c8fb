// The local game's Name/Team screen: eight player lines with their team
// markers, the game-mode line and the two buttons, driven by a
// local_setup_grid; and the methods the world reads the local players with.
#include <array>

#include "engine/script/utility.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/widgets/local_setup_grid.h"
#include "frontend/widgets/menu_list.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

constexpr f32 kSettleSeconds = 0.5f;  // the page takes no choice this long
constexpr i32 kNameChars = 8;
// Items are numbered in the order they are added, not by their place on the screen. The mode line
// stands above the buttons but is added after them, which makes it item 2.
constexpr i32 kItemContinue = 0, kItemCancel = 1, kItemMode = 2;

constexpr std::array<front_end_line, 3> headLines = {{
    {false, "Multiplayer", "Mehrere Spieler", -500, -210},
    {false, "Name", "Name", -160, -160, true},
    {false, "Team", "Team", 5, -160, true},
}};
constexpr std::array<front_end_line, 2> buttonLines = {{
    {true, "continue", "Weiter", -400, 170},
    {true, "exit", "Abbruch", -600, 170},
}};

settings* st(front_end* self) { return front_end_settings(self); }
menu_list* page(front_end* self) { return static_cast<menu_list*>(self->menu); }
// Slot numbers come in from callers, so the methods below check them here before indexing the
// settings arrays.
bool validSlot(i32 i) { return i >= 0 && i < settings_slotCount8; }

// The count is taken from the names alone; there is no separate number of players to keep in step.
i32 countPlayers(front_end* self) { return settings_namedCount(st(self)->mpl_name); }

void getMpPlayerName(front_end* self, i32 i, ZS_string* out) {
  // With an invalid slot the output string keeps whatever the caller had in it.
  if (validSlot(i)) ZS_str_assign(out, st(self)->mpl_name[i]);
}
void setMpPlayerName(front_end* self, i32 i, const ZS_string* text) {
  if (validSlot(i)) ZS_str_assign(st(self)->mpl_name[i], text);
}
void getNameBuffer(front_end* self, ZS_string* out) { ZS_str_assign(out, self->textBuffer); }
void setNameBuffer(front_end* self, const ZS_string* text) { ZS_str_assign(self->textBuffer, text); }
void toggleTeam(front_end* self, i32 i) {
  if (!validSlot(i)) return;
  i32& team = st(self)->mpl_team[i];
  // There are two teams, so 0 becomes 1 and 1 goes back to 0.
  if (++team > 1) team = 0;
}
i32 getSetupValue(front_end* self) { return st(self)->mlMode; }

void getActivePlayer(front_end* self, i32 n, ZS_string* name, i32* figure, i32* team) {
  const settings* s = st(self);
  const i32 i = settings_namedSlot(s->mpl_name, n);
  // A negative slot means there is no such player. Name, figure and team are then left untouched,
  // so the caller must not count on them being set.
  if (i < 0) return;
  ZS_str_assign(name, s->mpl_name[i]);
  *figure = s->mplControl[i];
  *team = s->mpl_team[i];
}

void fillPlayerSlots(front_end* self) {
  const settings* s = st(self);
  auto* grid = static_cast<setup_grid*>(self->setupGrid);
  for (i32 i = 0; i < settings_slotCount8; ++i) {
    // Page and grid are checked separately, as either may be absent. The line count is tested too,
    // because a page in a language other than 0 or 1 has no name lines.
    if (page(self) != nullptr && self->firstNameLine + i < menu_list_lineCount(page(self))) {
      // An unused slot shows "frei" or "empty" on the page only. The stored name stays empty, so
      // the slot is not counted as a player.
      const ZS_string* text = s->mpl_name[i].length > 0
                                  ? s->mpl_name[i].str()
                                  : front_end_text(front_end_language(self) == 0 ? "frei" : "empty");
      menu_list_setLine(page(self), text, self->firstNameLine + i);
    }
    if (grid != nullptr) setup_grid_setTeamImage(grid, i, s->mpl_team[i]);
  }
}

void showMpPlayerSetup(front_end* self) {
  settings* s = st(self);
  front_end_setupMode(self);
  // The edit buffer starts with the first slot's name because mpPlayerSetup copies the buffer into
  // the selected slot on every run. A leftover text would otherwise end up as that player's name.
  ZS_str_assign(self->textBuffer, s->mpl_name[0]);
  menu_page* p = front_end_newPage(self, menu_page_class());
  // With names already entered the selection starts on "continue"; with none it starts on the
  // first name, ready for typing.
  const i32 first = countPlayers(self) > 0 ? setup_grid_continue : 0;
  ZS_objref_assign(&self->setupGrid, setup_grid_create(local_setup_grid_class(), first));
  const i32 language = front_end_language(self);
  if (language == 0 || language == 1) {
    front_end_addLines(self, p, headLines);
    // Player line i at y = i * 35 - 120, beside its figure icon and team marker.
    for (i32 i = 0; i < settings_slotCount8; ++i) {
      // The eight lines run from y = -120 for i = 0 to y = 125 for i = 7. The name lines below use
      // the same formula to stay level with their numbers.
      menu_page_addTextAt(p, ZS_str_from_int(i + 1), -280, static_cast<f32>(i * 35 - 120));
      menu_page_markLine(p, menu_list_lineCount(p) - 1);
    }
    // The index is noted before the name lines are added, so slot i is on line firstNameLine + i.
    // Nothing may be added between them, or names would land on the wrong lines.
    self->firstNameLine = menu_list_lineCount(p);
    for (i32 i = 0; i < settings_slotCount8; ++i) {
      menu_page_addTextAt(p, front_end_text(""), -180, static_cast<f32>(i * 35 - 120));
      menu_page_markLine(p, menu_list_lineCount(p) - 1);
    }
    // The buttons have to come before the mode line so that they get item numbers 0 and 1.
    front_end_addLines(self, p, buttonLines);
    ZS_stringOf<254> mode[3];
    for (auto& m : mode) m.init();
    front_end_showModeLine(self, mode[0], mode[1], mode[2], s->mlMode);
    // This is the line of the mode item about to be added; its two further text lines follow at
    // modeLine + 1 and + 2.
    self->modeLine = menu_list_lineCount(p);
    menu_page_addItemAt(p, mode[0], 140, 30);
    menu_page_markLine(p, self->modeLine);
    menu_page_addTextAt(p, mode[1], 100, 70);
    menu_page_markLine(p, self->modeLine + 1);
    menu_page_addTextAt(p, mode[2], 100, 100);
    menu_page_markLine(p, self->modeLine + 2);
    fillPlayerSlots(self);
  }
  front_end_enterWait(self, front_end_slotMpPlayerSetup, front_end_stateMpPlayerSetup);
}

void mpPlayerSetup(front_end* self) {
  if (self->menu == nullptr) return;
  // During the first half second any choice is thrown away and no typing is taken.
  if (self->timeInState < kSettleSeconds) {
    menu_list_setChosen(page(self), -1);
    return;
  }
  front_end_blinkCursor(self);
  // All name lines are rewritten first, then the selected one gets its cursor below. The other way
  // round, the cursor would be overwritten.
  fillPlayerSlots(self);
  settings* s = st(self);
  auto* grid = static_cast<setup_grid*>(self->setupGrid);
  // Without a grid the first slot is edited. Selections outside the name lines, such as
  // "continue", skip the editing.
  const i32 cell = grid == nullptr ? 0 : setup_grid_getSelection(grid);
  if (cell >= 0 && cell < setup_grid_lines) {
    i32 result = 0;
    // The buffer, not the stored name, is what gets edited, and it is copied to the slot even
    // without a key press. Whoever moves the selection must load the buffer with the new slot's
    // name first, or the previous name is copied over it.
    lineEdit(self->textBuffer, &result, kNameChars, filterNameChar_name);
    ZS_str_assign(s->mpl_name[cell], self->textBuffer);
    // The cursor is added only to the displayed text, so it never gets into the stored name.
    if (self->firstNameLine + cell < menu_list_lineCount(page(self)))
      menu_list_setLine(page(self), ZS_str_concat(s->mpl_name[cell], self->cursorText), self->firstNameLine + cell);
  }
  const i32 c = front_end_backPressed(self) ? kItemCancel : front_end_chosen(self);
  switch (c) {
    case kItemContinue: {
      // The rules check is given the names and teams before the players are counted for the world,
      // and the game starts only after page and grid are deleted.
      front_end_checkRules(self, front_end_setupMode(self), s->mpl_name, s->mpl_team, front_end_originLocal);
      world* w = static_cast<world*>(self->world);
      ZS_slotAs<void(ZS_object*, i32)>(w, world_slotSetPlayerCount)(w, countPlayers(self));
      front_end_deleteMenu(self);
      front_end_deleteSetupGrid(self);
      front_end_startMpGame(self, front_end_originLocal);
      return;
    }
    case kItemCancel:
      // Cancelling does not undo the names, since typing writes them straight into the settings.
      front_end_closeScreen(self, true);
      front_end_deleteSetupGrid(self);
      front_end_setWorldState(self, world_stateMainMenu);
      return;
    case kItemMode:
      // The screen stays open after a mode change, so the choice is cleared to keep the next run
      // from switching again.
      menu_list_setChosen(page(self), -1);
      front_end_call(self, front_end_slotNextMode);
      return;
    default: return;
  }
}

}  // namespace

std::span<const ZS_slotDef> front_end_playerSetupSlots() {
  // Several slot numbers may lead to the same function, as with the buffer methods, so a change to
  // one of these functions affects each of its slots.
  static const ZS_slotDef slots[] = {
      {front_end_slotFillPlayerSlots, ZS_fn<fillPlayerSlots>()},
      {front_end_slotShowMpPlayerSetup, ZS_fn<showMpPlayerSetup>()},
      {front_end_slotGetMpPlayerName, ZS_fn<getMpPlayerName>()},
      {front_end_slotSetMpPlayerName, ZS_fn<setMpPlayerName>()},
      {front_end_slotGetNameBuffer, ZS_fn<getNameBuffer>()},
      {front_end_slotSetNameBuffer, ZS_fn<setNameBuffer>()},
      {front_end_slotToggleTeam, ZS_fn<toggleTeam>()},
      {front_end_slotGetSetupValue, ZS_fn<getSetupValue>()},
      // The internet and LAN screens share these three.
      {front_end_slotGetNameBuffer94, ZS_fn<getNameBuffer>()},
      {front_end_slotSetNameBuffer95, ZS_fn<setNameBuffer>()},
      {front_end_slotGetSetupValue98, ZS_fn<getSetupValue>()},
      {front_end_slotGetNameBuffer121, ZS_fn<getNameBuffer>()},
      {front_end_slotSetNameBuffer122, ZS_fn<setNameBuffer>()},
      {front_end_slotGetSetupValue125, ZS_fn<getSetupValue>()},
      {front_end_slotCountPlayers, ZS_fn<countPlayers>()},
      {front_end_slotGetActivePlayer, ZS_fn<getActivePlayer>()},
      {front_end_slotMpPlayerSetup, ZS_fn<mpPlayerSetup>()},
  };
  return slots;
}

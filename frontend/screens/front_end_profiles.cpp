// The single-player profile screens: the twelve profiles with New, Back and
// Delete (driven by the profile chooser), the new-player screen (a name of
// at most 8 characters and a figure from the figure picker), and the start
// of a new or a saved game of the chosen profile.
#include <array>

#include "engine/debug/hooks.h"
#include "engine/script/utility.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/widgets/figure_picker.h"
#include "frontend/widgets/profile_chooser.h"
#include "game/world/profile_record.h"
#include "game/world/settings.h"
#include "game/world/world.h"
#include "game/world/world_intro.h"

namespace {

constexpr i32 kNameLength = 8;
// Zero-based index of the "###" label in newPlayerLines, with labels counted. newPlayer writes the
// typed text over that line, so the table and this number must change together.
constexpr i32 kNameLine = 2;  // the typed name on the new-player page
constexpr i32 kFirstProfileLine = profile_chooser_firstProfileLine;

// The first three values are the ranks of New, Back and Delete among the items of profileLines,
// labels not counted. Reordering those items without these values would run the wrong case in
// profileChoice.
enum ProfileChoice : i32 { choiceNew, choiceBack, choiceDelete, choiceProfile };
enum NewPlayerChoice : i32 { choiceOk, choiceNewPlayerBack };

// The German Back label is split into two literals because a hex escape takes in all hex digits
// that follow it: the "c" after \xfc would become part of the character code.
constexpr std::array<front_end_line, 6> profileLines = {{
    {false, "Single Player", "Ein Spieler", -500, -210},
    {false, "Please choose player", "Bitte Spieler w\xe4hlen", -500, -165},
    {false, "or create a new:", "oder neuen erstellen:", -500, -135},
    {true, "New", "Neu", -700, 160},
    {true, "Back", "Zur\xfc" "ck", -500, 160},
    {true, "Delete", "L\xf6schen", -300, 160},
}};

constexpr std::array<front_end_line, 5> newPlayerLines = {{
    {false, "New Player", "Neuer Spieler", -500, -180},
    {false, "Name:", "Name:", -600, 110},
    {false, "###", "###", -30, 110, true},
    {true, "Ok", "Ok", -700, 170},
    {true, "Back", "Zur\xfc" "ck", -500, 170},
}};

world* worldOf(front_end* self) { return static_cast<world*>(self->world); }

void worldCall(front_end* self, int slot) {
  world* w = worldOf(self);
  ZS_slotAs<void(ZS_object*)>(w, slot)(w);
}

// The page's line count before the profile items: 6 with the language
// lines, 0 without them.
i32 profileLineBase(front_end* self) {
  const i32 language = front_end_language(self);
  return language == 0 || language == 1 ? kFirstProfileLine + 3 : 0;
}

// Rewrites lines that already exist, so the page must have its profile items before the call. It
// serves the first build of the page and the refresh after a delete.
void fillProfileList(front_end* self) {
  settings* st = front_end_settings(self);
  auto* page = static_cast<menu_list*>(self->menu);
  if (st == nullptr || page == nullptr) return;
  const i32 base = profileLineBase(self);
  for (i32 i = 0; i < settings_profileCount; ++i) {
    const ZS_string* name = st->pl_name[i];
    menu_list_setLine(page, name->length ? name : front_end_text("leer"), base + i);
  }
}

void deleteChooserAndPage(front_end* self) {
  if (self->profileChooser) ZS_obj_delete(self->profileChooser);
  front_end_deleteMenu(self);
}

void showProfileChoice(front_end* self) {
  menu_page* page = front_end_newPage(self, menu_page_class());
  worldCall(self, world_slotEnsureCamera2d);
  front_end_addLines(self, page, profileLines);
  // The items run down the left column first: profiles 0 to 5 at x -650, then 6 to 11 at x -350.
  // Profile 7 is column 1, row 1, at y -90 + 36 = -54. The texts start empty and fillProfileList
  // fills them by index, relying on this order.
  for (i32 column = 0; column < 2; ++column)
    for (i32 row = 0; row < 6; ++row)
      menu_page_addItemAt(page, front_end_text(""), column == 0 ? -650.0f : -350.0f, -90.0f + 36.0f * row);
  fillProfileList(self);
  // No profile is marked yet: the page shows no highlight of its own until
  // the first confirm marks one, so the chooser's frame is the only mark.
  menu_list_setHighlight(page, -1);
  // The chooser starts at profileIndex, so after the new-player page it opens on the profile that
  // page was showing.
  ZS_objref_assign(&self->profileChooser, profile_chooser_create(self, self->profileIndex));
  front_end_enterWait(self, front_end_slotProfileChoice, front_end_stateProfileChoice);
}

// Missing settings or an index outside the profiles give an empty name and figure 0, so both
// outputs are set on either path.
void getProfile(front_end* self, ZS_string* name, i32* figure) {
  settings* st = front_end_settings(self);
  if (st == nullptr || self->profileIndex < 0 || self->profileIndex >= settings_profileCount) {
    ZS_str_set(name, "");
    *figure = 0;
    return;
  }
  ZS_str_assign(name, st->pl_name[self->profileIndex]);
  *figure = st->pl_bit[self->profileIndex];
}

[[noreturn]] void showNewPlayer(front_end* self, i32 profile) {
  self->profileIndex = profile;
  settings* st = front_end_settings(self);
  // The page edits a copy of the name, so leaving it with Back keeps the stored one.
  ZS_str_assign(self->textBuffer, st->pl_name[profile]);
  menu_page* page = front_end_newPage(self, menu_page_class());
  front_end_addLines(self, page, newPlayerLines);
  ZS_objref_assign(&self->figurePicker, figure_picker_create(self));
  front_end_enterWait(self, front_end_slotNewPlayer, front_end_stateNewPlayer);
}

// New: the marked profile, or (with none marked) the first one without a
// name; with all twelve named and none marked nothing happens, so that no
// saved game is replaced by accident.
i32 profileForNew(front_end* self) {
  // The highlight counts items, and New, Back and Delete come before the profiles: highlight 5 is
  // profile 2. With nothing marked, -1 becomes -4, fails the range test and leads to the search
  // for a free profile.
  const i32 marked = menu_list_getHighlight(static_cast<menu_list*>(self->menu)) - kFirstProfileLine;
  if (marked >= 0 && marked < settings_profileCount) return marked;
  const settings* st = front_end_settings(self);
  for (i32 i = 0; i < settings_profileCount; ++i)
    if (st->pl_name[i].length == 0) return i;
  return -1;
}

void profileChoice(front_end* self) {
  // The back key wins over an item chosen in the same pass; a negative value means that nothing
  // was chosen yet.
  const i32 c = front_end_backPressed(self) ? choiceBack : front_end_chosen(self);
  if (c < 0) return;
  settings* st = front_end_settings(self);
  switch (c) {
    case choiceNew: {
      const i32 profile = profileForNew(self);
      if (profile < 0) {
        // Clears the choice, since the next pass would otherwise take New again.
        menu_list_setChosen(static_cast<menu_list*>(self->menu), -1);
        return;
      }
      deleteChooserAndPage(self);
      // Does not return, so this case needs no break.
      showNewPlayer(self, profile);
    }
    case choiceBack:
      deleteChooserAndPage(self);
      front_end_closeScreen(self, true);
      front_end_setWorldState(self, world_stateMainMenu);
      return;
    case choiceDelete: {
      if (self->profileChooser == nullptr) return;
      const i32 profile = menu_list_getHighlight(static_cast<menu_list*>(self->menu)) - kFirstProfileLine;
      if (profile < 0 || profile >= settings_profileCount) return;
      profileRecordDelete(profile);
      if (st->pl_name[profile].length == 0) return;
      // Name, figure and saved mark are cleared together. The empty name is what makes the profile
      // free for fillProfileList and profileForNew.
      ZS_str_set(st->pl_name[profile], "");
      st->pl_bit[profile] = 0;
      st->pl_saved[profile] = 0;
      menu_list_setChosen(static_cast<menu_list*>(self->menu), -1);
      fillProfileList(self);
      return;
    }
    case choiceProfile: {
      // The index has to be read before the next step deletes the chooser.
      self->profileIndex = profile_chooser_getIndex(static_cast<profile_chooser*>(self->profileChooser));
      deleteChooserAndPage(self);
      worldCall(self, world_slotDeleteMenuBackdrop);
      // Continuing needs both the saved mark and a record that loads. If either is missing,
      // control passes on to the new game at world 0, level 0.
      if (st->pl_saved[self->profileIndex] && profileRecordLoad(self->profileIndex)) {
        ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId);
        front_end_setWorldState(self, world_stateContinueSingle);
        ZS_state_leave();
      }
      if (!st->pl_saved[self->profileIndex] && profileRecordExists(self->profileIndex))
        ZXtrace("$$$ profile %d: a saved game that options.txt does not mark; a new game starts over it\n",
                self->profileIndex);
      ZS_slotAs<void(ZS_object*, i32, i32)>(worldOf(self), world_slotSetWorldAndLevel)(worldOf(self), 0, 0);
      startWorldIntro(self, world_intro_returnToProfile);
    }
    default: return;
  }
}

// The counterpart of continuing a saved game in profileChoice: the front end goes back to its main
// state and the world starts a fresh single-player game.
void startProfile(front_end* self) {
  ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId);
  front_end_setWorldState(self, world_stateStartSingle);
}

void deletePickerAndPage(front_end* self) {
  front_end_deleteMenu(self);
  if (self->figurePicker) ZS_obj_delete(self->figurePicker);
}

void newPlayer(front_end* self) {
  front_end_blinkCursor(self);
  i32 result = 0;
  // The result is not read: the page is confirmed through its Ok item, not through the line
  // editor.
  lineEdit(self->textBuffer, &result, kNameLength, 0);
  auto* page = static_cast<menu_list*>(self->menu);
  // The cursor is joined on for display only; the name stored on Ok comes from textBuffer.
  if (page) menu_list_setLine(page, ZS_str_concat(self->textBuffer, self->cursorText), kNameLine);
  const i32 c = front_end_backPressed(self) ? choiceNewPlayerBack : front_end_chosen(self);
  if (c < 0) return;
  if (c == choiceOk) {
    settings* st = front_end_settings(self);
    // The old saved game goes before the profile gets its new name and figure, and the saved mark
    // is reset below, so choosing this profile starts a new game. The figure must be read while
    // the picker still exists.
    profileRecordDelete(self->profileIndex);
    ZS_str_assign(st->pl_name[self->profileIndex], self->textBuffer);
    st->pl_bit[self->profileIndex] = figure_picker_getFigure(static_cast<figure_picker*>(self->figurePicker));
    st->pl_saved[self->profileIndex] = 0;
  }
  if (c == choiceOk || c == choiceNewPlayerBack) {
    deletePickerAndPage(self);
    showProfileChoice(self);
  }
}

}  // namespace

std::span<const ZS_slotDef> front_end_profileSlots() {
  static const ZS_slotDef slots[] = {
      {front_end_slotFillProfileList, ZS_fn<fillProfileList>()},
      {front_end_slotShowProfileChoice, ZS_fn<showProfileChoice>()},
      {front_end_slotGetProfile, ZS_fn<getProfile>()},
      {front_end_slotShowNewPlayer, ZS_fn<showNewPlayer>()},
      {front_end_slotProfileChoice, ZS_fn<profileChoice>()},
      {front_end_slotStartProfile, ZS_fn<startProfile>()},
      {front_end_slotNewPlayer, ZS_fn<newPlayer>()},
  };
  return slots;
}

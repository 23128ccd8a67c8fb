// The controls screen: the eight players' control sets, each opening the
// key-binding editor, and the switch that forbids diagonal moves.
#include <array>

#include "frontend/screens/front_end_screens.h"
#include "frontend/widgets/key_binding_editor.h"
#include "game/world/settings.h"

namespace {

constexpr i32 players = 8;
// Choices count only the selectable lines, from zero: players 1 to 8 are 0 to 7, so the diagonal
// switch is 8 and Back is 9.
constexpr i32 choiceDiagonal = 8, choiceBack = 9;
constexpr i32 diagonalLine = 11;

constexpr std::array<front_end_line, 3> headLines = {{
    {false, "Config-", "Steuerungs-"},
    {false, "configuration", "Konfiguration"},
    {false, "", ""},
}};

void fillRunDiagonallyItem(front_end* self) {
  if (self->menu == nullptr) return;
  // The setting stores a prohibition, so a nonzero value is shown as off.
  const bool forbidden = front_end_settings(self)->schraeg_verboten != 0;
  const char* english = forbidden ? "run diagonally  off" : "run Diagonally  oN";
  const char* german = forbidden ? "Schr\xe4glaufen   AUS" : "Schr\xe4glaufen   AN";
  menu_list_setLine(static_cast<menu_list*>(self->menu), front_end_text(front_end_language(self) == 0 ? german : english),
                    diagonalLine);
}

void showControlConfig(front_end* self) {
  menu_page* page = front_end_newPage(self, menu_page_class());
  const i32 language = front_end_language(self);
  if (language == 0 || language == 1) {
    front_end_addLines(self, page, headLines);
    for (i32 n = 1; n <= players; ++n) {
      ZS_stringOf<254> item;
      item.init();
      ZS_str_assign(item, front_end_text(language == 0 ? "Spieler " : "Player "));
      ZS_str_append(item, ZS_str_from_int(n));
      menu_list_addItem(page, item);
    }
    menu_list_addItem(page, front_end_text("Schr\xe4glaufen AN"));
    menu_list_addItem(page, front_end_text(language == 0 ? "Zur\xfc" "ck" : "back"));
  }
  for (int i = 0; i < 3; ++i) menu_list_addLabel(page, front_end_text(""));
  // The switch was added above with a fixed German text. This call replaces it with the current
  // setting in the current language, so it has to come after the items.
  front_end_call(self, front_end_slotFillRunDiagonallyItem);
  front_end_enterWait(self, front_end_slotControlConfig, front_end_stateControlConfig);
}

void editPlayerKeys(front_end* self, i32 player) {
  // An editor that already exists is kept, so the player index matters only while keyEditor is
  // empty.
  if (self->keyEditor == nullptr) ZS_objref_assign(&self->keyEditor, key_binding_editor_create(player));
  ZS_state_set(self, front_end_slotEditKeys, front_end_stateEditKeys);
  ZS_state_leave();
}

void controlConfig(front_end* self) {
  const i32 c = front_end_backPressed(self) ? choiceBack : front_end_chosen(self);
  if (c < 0) return;
  if (c == choiceDiagonal) {
    settings* st = front_end_settings(self);
    st->schraeg_verboten = st->schraeg_verboten == 0;
    front_end_call(self, front_end_slotFillRunDiagonallyItem);
    // The page stays open here, so the choice is cleared; otherwise the next pass would find 8
    // again and flip the setting back.
    menu_list_setChosen(static_cast<menu_list*>(self->menu), -1);
    return;
  }
  front_end_closeScreen(self, true);
  if (c == choiceBack) {
    front_end_call(self, front_end_slotShowOptions);
    return;
  }
  // Items 0 to 7 are passed on as the player index; a number outside that range falls back to
  // player 0.
  ZS_slotAs<void(ZS_object*, i32)>(self, front_end_slotEditPlayerKeys)(self, c >= 0 && c < players ? c : 0);
}

// Waits for the editor to go: once keyEditor is null, the controls screen is built anew.
void editKeys(front_end* self) {
  if (self->keyEditor == nullptr) front_end_call(self, front_end_slotShowControlConfig);
}

}  // namespace

std::span<const ZS_slotDef> front_end_controlsSlots() {
  static const ZS_slotDef slots[] = {
      {front_end_slotShowControlConfig, ZS_fn<showControlConfig>()},
      {front_end_slotFillRunDiagonallyItem, ZS_fn<fillRunDiagonallyItem>()},
      {front_end_slotEditPlayerKeys, ZS_fn<editPlayerKeys>()},
      {front_end_slotControlConfig, ZS_fn<controlConfig>()},
      {front_end_slotEditKeys, ZS_fn<editKeys>()},
  };
  return slots;
}

// The multiplayer choice and the connecting screen of the internet lobby.
#include <array>

#include "frontend/screens/front_end_screens.h"
#include "game/world/world.h"

namespace {

// The umlaut's string literal is split before "ck" because a hex escape takes every hex digit that
// follows it, so the "c" would otherwise become part of the character code.
constexpr std::array<front_end_line, 5> choiceLines = {{
    {false, "Multiplayer", "Mehrere Spieler"},
    {false, "", ""},
    {true, "Without Network", "Ohne Netzwerk"},
    {true, "Local Network", "Lokales Netzwerk"},
    {true, "Back", "Zur\xfc" "ck"},
}};
// Choices count only the lines marked true, so "Without Network" is 0 although it is the third
// entry of the table. Reordering the items means changing these values too.
constexpr i32 choiceLocal = 0, choiceLan = 1, choiceBack = 2;

constexpr std::array<front_end_line, 6> connectingLines = {{
    {false, "Connecting", "Verbindungsaufbau"},
    {false, "", ""},
    {false, "", ""},
    {false, "Please wait...", "Bitte warten..."},
    {false, "", ""},
    {true, "Cancel", "Abbruch"},
}};

void showMultiplayerChoice(front_end* self) {
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), choiceLines);
  front_end_enterWait(self, front_end_slotMultiplayerChoice, front_end_stateMultiplayerChoice);
}

void multiplayerChoice(front_end* self) {
  // The back key is treated like the Back item. A negative value means that nothing has been
  // chosen yet, and the page stays open.
  const i32 c = front_end_backPressed(self) ? choiceBack : front_end_chosen(self);
  if (c < 0) return;
  front_end_closeScreen(self, true);
  switch (c) {
    case choiceLocal: front_end_call(self, front_end_slotShowMatchOptionsLocal); break;
    case choiceLan: front_end_call(self, front_end_slotShowLanMenu); break;
    case choiceBack: front_end_call(self, front_end_slotShowMainMenu); break;
    default: break;
  }
}

void showConnecting(front_end* self) {
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), connectingLines);
  world* w = static_cast<world*>(self->world);
  ZS_slotAs<void(ZS_object*)>(w, world_slotEnsureCamera2d)(w);
  front_end_setWorldState(self, world_stateLobby);
  ZS_state_set(self, front_end_slotConnecting, front_end_stateConnecting);
  ZS_state_leave();
}

void connecting(front_end* self) {
  // Cancel is the only item, so any choice from 0 up means cancel. A connection that succeeds is
  // not tested for here.
  if (front_end_backPressed(self) == 0 && front_end_chosen(self) < 0) return;
  front_end_closeScreen(self, true);
  world* w = static_cast<world*>(self->world);
  // The world is told to cancel before it gets the main menu state.
  ZS_slotAs<void(ZS_object*)>(w, world_slotCancelToIdle)(w);
  front_end_setWorldState(self, world_stateMainMenu);
  ZS_state_leave();
}

}  // namespace

std::span<const ZS_slotDef> front_end_multiplayerSlots() {
  // The table is static because the returned span only points at it and must stay valid after the
  // call.
  static const ZS_slotDef slots[] = {
      {front_end_slotShowMultiplayerChoice, ZS_fn<showMultiplayerChoice>()},
      {front_end_slotShowConnecting, ZS_fn<showConnecting>()},
      {front_end_slotMultiplayerChoice, ZS_fn<multiplayerChoice>()},
      {front_end_slotConnecting, ZS_fn<connecting>()},
  };
  return slots;
}

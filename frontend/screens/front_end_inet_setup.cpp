// The internet game's player set-up screen: eight numbered lines with name
// and team, the players at this machine in the first `lok_spieler` slots
// and the other machines' players, from the open session, from slot 7 down;
// driven by a net_setup_grid. Also the methods through which the grid and
// the world read the internet slots.
#include <array>

#include "engine/net/net_receive.h"
#include "engine/script/utility.h"
#include "frontend/lobby/tbgs_client.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/widgets/menu_list.h"
#include "frontend/widgets/net_setup_grid.h"
#include "game/network/session_players.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

constexpr f32 kSettleSeconds = 0.5f;  // a choice made this early is dropped
constexpr i32 kNameChars = 8;
// Positions among the selectable lines of buttonLines. They follow the order of the entries, not
// the places on screen, where cancel stands further left.
constexpr i32 kItemContinue = 0, kItemCancel = 1;
constexpr i32 kFirstNameLine = 11;

constexpr std::array<front_end_line, 3> headLines = {{
    {false, "Mehrere Spieler", "Mehrere Spieler", -500, -210},
    {false, "Name", "Name", -160, -160, true},
    {false, "Team", "Team", 5, -160, true},
}};
constexpr std::array<front_end_line, 2> buttonLines = {{
    {true, "continue", "Weiter", -400, 170},
    {true, "cancel", "Abbruch", -600, 170},
}};

settings* st(front_end* self) { return front_end_settings(self); }
menu_list* page(front_end* self) { return static_cast<menu_list*>(static_cast<ZS_object*>(self->menu)); }
setup_grid* grid(front_end* self) { return static_cast<setup_grid*>(static_cast<ZS_object*>(self->netSetupGrid)); }
bool validSlot(i32 i) { return i >= 0 && i < settings_slotCount8; }

// An invalid slot leaves out as it was, so the caller should give it a value first.
void getNetPlayerName(front_end* self, i32 i, ZS_string* out) {
  if (validSlot(i)) ZS_str_assign(out, st(self)->tbgs_name[i]);
}
void setNetPlayerName(front_end* self, i32 i, const ZS_string* text) {
  if (validSlot(i)) ZS_str_assign(st(self)->tbgs_name[i], text);
}
void toggleNetTeam(front_end* self, i32 i) {
  if (!validSlot(i)) return;
  i32& team = st(self)->tbgs_team[i];
  // Teams alternate between 0 and 1.
  if (++team > 1) team = 0;
}
void nextNetMode(front_end* self) {
  i32& mode = st(self)->mlMode;
  // Modes run from 1 to 5 and wrap to 1, so 0 is never chosen here.
  if (++mode > 5) mode = 1;
  front_end_call(self, front_end_slotHook99);
}

i32 countNetPlayers(front_end* self) { return settings_namedCount(st(self)->tbgs_name); }

// Here n counts the slots that have a name, while the slot index found from it addresses the
// arrays. When no slot is found, none of the outputs is written.
void getActiveNetPlayer(front_end* self, i32 n, ZS_string* name, i32* figure, i32* team, i32* remote, i32* id,
                        i32* tag) {
  const settings* s = st(self);
  const i32 i = settings_namedSlot(s->tbgs_name, n);
  if (i < 0) return;
  ZS_str_assign(name, s->tbgs_name[i]);
  *figure = s->tbgsFigure[i];
  *team = s->tbgs_team[i];
  *remote = s->tbgsRemote[i];
  *id = s->tbgsPlayerId[i];
  *tag = s->tbgsJoinTag[i];
}

// The session's present players take slots from 7 down, in the list's
// order, also below `lok_spieler` when the session has that many; slots
// from `lok_spieler` up that no present player takes stay remote and show
// "?". An absent entry takes no slot.
void fillNetPlayerLines(front_end* self) {
  if (page(self) == nullptr) return;
  settings* s = st(self);
  // The flags are rebuilt on each call, so a slot whose player has left the session does not stay
  // remote by accident.
  for (i32& remote : s->tbgsRemote) remote = 0;
  const auto* players = static_cast<session_players*>(static_cast<ZS_object*>(self->sessionPlayers));
  // With two local players and three present in the session, the session takes slots 7, 6 and 5,
  // the next loop turns 4, 3 and 2 into waiting slots, and 0 and 1 stay local.
  i32 slot = settings_slotCount8 - 1;
  for (i32 k = 0; players != nullptr && k < session_players_used && slot >= 0; ++k) {
    if (!players->present[k]) continue;
    s->tbgsRemote[slot] = 1;
    ZS_str_assign(s->tbgs_name[slot], players->names[k]);
    s->tbgsPlayerId[slot] = players->ids[k];
    s->tbgsJoinTag[slot] = players->joinTags[k];
    --slot;
  }
  // Continues at the slot where the first loop stopped. If the session already reached below
  // lok_spieler, this loop does not run at all.
  for (; slot >= s->lok_spieler && slot >= 0; --slot) {
    s->tbgsRemote[slot] = 1;
    ZS_str_set(s->tbgs_name[slot], "");
    s->tbgsPlayerId[slot] = -1;
    s->tbgsJoinTag[slot] = 0;
  }
  for (i32 i = 0; i < settings_slotCount8; ++i) {
    // A name takes precedence; without one, a remote slot shows "?" and a local slot "frei".
    const ZS_string* text = s->tbgs_name[i].length > 0 ? s->tbgs_name[i].str()
                                                        : front_end_text(s->tbgsRemote[i] ? "?" : "frei");
    if (self->netFirstNameLine + i < menu_list_lineCount(page(self)))
      menu_list_setLine(page(self), text, self->netFirstNameLine + i);
    if (grid(self) != nullptr) setup_grid_setTeamImage(grid(self), i, s->tbgs_team[i]);
  }
}

void showNetPlayerSetup(front_end* self) {
  settings* s = st(self);
  front_end_setupMode(self);
  // Slots left remote by an earlier session lose their names, while names entered at this machine
  // are kept. Each figure goes back to its slot's own number.
  for (i32 i = 0; i < settings_slotCount8; ++i) {
    s->tbgsFigure[i] = i;
    s->tbgsPlayerId[i] = -1;
    if (s->tbgsRemote[i]) {
      s->tbgsRemote[i] = 0;
      ZS_str_set(s->tbgs_name[i], "");
    }
  }
  if (self->sessionPlayers == nullptr) ZS_objref_assign(&self->sessionPlayers, session_players_create());
  // netPlayerSetup copies this buffer over the selected slot's name, so with slot 0 selected,
  // older text in it would replace the name there.
  ZS_str_assign(self->textBuffer, s->tbgs_name[0]);
  menu_page* p = front_end_newPage(self, menu_page_class());
  ZS_objref_assign(&self->netSetupGrid, setup_grid_create(net_setup_grid_class(), 0));
  const i32 language = front_end_language(self);
  if (language == 0 || language == 1) {
    front_end_addLines(self, p, headLines);
    // The numbers and names are added in two separate loops so that the eight name lines lie next
    // to each other and can be reached as first line plus slot. Both use the same heights, from
    // -120 for slot 0 to 125 for slot 7.
    for (i32 i = 0; i < settings_slotCount8; ++i) {
      menu_page_addTextAt(p, ZS_str_from_int(i + 1), -280, static_cast<f32>(i * 35 - 120));
      menu_page_markLine(p, menu_list_lineCount(p) - 1);
    }
    for (i32 i = 0; i < settings_slotCount8; ++i) {
      menu_page_addTextAt(p, front_end_text(""), -180, static_cast<f32>(i * 35 - 120));
      menu_page_markLine(p, menu_list_lineCount(p) - 1);
    }
  }
  // Has to be set before the fill below, which finds its lines through it.
  self->netFirstNameLine = kFirstNameLine;
  fillNetPlayerLines(self);
  front_end_addLines(self, p, buttonLines);
  front_end_enterWait(self, front_end_slotNetPlayerSetup, front_end_stateNetPlayerSetup);
}

void closeScreen(front_end* self) {
  front_end_deleteMenu(self);
  if (self->netSetupGrid) ZS_obj_delete(self->netSetupGrid);
}

void netPlayerSetup(front_end* self) {
  // Players joining the hosted session reach its player list only through
  // the receive loop.
  ZXnetReceive();
  if (self->timeInState < kSettleSeconds) {
    if (page(self) != nullptr) menu_list_setChosen(page(self), -1);
    return;
  }
  front_end_blinkCursor(self);
  // Runs before the edit, so a slot that a session player has just taken is already remote and is
  // not edited in this pass.
  fillNetPlayerLines(self);
  settings* s = st(self);
  const i32 cell = grid(self) == nullptr ? 0 : setup_grid_getSelection(grid(self));
  // Only local slots can be edited; the names of remote slots come from the session list.
  if (validSlot(cell) && !s->tbgsRemote[cell]) {
    i32 result = 0;
    lineEdit(self->textBuffer, &result, kNameChars, filterNameChar_name);
    ZS_str_assign(s->tbgs_name[cell], self->textBuffer);
    if (page(self) != nullptr)
      menu_list_setLine(page(self), ZS_str_concat(s->tbgs_name[cell], self->cursorText), self->netFirstNameLine + cell);
  }
  // Back counts as cancel, even when an item was chosen in the same pass.
  const i32 c = front_end_backPressed(self) ? kItemCancel : front_end_chosen(self);
  if (c == kItemContinue) {
    // The rules are checked before the screen closes, but the message opens afterwards so that it
    // is not closed along with it. A negative result means that no rule is broken.
    const i32 broken = front_end_brokenRule(front_end_setupMode(self), s->tbgs_name, s->tbgs_team);
    closeScreen(self);
    if (broken >= 0) return front_end_showRuleMessage(self, broken, front_end_originInternet);
    world* w = static_cast<world*>(static_cast<ZS_object*>(self->world));
    // The world gets the number of named slots before the game starts.
    ZS_slotAs<void(ZS_object*, i32)>(w, world_slotSetNetPlayerCount)(w, countNetPlayers(self));
    front_end_startMpGame(self, front_end_originInternet);
  } else if (c == kItemCancel) {
    world* w = static_cast<world*>(static_cast<ZS_object*>(self->world));
    // Cancelling closes the game at the lobby client, if there is one, before the lobby channel is
    // shown again.
    if (ZS_object* client = w->lobbyClient) ZS_slotAs<void(ZS_object*)>(client, tbgs_client_slotCloseGame)(client);
    closeScreen(self);
    front_end_call(self, front_end_slotShowLobbyChannel);
  }
}

}  // namespace

std::span<const ZS_slotDef> front_end_inetSetupSlots() {
  static const ZS_slotDef slots[] = {
      {front_end_slotFillNetPlayerLines, ZS_fn<fillNetPlayerLines>()},
      {front_end_slotShowNetPlayerSetup, ZS_fn<showNetPlayerSetup>()},
      {front_end_slotGetNetPlayerName, ZS_fn<getNetPlayerName>()},
      {front_end_slotSetNetPlayerName, ZS_fn<setNetPlayerName>()},
      {front_end_slotToggleNetTeam, ZS_fn<toggleNetTeam>()},
      {front_end_slotNextNetMode, ZS_fn<nextNetMode>()},
      {front_end_slotCountNetPlayers, ZS_fn<countNetPlayers>()},
      {front_end_slotGetActiveNetPlayer, ZS_fn<getActiveNetPlayer>()},
      {front_end_slotNetPlayerSetup, ZS_fn<netPlayerSetup>()},
  };
  return slots;
}

// The host's LAN player set-up screen: eight roster lines with their team
// markers, the host machine's own players in the first `lok_spieler` slots
// and the other machines' players from slot 7 down, driven by a
// lan_setup_grid; and the roster methods through which the grid and the
// world read the slots.
#include <array>

#include "engine/net/net_receive.h"
#include "engine/net/net_session.h"
#include "engine/script/utility.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/widgets/lan_setup_grid.h"
#include "frontend/widgets/menu_list.h"
#include "game/network/session_players.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

constexpr f32 kSettleSeconds = 0.5f;  // a choice made this early is dropped
constexpr i32 kNameChars = 8;
// Item numbers on the finished page. The headings and the roster lines are plain text and do not
// count, so Start is item 0 although it stands near the end of the page.
constexpr i32 kItemStart = 0, kItemCancel = 1;

constexpr std::array<front_end_line, 3> headLines = {{
    {false, "Multiplayer", "Mehrere Spieler", -500, -210},
    {false, "Name", "Name", -160, -160, true},
    {false, "Team", "Team", 5, -160, true},
}};
constexpr std::array<front_end_line, 2> buttonLines = {{
    {true, "Start", "Starten", -400, 170},
    {true, "cancel", "Abbruch", -600, 170},
}};

settings* st(front_end* self) { return front_end_settings(self); }
menu_list* page(front_end* self) { return static_cast<menu_list*>(self->menu); }
// The roster methods below take their index from callers elsewhere, so they test it here before
// touching the settings' arrays.
bool validSlot(i32 i) { return i >= 0 && i < settings_slotCount8; }

// The host machine's own slots: 0 .. n - 1.
i32 localSlots(const settings* s) { return s->lok_spieler < 1 ? 1 : (s->lok_spieler > 8 ? 8 : s->lok_spieler); }

// An index outside the roster leaves the output as it was, so a caller should give it a value
// beforehand.
void getLanPlayerName(front_end* self, i32 i, ZS_string* out) {
  if (validSlot(i)) ZS_str_assign(out, st(self)->dxplay_name[i]);
}
void setLanPlayerName(front_end* self, i32 i, const ZS_string* text) {
  if (validSlot(i)) ZS_str_assign(st(self)->dxplay_name[i], text);
}
// Switches between teams 0 and 1. A larger stored number also falls back to 0 on the next toggle.
void toggleLanTeam(front_end* self, i32 i) {
  if (!validSlot(i)) return;
  i32& team = st(self)->dxplay_team[i];
  if (++team > 1) team = 0;
}
void nextLanMode(front_end* self) {
  i32& mode = st(self)->mlMode;
  // Goes round from 5 to 1. The hook is called after the change and so sees the new mode.
  if (++mode > 5) mode = 1;
  front_end_call(self, front_end_slotHook126);
}

// Counts slots with a name, the host's own and the remote ones alike. The emptied remote slots
// that show "?" do not count.
i32 countLanPlayers(front_end* self) { return settings_namedCount(st(self)->dxplay_name); }

// Here n counts named slots, not roster positions, so empty slots in between are passed over. When
// there is no such slot, none of the outputs is written; callers must not rely on their values
// then.
void getActiveLanPlayer(front_end* self, i32 n, ZS_string* name, i32* figure, i32* team, i32* remote, i32* id,
                        i32* tag) {
  const settings* s = st(self);
  const i32 i = settings_namedSlot(s->dxplay_name, n);
  if (i < 0) return;
  ZS_str_assign(name, s->dxplay_name[i]);
  *figure = s->lanFigure[i];
  *team = s->dxplay_team[i];
  *remote = s->lanRemote[i];
  *id = s->lanPlayerId[i];
  *tag = s->lanJoinTag[i];
}

// The session's present players take the remote slots from 7 down, in the
// list's order; remote slots left over show "?". The host's own, never
// present, entry takes no slot, so a full session shows every joined player.
void fillLanPlayerLines(front_end* self) {
  settings* s = st(self);
  // The flags are rebuilt from nothing on each call, because a slot may have changed hands since
  // the last one.
  for (i32& remote : s->lanRemote) remote = 0;
  const auto* players = static_cast<session_players*>(self->sessionPlayers);
  const i32 n = localSlots(s);
  i32 slot = settings_slotCount8 - 1;
  // Stops at slot n, so the host's own names are never overwritten. With two local players, slots
  // 7 down to 2 are open to six remote ones; with eight, neither this loop nor the next does
  // anything.
  for (i32 i = 0; players != nullptr && i < session_players_used && slot >= n; ++i) {
    if (!players->present[i]) continue;
    s->lanRemote[slot] = 1;
    ZS_str_assign(s->dxplay_name[slot], players->names[i]);
    s->lanPlayerId[slot] = players->ids[i];
    s->lanJoinTag[slot] = players->joinTags[i];
    --slot;
  }
  // Continues where the first loop stopped. With two local players and three present, slots 7, 6
  // and 5 are taken, and 4, 3 and 2 are emptied here, which also wipes a player who has left.
  for (; slot >= n; --slot) {
    // Still marked remote although empty: this gives the slot its "?" instead of "frei" and keeps
    // the host from typing into it.
    s->lanRemote[slot] = 1;
    s->dxplay_name[slot].length = 0;
    s->lanPlayerId[slot] = -1;
    s->lanJoinTag[slot] = 0;
  }
  auto* grid = static_cast<setup_grid*>(self->lanSetupGrid);
  for (i32 k = 0; k < settings_slotCount8; ++k) {
    const ZS_string* text = s->dxplay_name[k].length > 0 ? s->dxplay_name[k].str()
                                                         : front_end_text(s->lanRemote[k] ? "?" : "frei");
    // Relies on the eight name lines standing one after another from firstLanNameLine, so that
    // index must be set before the first call with a page.
    if (page(self) != nullptr) menu_list_setLine(page(self), text, self->firstLanNameLine + k);
    if (grid != nullptr) setup_grid_setTeamImage(grid, k, s->dxplay_team[k]);
  }
}

// Prepares the roster, the session's player list, the page and the grid, in that order, before
// entering the set-up state. The names of the host's further local players are kept from the last
// time.
void showLanPlayerSetup(front_end* self) {
  settings* s = st(self);
  front_end_setupMode(self);
  for (i32 k = 0; k < settings_slotCount8; ++k) {
    // Each slot gets its own number as its figure, so no two players share one.
    s->lanFigure[k] = k;
    s->lanPlayerId[k] = -1;
    // The flags still describe the previous session at this point. They tell which names came from
    // other machines, so those are cleared and the host's own stay.
    if (s->lanRemote[k]) {
      s->lanRemote[k] = 0;
      s->dxplay_name[k].length = 0;
    }
  }
  // The first local player takes the name typed for the game; the edit buffer is loaded with it
  // below, so typing continues from that text.
  ZS_str_assign(s->dxplay_name[0], s->dxplay_spiel_name);
  // A list that already exists is kept, along with the players recorded in it.
  if (self->sessionPlayers == nullptr) ZS_objref_assign(&self->sessionPlayers, session_players_create());
  ZS_str_assign(self->textBuffer, s->dxplay_name[0]);
  menu_page* p = front_end_newPage(self, menu_page_class());
  // Created before fillLanPlayerLines runs, so that the first fill can set the team images as
  // well.
  ZS_objref_assign(&self->lanSetupGrid, setup_grid_create(lan_setup_grid_class(), 0));
  const i32 language = front_end_language(self);
  if (language == 0 || language == 1) {
    front_end_addLines(self, p, headLines);
    for (i32 k = 0; k < settings_slotCount8; ++k) {
      // Rows are 35 units apart: slot 0 stands at -120 and slot 7 at 125.
      menu_page_addTextAt(p, ZS_str_from_int(k + 1), -280, static_cast<f32>(35 * k - 120));
      menu_page_markLine(p, menu_list_lineCount(p) - 1);
    }
    // Numbers and names are added in two separate loops so that the name lines lie together. Slot
    // k's name is then line firstLanNameLine + k; one mixed loop would break that.
    self->firstLanNameLine = menu_list_lineCount(p);
    for (i32 k = 0; k < settings_slotCount8; ++k) {
      menu_page_addTextAt(p, front_end_text(""), -180, static_cast<f32>(35 * k - 120));
      menu_page_markLine(p, menu_list_lineCount(p) - 1);
    }
    fillLanPlayerLines(self);
    front_end_addLines(self, p, buttonLines);
  }
  front_end_enterWait(self, front_end_slotLanPlayerSetup, front_end_stateLanPlayerSetup);
}

void lanPlayerSetup(front_end* self) {
  // The session's traffic while the host waits here: players joining and
  // leaving reach the session's player list only through the receive loop.
  ZXnetReceive();
  // Early choices are cleared instead of being left for later, so a key still down from the last
  // screen cannot start or cancel the game. The traffic above is received during this time too.
  if (self->timeInState < kSettleSeconds) {
    if (page(self) != nullptr) menu_list_setChosen(page(self), -1);
    return;
  }
  front_end_blinkCursor(self);
  // Rewrites all the name lines, so the line with the cursor has to be written after it; the other
  // way round the cursor would vanish.
  fillLanPlayerLines(self);
  settings* s = st(self);
  auto* grid = static_cast<setup_grid*>(self->lanSetupGrid);
  const i32 cell = grid == nullptr ? 0 : setup_grid_getSelection(grid);
  // Only the host's own slots take typing. A remote name would be replaced from the session list
  // in the next frame anyway.
  if (validSlot(cell) && !s->lanRemote[cell]) {
    i32 result = 0;
    lineEdit(self->textBuffer, &result, kNameChars, filterNameChar_name);
    ZS_str_assign(s->dxplay_name[cell], self->textBuffer);
    if (page(self) != nullptr)
      menu_list_setLine(page(self), ZS_str_concat(s->dxplay_name[cell], self->cursorText), self->firstLanNameLine + cell);
  }
  const i32 c = front_end_backPressed(self) ? kItemCancel : front_end_chosen(self);
  if (c == kItemStart) {
    // Comes before the count, as it is given the names and teams that the count and the game then
    // use.
    front_end_checkRules(self, front_end_setupMode(self), s->dxplay_name, s->dxplay_team, front_end_originLan);
    world* w = static_cast<world*>(self->world);
    ZS_slotAs<void(ZS_object*, i32)>(w, world_slotSetLanPlayerCount)(w, countLanPlayers(self));
    front_end_deleteMenu(self);
    front_end_deleteSetupGrid(self);
    // The session and its player list stay alive for the match; only the page and the grid have
    // been removed.
    front_end_startMpGame(self, front_end_originLan);
  } else if (c == kItemCancel) {
    // Cancelling also drops the player list, so the next game hosted begins with an empty roster.
    // The network is stopped before the LAN menu returns.
    if (self->sessionPlayers != nullptr) ZS_obj_delete(self->sessionPlayers);
    front_end_deleteMenu(self);
    front_end_deleteSetupGrid(self);
    ZXnetStop();
    front_end_call(self, front_end_slotShowLanMenu);
  }
}

}  // namespace

// Makes the roster methods callable by slot number, which is how the grid and the world reach
// them. The table is static, so the span outlives the call.
std::span<const ZS_slotDef> front_end_lanSetupSlots() {
  static const ZS_slotDef slots[] = {
      {front_end_slotFillLanPlayerLines, ZS_fn<fillLanPlayerLines>()},
      {front_end_slotShowLanPlayerSetup, ZS_fn<showLanPlayerSetup>()},
      {front_end_slotGetLanPlayerName, ZS_fn<getLanPlayerName>()},
      {front_end_slotSetLanPlayerName, ZS_fn<setLanPlayerName>()},
      {front_end_slotToggleLanTeam, ZS_fn<toggleLanTeam>()},
      {front_end_slotNextLanMode, ZS_fn<nextLanMode>()},
      {front_end_slotCountLanPlayers, ZS_fn<countLanPlayers>()},
      {front_end_slotGetActiveLanPlayer, ZS_fn<getActiveLanPlayer>()},
      {front_end_slotLanPlayerSetup, ZS_fn<lanPlayerSetup>()},
  };
  return slots;
}

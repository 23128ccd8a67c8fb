// The network game's start and end screens of the front end: the LAN and
// internet game starts, the results of LAN and internet rounds (the host
// releases the clients into the next round with message 6; the session
// closes when the last round's table is confirmed), the end of an internet
// match, which goes back to the lobby, and the screen that tells a client
// the server canceled the game.
#include <array>

#include "engine/net/net_session.h"
#include "engine/script/shared_ops.h"
#include "frontend/lobby/tbgs_console.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/screens/front_end_single.h"
#include "frontend/widgets/menu_list.h"
#include "game/network/net_game.h"
#include "game/network/netevent_results_done.h"

namespace {

constexpr f32 kLanSettleSeconds = 0.15f;
constexpr f32 kInetSettleSeconds = 0.25f;

// What the LAN and internet results differ in.
struct ResultsFamily {
  int screenSlot;
  u32 screenState;
  u32 doneState;
  f32 settleSeconds;
  u32 idleWorldState;
  u32 nextRoundWorldState;
  int showSlot;
  bool internet;
};

constexpr ResultsFamily kLanResults = {front_end_slotLanResultsScreen,
                                       front_end_stateLanResultsScreen,
                                       front_end_stateLanResultsDone,
                                       kLanSettleSeconds,
                                       world_stateLanIdle,
                                       world_stateLanLoadRound,
                                       front_end_slotShowLanResults,
                                       false};

constexpr ResultsFamily kInetResults = {front_end_slotInetResultsScreen,
                                        front_end_stateInetResultsScreen,
                                        front_end_stateInetResultsDone,
                                        kInetSettleSeconds,
                                        world_stateInetIdle,
                                        world_stateInetLoadRound,
                                        front_end_slotShowInetResults,
                                        true};

void toMainState(front_end* self) { ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId); }

void lobbyCall(front_end* self, int slot) {
  if (ZS_object* client = front_end_world(self)->lobbyClient) ZS_slotAs<void(ZS_object*)>(client, slot)(client);
}

// The running session takes no new players, the set-up's session list goes,
// the game's receivers are made anew, and the world sets up the players.
void startGame(front_end* self, u32 worldState, bool internet) {
  ZXnetLockSession();
  if (ZS_object* list = self->sessionPlayers) ZS_obj_delete(list);
  netRegisterHandlers();
  if (internet) lobbyCall(self, tbgs_console_slotClearWindow);
  toMainState(self);
  front_end_setWorldState(self, worldState);
}

void startLanGame(front_end* self) { startGame(self, world_stateLanSetupPlayers, false); }
void startNetGame(front_end* self) { startGame(self, world_stateInetSetupPlayers, true); }

constexpr std::array<front_end_line, 5> serverCanceledLines = {{
    {false, "the server canceled", "Der Server hat das"},
    {false, "the game...", "Spiel abgebrochen..."},
    {false, "", ""},
    {false, "", ""},
    {true, "to main menu", "Zum Hauptmen\xfc"},
}};

void showServerCanceled(front_end* self) {
  menu_page* page = front_end_newPage(self, menu_page_class());
  front_end_addLines(self, page, serverCanceledLines);
  front_end_worldCall(self, world_slotEnsureCamera2d);
  ZS_state_set_by_id(self, front_end_lookupState, front_end_stateServerCanceled);
}

void serverCanceled(front_end* self) {
  if (!front_end_backPressed(self) && front_end_chosen(self) < 0) return;
  front_end_deleteMenu(self);
  front_end_worldCall(self, world_slotDeleteMenuBackdrop);
  if (front_end_world(self)->lobbyClient != nullptr) {
    front_end_worldCall(self, world_slotEnsureMenuBackdrop);
    front_end_setWorldState(self, world_stateLobby);
    front_end_call(self, front_end_slotShowLobbyChannel);
    return;
  }
  toMainState(self);
  front_end_setWorldState(self, world_stateMainMenu);
}

void deleteTableAndPage(front_end* self) {
  if (ZS_object* table = self->resultsTable) ZS_obj_delete(table);
  front_end_deleteMenu(self);
}

// The round's table: the round bookkeeping makes the page; its title and
// button (a waiting label on a client while another round follows) by the
// case; the table is filled now, or on a client once the host's scores came.
template <const ResultsFamily& F>
void showNetResults(front_end* self) {
  front_end_call(self, front_end_slotCountRound);
  const bool german = front_end_language(self) == 0;
  const char* title = german ? "Runden-Ergebnisse" : "round results";
  const char* button;
  f32 titleY = -200, buttonY = 170;
  bool buttonIsItem = true;
  if (self->matchOver && self->finalShown) {
    title = german ? "Gesamt-Ergebnisse" : "entire results";
    button = "OK";
  } else if (self->matchOver) {
    // The last round's table: the button on top, the title below.
    button = german ? "Endauswertung" : "to entire results";
    titleY = 170;
    buttonY = -200;
  } else if (!front_end_world(self)->netClient) {
    button = german ? "N\xe4" "chste Runde" : "Next round";
  } else {
    button = german ? "Bitte warten..." : "please wait...";
    buttonIsItem = false;
  }
  auto* page = static_cast<menu_page*>(static_cast<ZS_object*>(self->menu));
  const i32 language = front_end_language(self);
  if (page != nullptr && (language == 0 || language == 1)) {
    menu_page_addTextAt(page, front_end_text(title), -500, titleY);
    if (buttonIsItem)
      menu_page_addItemAt(page, front_end_text(button), -500, buttonY);
    else
      menu_page_addTextAt(page, front_end_text(button), -500, buttonY);
  }
  // The round's camera is gone: the menu camera shows the backdrop behind the table.
  front_end_worldCall(self, world_slotEnsureCamera2d);
  ZS_state_set_by_id(self, front_end_lookupState, F.screenState);
  front_end_call(self, front_end_slotFillResultsOrWait);
}

void finishInetMatch(front_end* self) {
  front_end_submitWinner(self);
  self->finalPending = 0;
  self->matchOver = 0;
  deleteTableAndPage(self);
  front_end_worldCall(self, world_slotDeleteMenuBackdrop);
  front_end_removePlayers(self);
  front_end_setWorldState(self, world_stateLobby);
  front_end_worldCall(self, world_slotEnsureMenuBackdrop);
  front_end_call(self, front_end_slotShowLobbyChannel);
}

template <const ResultsFamily& F>
void netResultsScreen(front_end* self) {
  auto* page = static_cast<menu_list*>(static_cast<ZS_object*>(self->menu));
  if (self->timeInState < F.settleSeconds) {
    if (page != nullptr) menu_list_setChosen(page, -1);
    return;
  }
  if (page != nullptr && menu_list_getChosen(page) < 0) return;
  if (self->matchOver && self->finalShown) {
    front_end_call(self, F.internet ? front_end_slotFinishInetMatch : front_end_slotFinishMatch);
    return;
  }
  front_end_call(self, front_end_slotAccumulateRound);
  world* w = front_end_world(self);
  if (self->matchOver) {
    // The last round's table was confirmed: this machine leaves the session
    // and shows the final table.
    deleteTableAndPage(self);
    self->finalPending = 1;
    if (F.internet) lobbyCall(self, tbgsbase_slotCloseGame);
    netCloseSession();
    w->netClient = 0;
    front_end_setWorldState(self, F.idleWorldState);
    front_end_call(self, F.showSlot);
    ZS_state_leave();
  }
  self->finalPending = 0;
  if (w->netClient) {
    // The host's game set-up of the next round takes the client on and
    // deletes page and backdrop; until then the page says "please wait...".
    if (ZS_object* table = self->resultsTable) ZS_obj_delete(table);
    ZS_state_set_by_id(self, front_end_lookupState, F.doneState);
    return;
  }
  deleteTableAndPage(self);
  front_end_worldCall(self, world_slotDeleteMenuBackdrop);
  toMainState(self);
  netSendResultsDone();
  front_end_setWorldState(self, F.nextRoundWorldState);
}

}  // namespace

std::span<const ZS_slotDef> front_end_netEndSlots() {
  static const ZS_slotDef slots[] = {
      {front_end_slotStartLanGame, ZS_fn<startLanGame>()},
      {front_end_slotStartNetGame, ZS_fn<startNetGame>()},
      {front_end_slotShowServerCanceled, ZS_fn<showServerCanceled>()},
      {front_end_slotShowLanResults, ZS_fn<showNetResults<kLanResults>>()},
      {front_end_slotShowInetResults, ZS_fn<showNetResults<kInetResults>>()},
      {front_end_slotFinishInetMatch, ZS_fn<finishInetMatch>()},
      {front_end_slotServerCanceled, ZS_fn<serverCanceled>()},
      {front_end_slotLanResultsScreen, ZS_fn<netResultsScreen<kLanResults>>()},
      {front_end_slotInetResultsScreen, ZS_fn<netResultsScreen<kInetResults>>()},
  };
  return slots;
}

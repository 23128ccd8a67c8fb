// The lobby's screens between the connection and the channel screen: the
// missing server, the wait for the login's answer, the logged-in screen
// and the login error.
#include <array>

#include "frontend/front_end_screens.h"
#include "frontend/tbgs_client.h"
#include "game/world.h"

namespace {

// The only item line is "Cancel", so every other row is a plain label and the player can choose
// just this one entry.
constexpr std::array<front_end_line, 6> noServerLines = {{
    {false, "ERROR", "FEHLER"},
    {false, "", ""},
    {false, "NO TBGS Server", "Keinen TBGS Server"},
    {false, "found...", "gefunden..."},
    {false, "", ""},
    {true, "Cancel", "Abbruch"},
}};

constexpr std::array<front_end_line, 5> loggedInLines = {{
    {false, "you logged in", "LOGIN ERFOLGT"},
    {false, "", ""},
    {false, "Getting active channels...", "Hole aktive channels..."},
    {false, "", ""},
    {true, "Cancel", "Abbruch"},
}};

// The login error code is the index into both tables, so they must keep the same length and order.
// showLoginError checks the range against the English table alone. Code 2 gives "Password false"
// here and "Passwort falsch" below.
constexpr std::array<const char*, 7> loginErrorEnglish = {"OK", "", "Password false", "Name is in use",
                                                           "User is BANNED", "Name exists", "Name Unknown"};
constexpr std::array<const char*, 7> loginErrorGerman = {"OK", "", "Passwort falsch", "Name wird benutzt",
                                                          "Benutzer ist BANNED", "Name existiert bereits",
                                                          "Name Unbekannt"};

// Null without a world or without a client, so callers check before calling a slot. The field is
// read anew on each call because the client can be gone once the lobby ends.
ZS_object* lobbyClient(front_end* self) {
  world* w = static_cast<world*>(static_cast<ZS_object*>(self->world));
  return w ? static_cast<ZS_object*>(w->lobbyClient) : nullptr;
}

// Answers 0 without a client, which spares loginPending a null check.
u32 clientState(front_end* self) {
  ZS_object* c = lobbyClient(self);
  return c ? c->stateId : 0;
}

// front_end_chosen answers -1 without a page, so a missing page does not count as a choice; rank 0
// and above does.
bool chosenOrBack(front_end* self) { return front_end_backPressed(self) != 0 || front_end_chosen(self) >= 0; }

// Leaves the lobby for the main menu: the world deletes the lobby client.
[[noreturn]] void endLobby(front_end* self) {
  front_end_closeScreen(self, true);
  world* w = static_cast<world*>(static_cast<ZS_object*>(self->world));
  // The cancel slot goes to the world before its state changes to the main menu. The leave at the
  // end does not return, so nothing after a call of endLobby runs in its callers.
  ZS_slotAs<void(ZS_object*)>(w, world_slotCancelToIdle)(w);
  front_end_setWorldState(self, world_stateMainMenu);
  ZS_state_leave();
}

// The last argument 0 makes a label that cannot be chosen, where 1 makes an item.
void addEmptyLabels(menu_page* page, int n) {
  for (int i = 0; i < n; ++i) menu_list_append(page, front_end_text(""), 0);
}

void showNoLobbyServer(front_end* self) {
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), noServerLines);
  // Has to stay last, since it leaves the state function and does not return.
  front_end_enterWait(self, front_end_slotNoLobbyServer, front_end_stateNoLobbyServer);
}

void noLobbyServer(front_end* self) {
  if (chosenOrBack(self)) endLobby(self);
}

// Waits for the login's answer; Back builds the login screen again, since
// an answer may never come (a late one only changes the client's state).
void loginPending(front_end* self) {
  const u32 state = clientState(self);
  // The show methods built here end in front_end_enterWait, which does not return. Back is
  // therefore read only in a frame where no answer has moved the screen on.
  if (state == tbgs_client_stateConnectedIdle) front_end_call(self, front_end_slotShowLoggedIn);
  if (state == tbgs_client_stateLoginFailed) front_end_call(self, front_end_slotShowLoginError);
  if (front_end_backPressed(self) != 0) front_end_call(self, front_end_slotShowLogin);
}

void showLoggedIn(front_end* self) {
  menu_page* page = front_end_newPage(self, menu_page_class());
  front_end_addLines(self, page, loggedInLines);
  addEmptyLabels(page, 2);
  // Asked for before the wait begins, because front_end_enterWait does not return. loggedIn then
  // watches the client for the state that follows.
  if (ZS_object* c = lobbyClient(self)) ZS_slotAs<void(ZS_object*)>(c, tbgs_client_slotRequestChannels)(c);
  front_end_enterWait(self, front_end_slotLoggedIn, front_end_stateLoggedIn);
}

void loggedIn(front_end* self) {
  ZS_object* c = lobbyClient(self);
  if (c && c->stateId == tbgs_client_stateChannelsRequested) {
    // The page goes but the backdrop stays for the channel screen. The return below keeps a Back
    // press of the same frame from also ending the lobby.
    front_end_closeScreen(self, false);
    front_end_call(self, front_end_slotShowLobbyChannel);
    return;
  }
  if (!chosenOrBack(self)) return;
  // The session is closed and the channel left while the client still exists, as endLobby has the
  // world delete it. Without a client only the way to the main menu remains.
  if (c) {
    ZS_slotAs<void(ZS_object*)>(c, tbgs_console_slotCloseSession)(c);
    ZS_slotAs<void(ZS_object*)>(c, tbgsbase_slotLeaveChannel)(c);
  }
  endLobby(self);
}

void showLoginError(front_end* self) {
  ZS_object* c = lobbyClient(self);
  // Without a client the code is 0, which reads as "OK" in both tables.
  const i32 code = c ? ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotGetLoginError)(c) : 0;
  menu_page* page = front_end_newPage(self, menu_page_class());
  const i32 language = front_end_language(self);
  if (language == 0 || language == 1) {
    const bool english = language == 1;
    // A code outside 0 to 6 leaves the reason line blank, but its number is still shown: code 9
    // gives "Error-Code: 9" above an empty line.
    const bool known = code >= 0 && code < static_cast<i32>(loginErrorEnglish.size());
    const char* reason = known ? (english ? loginErrorEnglish : loginErrorGerman)[static_cast<size_t>(code)] : "";
    menu_list_append(page, front_end_text(english ? "LOGIN Error:" : "LOGIN FEHLER:"), 0);
    menu_list_append(page, front_end_text(""), 0);
    menu_list_append(page, ZS_str_concat(front_end_text(english ? "Error-Code: " : "Fehlercode: "), ZS_str_from_int(code)),
                     0);
    menu_list_append(page, front_end_text(""), 0);
    menu_list_append(page, front_end_text(reason), 0);
    menu_list_append(page, front_end_text(""), 0);
    menu_list_append(page, front_end_text(english ? "Cancel" : "Abbruch"), 1);
  }
  addEmptyLabels(page, 3);
  front_end_enterWait(self, front_end_slotLoginFailed, front_end_stateLoginFailed);
}

// Back and "Cancel" both lead to the login screen for another try. Unlike endLobby this does not
// call the world's cancel slot.
void loginFailed(front_end* self) {
  if (!chosenOrBack(self)) return;
  front_end_closeScreen(self, true);
  front_end_call(self, front_end_slotShowLogin);
}

}  // namespace

std::span<const ZS_slotDef> front_end_lobbyLoginSlots() {
  // Static, because the returned span only points at the table and must stay valid after the call.
  static const ZS_slotDef slots[] = {
      {front_end_slotShowNoLobbyServer, ZS_fn<showNoLobbyServer>()},
      {front_end_slotShowLoggedIn, ZS_fn<showLoggedIn>()},
      {front_end_slotShowLoginError, ZS_fn<showLoginError>()},
      {front_end_slotNoLobbyServer, ZS_fn<noLobbyServer>()},
      {front_end_slotLoginPending, ZS_fn<loginPending>()},
      {front_end_slotLoggedIn, ZS_fn<loggedIn>()},
      {front_end_slotLoginFailed, ZS_fn<loginFailed>()},
  };
  return slots;
}

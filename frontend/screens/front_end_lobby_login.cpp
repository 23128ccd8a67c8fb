// The lobby's screens between the connection and the channel screen: the
// missing server, the login form with its new-account steps, the wait for
// the login's answer, the logged-in screen and the login error.
#include <array>
#include <string>

#include "engine/script/script_helpers.h"
#include "engine/script/utility.h"
#include "frontend/lobby/login_cursor.h"
#include "frontend/lobby/tbgs_client.h"
#include "frontend/screens/front_end_screens.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

// Builds the lobby's login screens in pairs: a show function fills a new page and hands over to a
// wait function, which polls the page and the lobby client. The login form sends the name and
// password and moves to the pending wait, where the client's state id selects the logged-in or the
// error screen. Both form fields are edited through one shared text buffer, and loginField tells
// which of them it stands for. New accounts stay on the form and advance by accountStep. Screens
// reach each other by slot id through the table at the end.
constexpr std::array<front_end_line, 6> noServerLines = {{
    {false, "ERROR", "FEHLER"},
    {false, "", ""},
    {false, "NO TBGS Server", "Keinen TBGS Server"},
    {false, "found...", "gefunden..."},
    {false, "", ""},
    {true, "Cancel", "Abbruch"},
}};

// The login form: its items are the login cursor's cells.
constexpr std::array<front_end_line, 8> loginLines = {{
    {false, "Login", "EINLOGGEN", -500, -190},
    {true, "Name:", "Name:", -250, -140, true},
    {false, "xxx", "xxx", -50, -140, true},
    {true, "Password:", "Passwort:", -250, -100, true},
    {false, "xxx", "xxx", -50, -100, true},
    {true, "OK", "OK", -200, -20, true},
    {true, "New", "Neu", -50, -20, true},
    {true, "Cancel", "Abbruch", 100, -20, true},
}};
// Row numbers count every entry of loginLines from 0, so the two "xxx" placeholders are rows 2 and
// 4.
constexpr i32 kNameLine = 2;
constexpr i32 kPasswordLine = 4;
constexpr i32 kLoginMaxLength = 8;
// Choice numbers count only the selectable entries: Name is 0, Password 1, OK 2, although OK is
// row 5 of the table.
constexpr i32 kChoiceOk = 2;
constexpr i32 kChoiceNew = 3;
constexpr i32 kChoiceCancel = 4;  // also Back
constexpr f32 kMessageSeconds = 2.0f;

// The two message lines below the form's buttons.
struct message {
  const char* english[2];
  const char* german[2];
};
constexpr message repeatPrompt = {{"Please re-enter", "the password:"}, {"Bitte das", "Passwort wiederholen:"}};
// The literal is split after \xfc because the letters b and e are hex digits and would be read as
// part of the escape.
constexpr message mismatch = {{"The password is:", "not correct"}, {"Passwort stimmt:", "nicht \xfc" "berein"}};
// The second text is empty but still takes a row, since removeMessage removes two rows whatever
// the message.
constexpr message pleaseWait = {{"Please wait", ""}, {"Bitte Warten", ""}};
constexpr message announced = {{"your name is", "now announced"}, {"Der Benutzername ist", "nun angemeldet"}};

constexpr std::array<front_end_line, 5> loggedInLines = {{
    {false, "you logged in", "LOGIN ERFOLGT"},
    {false, "", ""},
    {false, "Getting active channels...", "Hole aktive channels..."},
    {false, "", ""},
    {true, "Cancel", "Abbruch"},
}};

// Indexed by the client's error code, so code 2 reads "Password false". The German table needs the
// same length and order, as the range check uses the size of this one only.
constexpr std::array<const char*, 7> loginErrorEnglish = {"OK", "", "Password false", "Name is in use",
                                                           "User is BANNED", "Name exists", "Name Unknown"};
constexpr std::array<const char*, 7> loginErrorGerman = {"OK", "", "Passwort falsch", "Name wird benutzt",
                                                          "Benutzer ist BANNED", "Name existiert bereits",
                                                          "Name Unbekannt"};

ZS_object* lobbyClient(front_end* self) {
  world* w = static_cast<world*>(static_cast<ZS_object*>(self->world));
  return w ? static_cast<ZS_object*>(w->lobbyClient) : nullptr;
}

// Gives 0 when there is no world or client, so callers can compare states without a null check.
u32 clientState(front_end* self) {
  ZS_object* c = lobbyClient(self);
  return c ? c->stateId : 0;
}

bool chosenOrBack(front_end* self) { return front_end_backPressed(self) != 0 || front_end_chosen(self) >= 0; }

// Leaves the lobby for the main menu: the world deletes the lobby client.
[[noreturn]] void endLobby(front_end* self) {
  front_end_closeScreen(self, true);
  world* w = static_cast<world*>(static_cast<ZS_object*>(self->world));
  ZS_slotAs<void(ZS_object*)>(w, world_slotCancelToIdle)(w);
  front_end_setWorldState(self, world_stateMainMenu);
  // Does not return, so code placed after a call of endLobby would not run.
  ZS_state_leave();
}

// Appends to the current page, which must exist. The rows have to stay the last ones until
// removeMessage takes them off.
void addMessage(front_end* self, const message& m) {
  const std::array<front_end_line, 2> lines = {{
      {false, m.english[0], m.german[0], -500, 60},
      {false, m.english[1], m.german[1], -500, 90},
  }};
  front_end_addLines(self, static_cast<menu_page*>(self->menu), lines);
}

// Takes the last two rows without checking what they are. Called with no message shown, it would
// remove the form's own buttons.
void removeMessage(front_end* self) {
  auto* page = static_cast<menu_list*>(self->menu);
  menu_list_removeLastLine(page);
  menu_list_removeLastLine(page);
}

// One asterisk for each character of the text.
ZS_string* masked(const ZS_string* text) {
  // A password of five characters takes the first five stars. The text must not exceed 254
  // characters; the form's limit is 8.
  static const std::string stars(254, '*');
  return ZS_str_temp(stars.data(), text->length);
}

void addEmptyLabels(menu_page* page, int n) {
  for (int i = 0; i < n; ++i) menu_list_append(page, front_end_text(""), 0);
}

// The login form's cursor when the client replaced the form (a connection
// made again or lost deletes only the page): left over, it would take the
// next page as its own.
void deleteLoginCursor(front_end* self) {
  if (self->loginCursor) ZS_obj_delete(self->loginCursor);
}

void showNoLobbyServer(front_end* self) {
  deleteLoginCursor(self);
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), noServerLines);
  front_end_enterWait(self, front_end_slotNoLobbyServer, front_end_stateNoLobbyServer);
}

void noLobbyServer(front_end* self) {
  if (chosenOrBack(self)) endLobby(self);
}

// Field 0 is the name, any other value the password. The buffer must be reloaded together with the
// switch: login copies it into the selected field every frame and would otherwise write the name
// into the password.
void setLoginMode(front_end* self, i32 field) {
  self->loginField = field;
  settings* st = front_end_settings(self);
  if (st) ZS_str_assign(self->textBuffer, field == 0 ? st->login_name : self->loginPassword);
}

i32 getLoginMode(front_end* self) { return self->loginField; }

void deleteLoginForm(front_end* self) {
  front_end_deleteMenu(self);
  deleteLoginCursor(self);
}

void showLogin(front_end* self) {
  deleteLoginCursor(self);
  menu_page* page = front_end_newPage(self, menu_page_class());
  ZS_objref_assign(&self->loginCursor, login_cursor_create());
  front_end_addLines(self, page, loginLines);
  self->loginNameLine = kNameLine;
  self->loginPasswordLine = kPasswordLine;
  menu_list_setHighlight(page, -1);
  // Editing starts in the name field, so the buffer takes the stored name below. loginPassword is
  // not cleared, and the form still holds it after a failed login.
  self->loginField = 0;
  // The steps are 0 for the plain form, 1 for the wait for the repeated password, 2 while the
  // mismatch message shows and 3 for the wait for the client's answer.
  self->accountStep = 0;
  if (settings* st = front_end_settings(self)) ZS_str_assign(self->textBuffer, st->login_name);
  // A negative time means that no timed message is on the page.
  self->loginMessageTimer = -1.0f;
  front_end_enterWait(self, front_end_slotLogin, front_end_stateLogin);
}

// A new account's second entry of the password, compared on any choice.
void compareNewPassword(front_end* self, ZS_object* client) {
  removeMessage(self);
  if (ZS_str_equal(self->loginPassword, self->loginPasswordFirst)) {
    self->accountStep = 3;
    addMessage(self, pleaseWait);
    if (client)
      ZS_slotAs<void(ZS_object*, const ZS_string*, const ZS_string*)>(client, tbgs_client_slotCreateAccount)(
          client, front_end_settings(self)->login_name, self->loginPassword);
  } else {
    addMessage(self, mismatch);
    // Step 2 keeps the buttons inactive until the timer in login runs out, removes the message and
    // returns to step 0.
    self->accountStep = 2;
    self->loginMessageTimer = kMessageSeconds;
  }
}

void startNewAccount(front_end* self) {
  // A message still shown goes first, so that its end does not take the prompt.
  if (self->loginMessageTimer > 0) {
    removeMessage(self);
    self->loginMessageTimer = -1.0f;
  }
  // The first entry is saved before the field is emptied for the second one.
  ZS_str_assign(self->loginPasswordFirst, self->loginPassword);
  ZS_str_set(self->loginPassword, "");
  // With the password field selected, the buffer still holds the first entry, and login would copy
  // it back in the next frame. With the name field selected, the buffer holds the name and must
  // stay.
  if (self->loginField == 1) ZS_str_set(self->textBuffer, "");
  self->accountStep = 1;
  addMessage(self, repeatPrompt);
}

void login(front_end* self) {
  auto* page = static_cast<menu_list*>(self->menu);
  settings* st = front_end_settings(self);
  if (page == nullptr || st == nullptr) return;
  // Only messages with an end use the timer. The repeat prompt and "Please wait" leave it negative
  // and are removed by the step that follows them.
  if (self->loginMessageTimer > 0) {
    self->loginMessageTimer -= ZS_frame_dt;
    if (self->loginMessageTimer <= 0) {
      self->accountStep = 0;
      removeMessage(self);
    }
  }
  front_end_blinkCursor(self);
  i32 result = 0;
  lineEdit(self->textBuffer, &result, kLoginMaxLength, 0);
  // Both rows are drawn without a cursor first; the selected field's row is then overwritten with
  // the edited text and the cursor.
  menu_list_setLine(page, st->login_name, self->loginNameLine);
  menu_list_setLine(page, masked(self->loginPassword), self->loginPasswordLine);
  if (self->loginField == 0) {
    // The name goes straight into the settings on each frame, so leaving the field or the form
    // needs no separate save.
    ZS_str_assign(st->login_name, self->textBuffer);
    menu_list_setLine(page, ZS_str_concat(self->textBuffer, self->cursorText), self->loginNameLine);
  } else {
    ZS_str_assign(self->loginPassword, self->textBuffer);
    menu_list_setLine(page, ZS_str_concat(masked(self->textBuffer), self->cursorText), self->loginPasswordLine);
  }
  ZS_object* client = lobbyClient(self);
  if (self->accountStep == 3 && client && client->stateId == tbgs_client_stateAccountCreated) {
    removeMessage(self);
    addMessage(self, announced);
    self->loginMessageTimer = kMessageSeconds;
    // Unlike the mismatch, this message leaves the form usable at once, which is why
    // startNewAccount may find it still shown.
    self->accountStep = 0;
  }
  const i32 choice = front_end_backPressed(self) ? kChoiceCancel : menu_list_getChosen(page);
  if (choice < 0) return;
  // While an account step runs, no choice reaches the switch, not even Cancel or Back. In step 1
  // each choice means that the second entry is finished; in steps 2 and 3 it is dropped.
  if (self->accountStep != 0) {
    menu_list_setChosen(page, -1);
    if (self->accountStep == 1) compareNewPassword(self, client);
    return;
  }
  switch (choice) {
    case kChoiceOk:
      ZS_state_set(self, front_end_slotLoginPending, front_end_stateLoginPending);
      deleteLoginForm(self);
      if (client)
        ZS_slotAs<void(ZS_object*, const ZS_string*, const ZS_string*)>(client, tbgs_client_slotLogin)(
            client, st->login_name, self->loginPassword);
      // Leaves the function for good, so the case needs no break.
      ZS_state_leave();
    case kChoiceNew:
      // The choice has to be cleared, or the next frame would read it again in step 1 and compare
      // the still empty second entry.
      menu_list_setChosen(page, -1);
      startNewAccount(self);
      return;
    case kChoiceCancel:
      deleteLoginForm(self);
      endLobby(self);
    // Reached by choosing the Name or Password row, values 0 and 1, which start no action here.
    default:
      menu_list_setChosen(page, -1);
      return;
  }
}

// Waits for the login's answer; Back builds the login screen again, since
// an answer may never come (a late one only changes the client's state).
void loginPending(front_end* self) {
  const u32 state = clientState(self);
  if (state == tbgs_client_stateConnectedIdle) front_end_call(self, front_end_slotShowLoggedIn);
  if (state == tbgs_client_stateLoginFailed) front_end_call(self, front_end_slotShowLoginError);
  if (front_end_backPressed(self) != 0) front_end_call(self, front_end_slotShowLogin);
}

void showLoggedIn(front_end* self) {
  menu_page* page = front_end_newPage(self, menu_page_class());
  front_end_addLines(self, page, loggedInLines);
  addEmptyLabels(page, 2);
  // Starts the request whose progress loggedIn watches for in the client's state.
  if (ZS_object* c = lobbyClient(self)) ZS_slotAs<void(ZS_object*)>(c, tbgs_client_slotRequestChannels)(c);
  front_end_enterWait(self, front_end_slotLoggedIn, front_end_stateLoggedIn);
}

void loggedIn(front_end* self) {
  ZS_object* c = lobbyClient(self);
  // Tested before Cancel and Back, so the channel screen wins when both happen in the same frame.
  if (c && c->stateId == tbgs_client_stateChannelsRequested) {
    front_end_closeScreen(self, false);
    front_end_call(self, front_end_slotShowLobbyChannel);
    return;
  }
  if (!chosenOrBack(self)) return;
  if (c) {
    // The session and channel are closed while the client still exists, since endLobby has the
    // world delete it.
    ZS_slotAs<void(ZS_object*)>(c, tbgs_console_slotCloseSession)(c);
    ZS_slotAs<void(ZS_object*)>(c, tbgsbase_slotLeaveChannel)(c);
  }
  endLobby(self);
}

void showLoginError(front_end* self) {
  ZS_object* c = lobbyClient(self);
  const i32 code = c ? ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotGetLoginError)(c) : 0;
  menu_page* page = front_end_newPage(self, menu_page_class());
  const i32 language = front_end_language(self);
  // Another language gets only the empty labels added below. With no item to choose, Back is then
  // the way out.
  if (language == 0 || language == 1) {
    const bool english = language == 1;
    // Code 2 in English shows the number and "Password false"; a code such as 9 shows its number
    // and an empty reason instead of reading past the table.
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

// Returns to the login form for another try and leaves the client in place, unlike the other
// screens' Cancel.
void loginFailed(front_end* self) {
  if (!chosenOrBack(self)) return;
  front_end_closeScreen(self, true);
  front_end_call(self, front_end_slotShowLogin);
}

}  // namespace

// The table is static because the returned span only refers to it and must stay valid after the
// call.
std::span<const ZS_slotDef> front_end_lobbyLoginSlots() {
  static const ZS_slotDef slots[] = {
      {front_end_slotShowNoLobbyServer, ZS_fn<showNoLobbyServer>()},
      {front_end_slotShowLogin, ZS_fn<showLogin>()},
      {front_end_slotSetLoginMode, ZS_fn<setLoginMode>()},
      {front_end_slotGetLoginMode, ZS_fn<getLoginMode>()},
      {front_end_slotShowLoggedIn, ZS_fn<showLoggedIn>()},
      {front_end_slotShowLoginError, ZS_fn<showLoginError>()},
      {front_end_slotNoLobbyServer, ZS_fn<noLobbyServer>()},
      {front_end_slotLogin, ZS_fn<login>()},
      {front_end_slotLoginPending, ZS_fn<loginPending>()},
      {front_end_slotLoggedIn, ZS_fn<loggedIn>()},
      {front_end_slotLoginFailed, ZS_fn<loginFailed>()},
  };
  return slots;
}

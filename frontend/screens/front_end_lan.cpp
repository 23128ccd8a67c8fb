// The local-network screens of the front end: the LAN menu with its
// connection type, the joining path (player name, session list, waiting for
// the host) and the host's new-game screen; the join tag that joining
// machines put in front of their players' names. The host's player set-up
// screen is in front_end_lan_setup.cpp.
#include <array>
#include <cstdio>

#include "engine/core/random.h"
#include "engine/net/net_session.h"
#include "engine/script/utility.h"
#include "engine/text/translations.h"
#include "frontend/lobby/connect_screen.h"
#include "frontend/lobby/connection_list.h"
#include "frontend/lobby/session_list.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/widgets/menu_list.h"
#include "game/network/net_game.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

constexpr f32 kSettleSeconds = 0.5f;    // the LAN menu takes no choice this long
constexpr f32 kMessageSeconds = 2.5f;
constexpr i32 kNameChars = 8;
constexpr i32 kFirstNameLine = 5, kSecondNameLine = 6;  // the LAN menu's connection name
// Index 2 holds the blank third entry of both joinNameLines and newGameLines. Moving that entry in
// either table means changing this constant for both screens.
constexpr i32 kTypedLine = 2;           // the name being typed, on both text screens
constexpr i32 kWaitMessageLine = 7;

settings* st(front_end* self) { return front_end_settings(self); }
menu_list* page(front_end* self) { return static_cast<menu_list*>(self->menu); }
world* worldOf(front_end* self) { return static_cast<world*>(self->world); }

// Lets a leaving screen drop an object that may never have been created.
void deleteRef(ZS_objref& ref) {
  if (ref != nullptr) ZS_obj_delete(ref);
}

void setLine(front_end* self, const ZS_string* text, i32 index) {
  if (page(self) != nullptr) menu_list_setLine(page(self), text, index);
}

// Leaves for the LAN menu from one of its screens: the controller in its
// main state, the page gone.
void backToLanMenu(front_end* self) {
  // The close has to come first: showLanMenu builds a new page and reaches it through self->menu.
  front_end_closeScreen(self, false);
  front_end_call(self, front_end_slotShowLanMenu);
}

// ---------------------------------------------------------------- messages

// Three labels at the end of the page for 2.5 s; while they show, the
// screen's confirming item does nothing.
void showMessage(front_end* self, const std::array<front_end_line, 3>& lines) {
  const i32 language = front_end_language(self);
  // With another language nothing is added, so the timer must not start either. Otherwise
  // messageStep would later take three lines off the page that showMessage never put there.
  if (page(self) == nullptr || (language != 0 && language != 1)) return;
  front_end_addLines(self, static_cast<menu_page*>(self->menu), lines);
  self->lanMessageTimer = kMessageSeconds;
}

// Counts a shown message down by the frame time. Zero or less means that no message is up, so the
// removal happens just once, in the frame in which the timer goes from positive to zero or below.
void messageStep(front_end* self) {
  if (self->lanMessageTimer <= 0) return;
  self->lanMessageTimer -= ZS_frame_dt;
  if (self->lanMessageTimer > 0 || page(self) == nullptr) return;
  // The count matches the three-entry arrays that showMessage accepts. The labels must still be
  // the last lines of the page, so nothing else may be appended while a message shows.
  for (int i = 0; i < 3; ++i) menu_list_removeLastLine(page(self));
}

// The text screens' typing: one line-editor step on the text buffer, shown
// with the cursor in the typed line and stored in the settings' field.
template <typename Field>
void typeName(front_end* self, Field& field) {
  // The blink step runs first because cursorText is joined to the name below. The cursor goes into
  // the displayed line only; the settings' field gets the plain buffer. As the field is written
  // each frame, the name survives however the player leaves the screen.
  front_end_blinkCursor(self);
  i32 result = 0;
  lineEdit(self->textBuffer, &result, kNameChars, filterNameChar_name);
  setLine(self, ZS_str_concat(self->textBuffer, self->cursorText), kTypedLine);
  ZS_str_assign(field, self->textBuffer);
}

// ---------------------------------------------------------------- LAN menu

constexpr std::array<front_end_line, 8> lanMenuLines = {{
    {false, "Network - Local", "Netzwerk - Lokal"},
    {false, "", ""},
    {true, "New Game", "Neues Spiel"},
    {true, "join game", "Mitspielen"},
    {true, "connection", "Verbindungsart"},
    {true, "", ""},
    {true, "", ""},
    {true, "back", "Ende"},
}};
// Numbers of the entries flagged true in lanMenuLines, counted from 0. The connection item and the
// two lines of its name are items 2 to 4 and act as one, which is why item 3 has no constant of
// its own.
constexpr i32 kMenuNewGame = 0, kMenuJoin = 1, kMenuConnection = 2, kMenuSecondName = 4, kMenuBack = 5;

// Splits the name of the selected connection over two page lines. It indexes the list with the
// stored type, so the type has to be in range beforehand, as showLanMenu and lanMenu see to.
void showConnectionName(front_end* self) {
  auto* list = static_cast<connection_list*>(self->connectionList);
  if (page(self) == nullptr || list == nullptr) return;
  ZS_stringOf<connection_list_nameChars> first, second;
  first.init();
  second.init();
  connection_list_getLines(list, st(self)->dxPlayNetArt, first, second);
  menu_list_setLine(page(self), first, kFirstNameLine);
  menu_list_setLine(page(self), second, kSecondNameLine);
}

// Builds the page before the connection list, since showConnectionName needs both. The list
// belongs to this menu alone: it is made afresh on each entry and deleted by lanMenu on the way
// out.
void showLanMenu(front_end* self) {
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), lanMenuLines);
  world* w = worldOf(self);
  ZS_slotAs<void(ZS_object*)>(w, world_slotEnsureCamera2d)(w);
  auto* list = connection_list_create();
  ZS_objref_assign(&self->connectionList, list);
  // options.txt may hold any number: one outside the list is the first type.
  i32& type = st(self)->dxPlayNetArt;
  // The reference writes the corrected number into the settings themselves. With four connections,
  // a stored 7 or -1 becomes 0.
  if (type < 0 || type >= list->connectionCount) type = 0;
  showConnectionName(self);
  ZS_state_set(self, front_end_slotLanMenu, front_end_stateLanMenu);
  // Control does not come back from here, so code after a call of this slot would not run when the
  // slot is entered this way.
  ZS_state_leave();
}

void lanMenu(front_end* self) {
  if (self->timeInState < kSettleSeconds) return;
  // A back press wins over an item chosen in the same frame. Without either the value is negative
  // and the menu waits for the next frame.
  const i32 c = front_end_backPressed(self) ? kMenuBack : front_end_chosen(self);
  if (c < 0 || c > kMenuBack) return;
  if (c >= kMenuConnection && c <= kMenuSecondName) {
    const auto* list = static_cast<connection_list*>(self->connectionList);
    i32& type = st(self)->dxPlayNetArt;
    // Steps to the next connection and wraps. With four of them, 3 becomes 4 and then 0; without a
    // list the count is 0, so the type falls back to 0.
    if (++type >= (list == nullptr ? 0 : list->connectionCount)) type = 0;
    showConnectionName(self);
    // The choice stays on the page until it is cleared. Left in place, it would be read again next
    // frame and the type would run on through the list.
    menu_list_setChosen(page(self), -1);
    return;
  }
  // Past this point the menu is being left for certain, so the list and the page go before the
  // next screen builds its own.
  deleteRef(self->connectionList);
  front_end_closeScreen(self, false);
  switch (c) {
    case kMenuNewGame: front_end_call(self, front_end_slotShowMatchOptionsLan); break;
    case kMenuJoin: front_end_call(self, front_end_slotShowLanJoin); break;
    // Only kMenuBack gets here: the range test and the connection branch have dealt with the other
    // values.
    default: front_end_call(self, front_end_slotShowMainMenu); break;
  }
}

void showMatchOptionsLan(front_end* self) {
  // The match options screen takes its origin as an argument; this slot exists to supply the LAN
  // one.
  ZS_slotAs<void(ZS_object*, i32)>(self, front_end_slotShowMatchOptions)(self, front_end_originLan);
}

// ---------------------------------------------------------------- join tag

void makeRandomNumberText(front_end* self, ZS_string* out) {
  // The product is cut down to a whole number: a draw of 0.0427 gives 42 and the text "0042".
  const i32 n = static_cast<i32>(ZXrandomFloat() * 1000.0f);
  char text[8];
  // Zero padding gives small numbers four digits too, so the player's name starts at the same
  // place behind the tag.
  std::snprintf(text, sizeof text, "%04d", n);
  ZS_str_set(out, text);
  // Keeps the number that went into the text, so that getJoinField reports the same tag. Each call
  // draws a new one and replaces the old, so a call after joining would make the two differ.
  self->joinTag = n;
}

i32 getJoinField(front_end* self) { return self->joinTag; }

// Hands out the name as typed, without the tag in front.
void getJoinName(front_end* self, ZS_string* out) { ZS_str_assign(out, st(self)->dxplay_mitspiel_name); }

// ---------------------------------------------------------------- player name (joining)

constexpr std::array<front_end_line, 5> joinNameLines = {{
    {false, "Join game", "Mitspielen", -500, -150},
    {false, "Player name:", "Spielername:", -190, -50, true},
    {false, "", "", 60, -50, true},
    {true, "Join", "Mitspielen", -150, 0, true},
    {true, "Back", "Zur\xfc" "ck", -150, 50, true},
}};
constexpr i32 kJoinJoin = 0, kJoinBack = 1;

// The message lines of both text screens: three labels at the page's end.
constexpr std::array<front_end_line, 3> noNameMessage = {{
    {false, "Please insert", "Bitte geben Sie", -500, 100},
    {false, "your name", "Ihren Spielernamen an", -500, 130},
    {false, "", "", -500, 160},
}};
constexpr std::array<front_end_line, 3> joinUnsupportedMessage = {{
    {false, "this connection", "Diese Verbindung wird", -500, 100},
    {false, "is not supported", "von Ihrem Computer", -500, 130},
    {false, "by your computer", "leider nicht unterst\xfctzt", -500, 160},
}};

// Loads the edit buffer from the settings before the state starts. typeName copies the buffer back
// each frame, so a buffer left over from another screen would overwrite the stored name in the
// first frame.
void showLanJoin(front_end* self) {
  front_end_setWorldState(self, world_stateLanWaitServer);
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), joinNameLines);
  ZS_str_assign(self->textBuffer, st(self)->dxplay_mitspiel_name);
  // The player may have left a text screen while its message was still up. A timer carried over
  // from there would make messageStep remove three lines of this new page.
  self->lanMessageTimer = -1;
  front_end_enterWait(self, front_end_slotLanJoinName, front_end_stateLanJoinName);
}

// One frame of the name screen. The message and the typing are handled before the choice, so the
// name tested and sent below includes this frame's key. Back works even while a message shows.
void lanJoinName(front_end* self) {
  messageStep(self);
  settings* s = st(self);
  typeName(self, s->dxplay_mitspiel_name);
  const i32 c = front_end_backPressed(self) ? kJoinBack : front_end_chosen(self);
  if (c == kJoinBack) {
    backToLanMenu(self);
    return;
  }
  if (c != kJoinJoin) return;
  // Cleared before the message test, so a press made during a message is dropped instead of taking
  // effect when the message ends.
  menu_list_setChosen(page(self), -1);
  if (self->lanMessageTimer > 0) return;
  if (s->dxplay_mitspiel_name.length == 0) {
    showMessage(self, noNameMessage);
    return;
  }
  ZS_stringOf<254> name;
  name.init();
  // The tag goes in first and the name is appended: tag 42 and the name "Anna" make "0042Anna".
  // The name in the settings stays untagged.
  makeRandomNumberText(self, name);
  ZS_str_append(name, s->dxplay_mitspiel_name);
  char text[256];
  ZS_str_copy_out(name, text, sizeof text);
  // On success the client stays open and the session list takes over. On failure the player stays
  // on this page with the message, the network is stopped again, and another attempt can follow.
  if (ZXnetClientCreate(s->dxPlayNetArt, text, 0)) {
    front_end_deleteMenu(self);
    front_end_call(self, front_end_slotShowJoinGame);
    return;
  }
  showMessage(self, joinUnsupportedMessage);
  ZXnetStop();
}

// ---------------------------------------------------------------- session list

constexpr std::array<front_end_line, 3> joinGameLines = {{
    {false, "Join game", "Mitspielen", -500, -200},
    {true, "Join game", "Mitspielen", -200, 180, true},
    {true, "Back", "Zur\xfc" "ck", 50, 180, true},
}};
constexpr i32 kSessionsJoin = 0, kSessionsBack = 1;

// Creates the session list and the connect screen together. Both outlive this page when the player
// joins, because the waiting screen still reads the connect screen's status; they are deleted
// there on cancel, or in joinGame on Back.
void showJoinGame(front_end* self) {
  front_end_setWorldState(self, world_stateLanWaitServer);
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), joinGameLines);
  ZS_objref_assign(&self->sessionList, session_list_create());
  ZS_objref_assign(&self->connectScreen, connect_screen_create());
  front_end_enterWait(self, front_end_slotJoinGame, front_end_stateJoinGame);
}

// Joining follows a fixed order: the list confirms its choice, the chosen index goes to the
// connect screen, and only then is the list stopped. Without a list, index 0 is used. With nothing
// chosen the function does nothing and runs again next frame.
void joinGame(front_end* self) {
  const i32 c = front_end_backPressed(self) ? kSessionsBack : front_end_chosen(self);
  if (c == kSessionsJoin) {
    auto* list = static_cast<session_list*>(self->sessionList);
    auto* screen = static_cast<connect_screen*>(self->connectScreen);
    if (list != nullptr) session_list_confirmChoice(list);
    if (screen != nullptr) connect_screen_connect(screen, list == nullptr ? 0 : session_list_chosenIndex(list));
    front_end_deleteMenu(self);
    // Stopped but not deleted; the reference is kept until waitingForLanServer drops it.
    if (list != nullptr) session_list_stop(list);
    // Registered before the waiting screen is entered, so that the handlers are in place while the
    // player waits for the host.
    netRegisterHandlers();
    front_end_call(self, front_end_slotWaitForLanServer110);
  } else if (c == kSessionsBack) {
    // Back takes down both objects and the client that lanJoinName opened, so a later attempt
    // starts with a new client.
    deleteRef(self->sessionList);
    deleteRef(self->connectScreen);
    ZXnetStop();
    backToLanMenu(self);
  }
}

// ---------------------------------------------------------------- waiting for the host

constexpr std::array<front_end_line, 10> waitLines = {{
    {false, "Join game", "Mitspielen"},
    {false, "", ""},
    {false, "please wait while ", "Bitte auf den Server"},
    {false, "the server starts", "und die anderen"},
    {false, "the game...", "Mitspieler warten..."},
    {false, "", ""},
    {false, "network message:", "Netzwerk-Meldung:"},
    {false, "", ""},
    {false, "", ""},
    {true, "cancel", "Abbruch"},
}};

// Builds the waiting page and nothing more; the change of state is left to waitForLanServer. The
// status line's index is kept in the object, where waitingForLanServer finds it.
void showWaitForServer(front_end* self) {
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), waitLines);
  self->waitMessageLine = kWaitMessageLine;
  world* w = worldOf(self);
  ZS_slotAs<void(ZS_object*)>(w, world_slotEnsureCamera2d)(w);
}

void waitForLanServer(front_end* self) {
  front_end_setWorldState(self, world_stateLanWaitServer);
  showWaitForServer(self);
  ZS_state_set(self, front_end_slotWaitForLanServer, front_end_stateWaitForLanServer);
  // Ends the running state code at once, so waitingForLanServer begins with the page already
  // built.
  ZS_state_leave();
}

// Refreshes the status text each frame and watches for the cancel. A missing connect screen costs
// only the status line; the player can still leave.
void waitingForLanServer(front_end* self) {
  if (auto* screen = static_cast<connect_screen*>(self->connectScreen)) {
    ZS_stringOf<254> status;
    status.init();
    connect_screen_getStatusText(screen, status);
    setLine(self, ZS_translate(status), self->waitMessageLine);
  }
  // The page has a single item, so any chosen value means cancel and its number need not be
  // tested.
  if (front_end_backPressed(self) == 0 && front_end_chosen(self) < 0) return;
  // The session is closed while the connect screen and the list still exist; they are deleted
  // before the LAN menu opens.
  netCloseSession();
  deleteRef(self->sessionList);
  deleteRef(self->connectScreen);
  backToLanMenu(self);
}

// ---------------------------------------------------------------- new game (hosting)

constexpr std::array<front_end_line, 9> newGameLines = {{
    {false, "New game", "Neues Spiel", -500, -200},
    {false, "gamename:", "Spielname:", -150, -140, true},
    {false, "", "", 60, -140, true},
    {true, "Local players:", "Lokale Spieler:", -250, -80, true},
    {false, "5", "5", 60, -80, true},
    {true, "game Mode", "Spiel Modus", -500, -30},
    {false, "", "", -500, 0},
    {true, "create", "Erstellen", -500, 40},
    {true, "back", "Zur\xfc" "ck", -500, 70},
}};
// Positions in newGameLines, labels included. The "5" standing there is replaced by the real
// number in the first frame of lanNewGame.
constexpr i32 kLocalPlayersLine = 4, kModeLine = 6;
constexpr i32 kNewLocalPlayers = 0, kNewMode = 1, kNewCreate = 2, kNewBack = 3;

constexpr std::array<front_end_line, 3> noGameNameMessage = {{
    {false, "you should", "Bitte geben Sie", -500, 100},
    {false, "enter a name", "einen Namen f\xfcr", -500, 130},
    {false, "for the game!", "das Spiel ein!", -500, 160},
}};
constexpr std::array<front_end_line, 3> hostUnsupportedMessage = {{
    {false, "this connection", "Diese Verbindung wird", -500, 100},
    {false, "is not supported", "von Ihrem Computer", -500, 130},
    {false, "by your computer", "nicht unterst\xfctzt", -500, 160},
}};

// Both ends are held: with a limit of 7, a count of 0 gives 1 and a count of 9 gives 7.
i32 clampLocalPlayers(i32 n, i32 most) { return n < 1 ? 1 : (n > most ? most : n); }

void showLanNewGame(front_end* self) {
  front_end_setWorldState(self, world_stateLanWaitServer);
  menu_page* p = front_end_newPage(self, menu_page_class());
  front_end_addLines(self, p, newGameLines);
  self->localPlayersLine = kLocalPlayersLine;
  self->lanModeLine = kModeLine;
  settings* s = st(self);
  ZS_str_assign(self->textBuffer, s->dxplay_spiel_name);
  self->lanMessageTimer = -1;
  s->lok_spieler = clampLocalPlayers(s->lok_spieler, 8);
  front_end_setupMode(self);
  // The highlight starts on "create", so a player content with the stored settings can confirm
  // straight away.
  menu_list_setHighlight(p, kNewCreate);
  front_end_enterWait(self, front_end_slotLanNewGame, front_end_stateLanNewGame);
}

// Draws the current values first and then applies input, so a changed player count or mode appears
// in the next frame.
void lanNewGame(front_end* self) {
  settings* s = st(self);
  setLine(self, ZS_str_from_int(s->lok_spieler), self->localPlayersLine);
  // The mode text comes in three parts, of which the page shows the second and third joined
  // together.
  ZS_stringOf<254> mode[3];
  for (auto& m : mode) m.init();
  front_end_showModeLine(self, mode[0], mode[1], mode[2], front_end_setupMode(self));
  setLine(self, ZS_str_concat(mode[1], mode[2]), self->lanModeLine);
  if (page(self) != nullptr) s->lok_spieler += menu_list_getLastDeltaX(page(self));
  // Sideways changes stop at the ends: one step down from 1 stays at 1, one step up from 7 stays
  // at 7. Choosing the item instead goes round, from 7 to 1.
  s->lok_spieler = clampLocalPlayers(s->lok_spieler, 7);
  messageStep(self);
  typeName(self, s->dxplay_spiel_name);
  const i32 c = front_end_backPressed(self) ? kNewBack : front_end_chosen(self);
  switch (c) {
    case kNewLocalPlayers:
      if (++s->lok_spieler > 7) s->lok_spieler = 1;
      menu_list_setChosen(page(self), -1);
      return;
    case kNewMode:
      menu_list_setChosen(page(self), -1);
      // Modes run from 1 to 5 and wrap, so 5 is followed by 1.
      if (++s->mlMode > 5) s->mlMode = 1;
      return;
    case kNewCreate: {
      // As on the join screen, the choice is used up before the message test, so a press during a
      // message is lost, not postponed.
      menu_list_setChosen(page(self), -1);
      if (self->lanMessageTimer > 0) return;
      if (s->dxplay_spiel_name.length == 0) {
        showMessage(self, noGameNameMessage);
        return;
      }
      char name[64];
      // The server call takes a plain character array, so the name is copied out of the engine's
      // string type first.
      ZS_str_copy_out(s->dxplay_spiel_name, name, sizeof name);
      // At most 9 - lok_spieler network players, the host's own included.
      if (ZXnetServerCreate(s->dxPlayNetArt, 8 - s->lok_spieler, name, 0)) {
        // The session stays open here: the player set-up screen goes on with it and receives its
        // traffic.
        front_end_deleteMenu(self);
        front_end_call(self, front_end_slotShowLanPlayerSetup);
        return;
      }
      showMessage(self, hostUnsupportedMessage);
      ZXnetStop();
      return;
    }
    case kNewBack:
      ZXnetStop();
      backToLanMenu(self);
      return;
    default: return;
  }
}

}  // namespace

// Ties the slot numbers to the functions above; front_end_call and the states reach the screens
// through these numbers. The table is static, so the returned span stays valid after the call.
std::span<const ZS_slotDef> front_end_lanSlots() {
  // Two pairs are easily confused: the slot ending in 110 builds the waiting page and enters its
  // state, while the similar one without the number is the step that runs in that state.
  static const ZS_slotDef slots[] = {
      {front_end_slotShowLanMenu, ZS_fn<showLanMenu>()},
      {front_end_slotShowConnectionName, ZS_fn<showConnectionName>()},
      {front_end_slotShowLanJoin, ZS_fn<showLanJoin>()},
      {front_end_slotMakeRandomNumberText, ZS_fn<makeRandomNumberText>()},
      {front_end_slotGetJoinField, ZS_fn<getJoinField>()},
      {front_end_slotGetJoinName, ZS_fn<getJoinName>()},
      {front_end_slotShowJoinGame, ZS_fn<showJoinGame>()},
      {front_end_slotShowWaitForServer, ZS_fn<showWaitForServer>()},
      {front_end_slotWaitForLanServer110, ZS_fn<waitForLanServer>()},
      {front_end_slotShowMatchOptionsLan, ZS_fn<showMatchOptionsLan>()},
      {front_end_slotShowLanNewGame, ZS_fn<showLanNewGame>()},
      {front_end_slotLanMenu, ZS_fn<lanMenu>()},
      {front_end_slotLanJoinName, ZS_fn<lanJoinName>()},
      {front_end_slotJoinGame, ZS_fn<joinGame>()},
      {front_end_slotWaitForLanServer, ZS_fn<waitingForLanServer>()},
      {front_end_slotLanNewGame, ZS_fn<lanNewGame>()},
  };
  return slots;
}

// The internet lobby's screens after the login: the channel screen (the
// hub, with the chat on the same page), the score table, the active
// channels with the create-channel form, the active games, the create-game
// form, the wait for the host of a joined game and the two message screens
// of a failed join or creation. Every lobby operation is a call to the
// world's lobby client; the screens only show and collect.
#include <algorithm>
#include <array>
#include <string>

#include "engine/script/script_helpers.h"
#include "engine/script/utility.h"
#include "frontend/lobby/channel_list.h"
#include "frontend/lobby/create_channel_cursor.h"
#include "frontend/lobby/create_game_cursor.h"
#include "frontend/lobby/game_list.h"
#include "frontend/lobby/lobby_list_view.h"
#include "frontend/lobby/lobby_text_window.h"
#include "frontend/lobby/tbgs_client.h"
#include "frontend/screens/front_end_screens.h"
#include "game/network/net_game.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

using Text = const ZS_string*;

// During this time lobbyChannel clears the choice on each step: one made at 0.3 s is lost, one
// made at 0.5 s or later counts.
constexpr f32 kChannelSettleSeconds = 0.5f;  // the channel screen drops choices this long
// How long createChannelSent waits after a channel was sent before the list of channels is opened
// and asked for again.
constexpr f32 kChannelSentSeconds = 0.2f;
constexpr f32 kGameListSeconds = 10.0f;      // the active games are asked for again this often
// Until this much time has passed, the wait for the host neither shows the game's name nor accepts
// a cancel.
constexpr f32 kWaitSettleSeconds = 1.5f;
constexpr f32 kChannelPageDepth = 45.0f;
constexpr f32 kScorePageDepth = 40.0f;
// The length limit given to lineEdit for the name and the password of both forms.
constexpr i32 kFormNameChars = 8;
constexpr i32 kMaxLocalPlayers = 7;
constexpr i32 kScoreRows = 10;  // user entries read for the table, the first being "TO ALL"

// The channel screen.
constexpr std::array<front_end_line, 9> channelLines = {{
    {false, "TBGS - KNALLFIX", "TBGS - KNALLFIX", -500, -300},
    {true, "Channel", "Kanal", -400, -200, true},
    {true, "Create", "Erstellen", -400, -155, true},
    {true, "Connect to", "Mitspielen", -400, -110, true},
    {true, "Scores", "Scores", -400, -65, true},
    {true, "Chat", "Chat", -400, -20, true},
    {true, "Leave", "Verlassen", -400, 25, true},
    {false, "Channel:", "Kanal:", -220, -275},
    {false, "", "", -220, -250},
}};
// This index counts all the lines of the table, headings included, while the enum below counts
// only the choosable ones. Adding a line above it shifts this number.
constexpr i32 kChannelNameLine = 8;
enum : i32 { kHubChannel, kHubCreate, kHubConnect, kHubScores, kHubChat, kHubLeave };

// Back is the only choosable line, so it is item 0, which lobbyScores tests for. The literal is
// split after \xfc because a hex escape takes every hex digit that follows, and the "c" of "ck"
// would become part of it.
constexpr std::array<front_end_line, 3> scoreLines = {{
    {false, "KNALLFIX SCORES", "KNALLFIX SCORES", -500, -210},
    {false, "", "", -500, -180},
    {true, "Back", "Zur\xfc" "ck", -500, 170},
}};
// Headings and values have separate x positions, so a short number can stand further right than
// the start of its heading: "Rank" begins at 50, its values at 80.
struct column {
  const char* heading;
  f32 headingX;
  f32 valueX;
};
// Number, name, rank (third value), rating (second), wins (fourth).
constexpr std::array<column, 5> scoreColumns = {{
    {"Nr", -370, -370}, {"Name", -255, -255}, {"Rank", 50, 80}, {"Rating", 150, 180}, {"Wins", 290, 320}}};

constexpr std::array<front_end_line, 4> activeChannelLines = {{
    {false, "Active Channels", "Aktive Kan\xe4le", -500, -210},
    {true, "Join", "Betreten", -700, 200},
    {true, "Create", "Erstellen", -500, 200},
    {true, "Back", "Zur\xfc" "ck", -300, 200},
}};
enum : i32 { kChannelsJoin, kChannelsCreate, kChannelsBack };

constexpr std::array<front_end_line, 7> createChannelLines = {{
    {false, "Create Channel", "KANAL ERSTELLEN", -500, -180},
    {true, "Name:", "Name:", -250, -120, true},
    {false, "xxx", "xxx", -50, -120, true},
    {true, "Password:", "Passwort:", -250, -80, true},
    {false, "xxx", "xxx", -50, -80, true},
    {true, "OK", "OK", -200, -20, true},
    {true, "Cancel", "Abbruch", 100, -20, true},
}};
// Items 0 and 1 are "Name:" and "Password:"; the "xxx" lines are not choosable and take no number.
// createChannel treats every item below kChannelFormOk as a field, so new fields belong before it.
enum : i32 { kChannelFormOk = 2, kChannelFormCancel = 3 };

constexpr std::array<front_end_line, 3> activeGameLines = {{
    {false, "Active Games", "Aktive Spiele", -500, -215},
    {true, "Play", "Spielen", -700, 200},
    {true, "Back", "Zur\xfc" "ck", -300, 200},
}};
enum : i32 { kGamesPlay, kGamesBack };

constexpr std::array<front_end_line, 11> createGameLines = {{
    {false, "Create Game", "SPIEL ERSTELLEN", -500, -190},
    {true, "Name:", "Name:", -250, -130, true},
    {false, "xxx", "xxx", -50, -130, true},
    {true, "Password:", "Passwort:", -250, -90, true},
    {false, "xxx", "xxx", -50, -90, true},
    {true, "Local players:", "Lokale Spieler:", -250, -50, true},
    {false, "5", "5", 60, -50, true},
    {true, "Game mode", "Spiel Modus", -500, -10},
    {false, "", "", -500, 20},
    {true, "OK", "OK", -200, 60, true},
    {true, "Back", "Zur\xfc" "ck", 100, 60, true},
}};
enum : i32 { kGameFormPlayers = 2, kGameFormMode, kGameFormOk, kGameFormBack };

world* worldOf(front_end* self) { return static_cast<world*>(static_cast<ZS_object*>(self->world)); }
menu_list* page(front_end* self) { return static_cast<menu_list*>(static_cast<ZS_object*>(self->menu)); }

// Gives null when there is no world or the world has no lobby client, so callers test the result
// before using it. ZS_slotAs is told the signature at each call, and it has to match the operation
// behind the slot.
ZS_object* client(front_end* self) {
  world* w = worldOf(self);
  return w ? static_cast<ZS_object*>(w->lobbyClient) : nullptr;
}

// A call of the lobby client's operation without arguments, nothing without a client.
void clientCall(front_end* self, int slot) {
  if (ZS_object* c = client(self)) ZS_slotAs<void(ZS_object*)>(c, slot)(c);
}
void clientFlag(front_end* self, int slot, i32 flag) {
  if (ZS_object* c = client(self)) ZS_slotAs<void(ZS_object*, i32)>(c, slot)(c, flag);
}

void deleteRef(ZS_objref& ref) {
  if (ref) ZS_obj_delete(ref);
}

// The chosen item with Back counting as the given item.
i32 choice(front_end* self, i32 back) { return front_end_backPressed(self) ? back : front_end_chosen(self); }

// -1 stands for no choice. A screen that stays open after handling an item has to call this, or
// its next step would find the same item chosen and handle it again.
void resetChosen(front_end* self) {
  if (page(self)) menu_list_setChosen(page(self), -1);
}

// Does nothing without a page or with an index outside the page's lines, so callers need not check
// either.
void setLine(front_end* self, Text text, i32 line) {
  if (page(self) && line >= 0 && line < menu_list_lineCount(page(self))) menu_list_setLine(page(self), text, line);
}

// One mask character for each character of the text.
ZS_string* masked(Text text) {
  // Built once, on the first call. 254 stars cover the longest text the 254-character strings here
  // can hold; a longer text would read past the end. A password of 3 characters gives the first 3
  // stars.
  static const std::string stars(254, '*');
  return ZS_str_temp(stars.data(), static_cast<size_t>(text->length));
}

void closeSessionIfOpen(front_end* self) {
  auto* c = static_cast<tbgs_client*>(client(self));
  if (c && c->sessionOpen) tbgs_console_closeSession(c);
}

// A new page without the backdrop, as the world's and the controller's page.
menu_page* newPlainPage(front_end* self) {
  menu_page* p = menu_page_create(menu_page_class());
  ZS_objref_assign(&worldOf(self)->menu, p);
  ZS_objref_assign(&self->menu, p);
  return p;
}

// The channel screen.

void lobbyRefresh(front_end* self) {
  ZS_stringOf<254> name;
  name.init();
  if (ZS_object* c = client(self)) ZS_slotAs<void(ZS_object*, ZS_string*)>(c, tbgs_client_slotGetCurrentChannel)(c, name);
  setLine(self, name, self->lobbyChannelLine);
}

void showLobbyChannel(front_end* self) {
  menu_page* p = newPlainPage(self);
  clientCall(self, tbgs_client_slotCreateListView);
  front_end_addLines(self, p, channelLines);
  // Must be set before lobbyRefresh below, which writes the channel name to this line.
  self->lobbyChannelLine = kChannelNameLine;
  p->position[2] = kChannelPageDepth;
  lobbyRefresh(self);
  clientFlag(self, tbgs_client_slotSetChatVisible, 1);
  // The chat is shown but takes no typing yet; it becomes active only when the Chat item is
  // chosen.
  clientFlag(self, tbgs_client_slotSetChatActive, 0);
  front_end_enterWait(self, front_end_slotLobbyChannel, front_end_stateLobbyChannel);
}

// Leaves the lobby for the main menu; the world deletes the lobby client.
[[noreturn]] void leaveLobby(front_end* self) {
  clientFlag(self, tbgs_client_slotSetChatVisible, 0);
  // The session and the channel are closed here while the client still exists; after the world's
  // cancel below there is no client left to ask.
  if (ZS_object* c = client(self)) {
    ZS_slotAs<void(ZS_object*)>(c, tbgs_console_slotCloseSession)(c);
    ZS_slotAs<void(ZS_object*)>(c, tbgsbase_slotLeaveChannel)(c);
  }
  front_end_closeScreen(self, true);
  world* w = worldOf(self);
  ZS_slotAs<void(ZS_object*)>(w, world_slotCancelToIdle)(w);
  front_end_setWorldState(self, world_stateMainMenu);
  // Ends the running step without returning to the caller, which is what [[noreturn]] promises.
  // lobbyChannel relies on it: nothing after its call of leaveLobby runs for the Leave item.
  ZS_state_leave();
}

void lobbyChannel(front_end* self) {
  lobbyRefresh(self);
  // lobbyChat leaves the Chat item chosen when Back ends it. The reset made here while the screen
  // settles clears that choice, so the chat is not opened again at once.
  if (self->timeInState < kChannelSettleSeconds) return resetChosen(self);
  // Takes the typing away from the chat again after a return from lobbyChat, which had switched it
  // on.
  clientFlag(self, tbgs_client_slotSetChatActive, 0);
  const i32 c = choice(self, kHubLeave);
  if (c < 0 || c > kHubLeave) return;
  // Chat is the one item that keeps the page: only the state changes, and the chat view on the
  // same page becomes active.
  if (c == kHubChat) {
    resetChosen(self);
    clientFlag(self, tbgs_client_slotSetChatActive, 1);
    ZS_state_set(self, front_end_slotLobbyChat, front_end_stateLobbyChat);
    ZS_state_leave();
  }
  if (c == kHubLeave) leaveLobby(self);
  // From here on the page is given up for another screen. The chat is hidden separately because it
  // belongs to the client and does not go away with the menu.
  clientFlag(self, tbgs_client_slotSetChatVisible, 0);
  front_end_deleteMenu(self);
  // Chat and Leave have been dealt with above, so default can only be kHubScores.
  switch (c) {
    case kHubChannel: front_end_call(self, front_end_slotShowActiveChannels); break;
    case kHubCreate: front_end_call(self, front_end_slotShowMatchOptionsNet); break;
    case kHubConnect: front_end_call(self, front_end_slotShowActiveGames); break;
    default: front_end_call(self, front_end_slotShowLobbyScores); break;
  }
}

// The chat keeps its item chosen, so the page's own navigation stays still
// while the chat view takes the keys.
void lobbyChat(front_end* self) {
  if (page(self) == nullptr) return;
  menu_list_setChosen(page(self), kHubChat);
  if (front_end_backPressed(self)) {
    ZS_state_set(self, front_end_slotLobbyChannel, front_end_stateLobbyChannel);
    ZS_state_leave();
  }
  auto* c = static_cast<tbgs_client*>(client(self));
  // Typing is passed on only while the highlight is on the Chat item.
  if (c == nullptr || menu_list_getHighlight(page(self)) != kHubChat) return;
  clientFlag(self, tbgs_client_slotSetChatActive, 1);
  ZS_object* view = c->listView;
  ZS_object* chat = c->chatWindow;
  if (view == nullptr || chat == nullptr) return;
  ZS_stringOf<254> entry;
  entry.init();
  // The text being typed is held by the list view. It is fetched on each step and set as the extra
  // line of the chat window, so the player sees the entry while typing.
  ZS_slotAs<void(ZS_object*, ZS_string*)>(view, lobby_list_view_slotTakeInputText)(view, entry);
  ZS_slotAs<void(ZS_object*, Text)>(chat, lobby_text_window_slotSetExtraLine)(chat, entry);
}

// The score table.

void addMarked(menu_page* p, Text text, f32 x, f32 y) {
  menu_page_addTextAt(p, text, x, y);
  menu_page_markLine(p, menu_list_lineCount(p) - 1);
}

// Builds the table as a page of its own, apart from the menu with the Back item. A previous table
// is deleted first, so the slot can be called again to refresh the scores. Without a client only
// the headings appear.
void fillLobbyScores(front_end* self) {
  deleteRef(self->lobbyScorePage);
  menu_page* p = menu_page_create(menu_page_class());
  p->position[2] = kScorePageDepth;
  menu_list_lock(p);
  ZS_objref_assign(&self->lobbyScorePage, p);
  for (const column& k : scoreColumns) addMarked(p, front_end_text(k.heading), k.headingX, -160);
  ZS_object* c = client(self);
  if (c == nullptr) return;
  // Entry 0 is skipped by the loop, so at most 9 rows are drawn: 4 entries give rows 1 to 3, 30
  // entries give rows 1 to 9, and 0 or 1 entries give none.
  const i32 n = std::min(ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotCountUsers)(c), kScoreRows);
  ZS_stringOf<32> name;
  name.init();
  for (i32 i = 1; i < n; ++i) {
    // Row 1 lands at -105 and row 9 at 95, between the headings at -160 and the Back item at 170.
    const f32 y = -130.0f + 25.0f * static_cast<f32>(i);
    // Cleared for each row, so a value the client does not fill in shows as 0 and not as the
    // number of the row before. v[0] and v[4] are fetched because the operation needs five
    // targets, but are not shown.
    i32 v[5] = {};
    ZS_slotAs<void(ZS_object*, i32, ZS_string*, i32*, i32*, i32*, i32*, i32*)>(c, tbgs_client_slotGetUser)(
        c, i, name, &v[0], &v[1], &v[2], &v[3], &v[4]);
    addMarked(p, ZS_str_from_int(i), scoreColumns[0].valueX, y);
    addMarked(p, name, scoreColumns[1].valueX, y);
    addMarked(p, ZS_str_from_int(v[2]), scoreColumns[2].valueX, y);
    addMarked(p, ZS_str_from_int(v[1]), scoreColumns[3].valueX, y);
    addMarked(p, ZS_str_from_int(v[3]), scoreColumns[4].valueX, y);
  }
}

void showLobbyScores(front_end* self) {
  front_end_addLines(self, newPlainPage(self), scoreLines);
  fillLobbyScores(self);
  front_end_enterWait(self, front_end_slotLobbyScores, front_end_stateLobbyScores);
}

// The Back key and the Back item both give 0, and no choice gives a negative number, which keeps
// the screen open. The table has its own reference, so it is deleted in addition to the menu.
void lobbyScores(front_end* self) {
  if (choice(self, 0) != 0) return;
  deleteRef(self->lobbyScorePage);
  front_end_deleteMenu(self);
  front_end_call(self, front_end_slotShowLobbyChannel);
}

// The active channels and the create-channel form.

void showActiveChannels(front_end* self) {
  // The request goes out before the page and the list are built.
  clientCall(self, tbgs_client_slotRequestChannels);
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), activeChannelLines);
  ZS_object* list = ZS_obj_create(channel_list_class());
  ZS_objref_assign(&self->channelList, list);
  ZS_slotAs<ZS_object*(ZS_object*)>(list, ZS_slotInit)(list);
  front_end_enterWait(self, front_end_slotActiveChannels, front_end_stateActiveChannels);
}

// Join keeps the screen open: it enters the selected channel, fills the list again and clears the
// choice. Only Create and Back go on to the deletions at the end.
void activeChannels(front_end* self) {
  const i32 c = choice(self, kChannelsBack);
  if (c < 0) return;
  if (c == kChannelsJoin) {
    if (ZS_object* list = self->channelList) {
      ZS_stringOf<254> name;
      name.init();
      ZS_slotAs<void(ZS_object*, ZS_string*)>(list, channel_list_slotGetSelectedName)(list, name);
      // An empty list selects no channel: nothing to join, the current one stays.
      ZS_object* cl = client(self);
      if (cl != nullptr && ZS_str_len(name) > 0) ZS_slotAs<void(ZS_object*, Text)>(cl, tbgs_client_slotJoinChannel)(cl, name);
      ZS_slotAs<void(ZS_object*)>(list, channel_list_slotFill)(list);
    }
    return resetChosen(self);
  }
  deleteRef(self->channelList);
  front_end_deleteMenu(self);
  front_end_call(self, c == kChannelsCreate ? front_end_slotShowCreateChannel : front_end_slotShowLobbyChannel);
}

// Loads the shared typing buffer with the current value of the chosen field: 0 is the name,
// anything else the password. Buffer and field number must change together, because the next
// typing step copies the buffer into the selected field and would otherwise overwrite it with the
// other field's text.
void selectChannelField(front_end* self, i32 field) {
  self->channelField = field;
  ZS_str_assign(self->textBuffer, field == 0 ? front_end_settings(self)->channel_name.str() : self->newChannelPassword.str());
}
i32 getNewChannelField(front_end* self) { return self->channelField; }

void showCreateChannel(front_end* self) {
  menu_page* p = front_end_newPage(self, menu_page_class());
  ZS_objref_assign(&self->createChannelCursor, create_channel_cursor_create());
  front_end_addLines(self, p, createChannelLines);
  self->newChannelNameLine = 2;
  self->newChannelPasswordLine = 4;
  menu_list_setHighlight(p, -1);
  selectChannelField(self, 0);
  front_end_enterWait(self, front_end_slotCreateChannel, front_end_stateCreateChannel);
}

// One typing step of a form with a name and a password field: the field
// that takes the typing shows its value with the cursor; the password only
// ever as mask characters.
void editNameAndPassword(front_end* self, ZS_string* name, ZS_string* password, bool onName, i32 nameLine,
                         i32 passwordLine) {
  // Both fields are first drawn without a cursor, which removes it from a field that was just
  // left. Then the edited buffer is stored in the active field, and that field is drawn again with
  // the cursor text. With "abc" in the active password field the line reads "***" plus the cursor.
  front_end_blinkCursor(self);
  i32 result = 0;
  lineEdit(self->textBuffer, &result, kFormNameChars, 0);
  setLine(self, name, nameLine);
  setLine(self, masked(password), passwordLine);
  ZS_str_assign(onName ? name : password, self->textBuffer);
  setLine(self, ZS_str_concat(onName ? name : masked(password), self->cursorText), onName ? nameLine : passwordLine);
}

void deleteChannelForm(front_end* self) {
  front_end_deleteMenu(self);
  deleteRef(self->createChannelCursor);
}

void createChannel(front_end* self) {
  // The channel name is edited directly in the settings, so what was typed stays there even after
  // Cancel.
  settings* st = front_end_settings(self);
  editNameAndPassword(self, st->channel_name, self->newChannelPassword, self->channelField == 0,
                      self->newChannelNameLine, self->newChannelPasswordLine);
  const i32 c = choice(self, kChannelFormCancel);
  if (c < 0 || c > kChannelFormCancel) return;
  // Choosing the name or the password item does nothing here beyond clearing the choice; the field
  // that takes the typing is set through selectChannelField.
  if (c < kChannelFormOk) return resetChosen(self);
  if (c == kChannelFormOk) {
    if (ZS_object* cl = client(self))
      ZS_slotAs<void(ZS_object*, Text, Text)>(cl, tbgs_client_slotCreateChannel)(cl, st->channel_name,
                                                                                 self->newChannelPassword);
    deleteChannelForm(self);
    // The list is not opened in the same step as the creation; createChannelSent first lets a
    // short time pass. ZS_state_leave does not return, so the lines below serve only Cancel.
    ZS_state_set(self, front_end_slotCreateChannelSent, front_end_stateCreateChannelSent);
    ZS_state_leave();
  }
  deleteChannelForm(self);
  front_end_call(self, front_end_slotShowActiveChannels);
}

void createChannelSent(front_end* self) {
  if (self->timeInState > kChannelSentSeconds) front_end_call(self, front_end_slotShowActiveChannels);
}

// The active games.

void showActiveGames(front_end* self) {
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), activeGameLines);
  clientCall(self, tbgs_client_slotRequestGames);
  ZS_object* list = ZS_obj_create(game_list_class());
  ZS_objref_assign(&self->gameList, list);
  ZS_slotAs<ZS_object*(ZS_object*)>(list, ZS_slotInit)(list);
  front_end_enterWait(self, front_end_slotActiveGames, front_end_stateActiveGames);
}

void activeGames(front_end* self) {
  // Asked for again once every 10 s while the screen stays open.
  if (self->timeInState > kGameListSeconds) {
    // The time in the state doubles as the request timer, so it is set back to 0 with each
    // request.
    self->timeInState = 0.0f;
    clientCall(self, tbgs_client_slotRequestGames);
  }
  const i32 c = choice(self, kGamesBack);
  if (c == kGamesPlay) {
    resetChosen(self);
    ZS_object* list = self->gameList;
    // The selected index is read while the list still exists; -1 stands for no list. A negative
    // index leaves the player on this screen with the choice cleared.
    const i32 g = list ? ZS_slotAs<i32(ZS_object*)>(list, game_list_slotGetSelectedIndex)(list) : -1;
    if (g < 0) return;
    front_end_deleteMenu(self);
    if (ZS_object* cl = client(self)) ZS_slotAs<void(ZS_object*, i32)>(cl, tbgs_client_slotJoinGame)(cl, g);
    deleteRef(self->gameList);
    // The network handlers are registered before the wait for the host begins.
    netRegisterHandlers();
    front_end_call(self, front_end_slotWaitForNetServer111);
    return;
  }
  if (c != kGamesBack) return;
  // Only Back closes an open session; the Play branch returns earlier and leaves it alone.
  closeSessionIfOpen(self);
  deleteRef(self->gameList);
  front_end_deleteMenu(self);
  front_end_call(self, front_end_slotShowLobbyChannel);
}

// The create-game form, after the match options.

void showMatchOptionsNet(front_end* self) {
  // Opens the general match options with the internet as their origin.
  ZS_slotAs<void(ZS_object*, i32)>(self, front_end_slotShowMatchOptions)(self, front_end_originInternet);
}

// Works like selectChannelField: the typing buffer must be loaded together with the change of
// field, or the next step of createGame would store the old field's text in the new one.
void selectGameField(front_end* self, i32 field) {
  self->gameField = field;
  ZS_str_assign(self->textBuffer, field == 0 ? front_end_settings(self)->game_name.str() : self->newGamePassword.str());
}
i32 getNewGameField(front_end* self) { return self->gameField; }

void clampLocalPlayers(settings* st, i32 most) { st->lok_spieler = std::clamp(st->lok_spieler, 1, most); }

void showCreateGame(front_end* self) {
  menu_page* p = front_end_newPage(self, menu_page_class());
  ZS_objref_assign(&self->createGameCursor, create_game_cursor_create());
  front_end_addLines(self, p, createGameLines);
  // These indices point at the value lines of createGameLines: name, password, number of players
  // and game mode. They count all lines, unlike the item numbers of the enum.
  self->newGameNameLine = 2;
  self->newGamePasswordLine = 4;
  self->newGamePlayersLine = 6;
  self->newGameModeLine = 8;
  menu_list_setHighlight(p, -1);
  clampLocalPlayers(front_end_settings(self), 8);
  selectGameField(self, 0);
  front_end_enterWait(self, front_end_slotCreateGame, front_end_stateCreateGame);
}

void deleteGameForm(front_end* self) {
  deleteRef(self->createGameCursor);
  front_end_deleteMenu(self);
}

// Runs on every step: it draws the player count and the mode, applies the cursor's step and the
// typing, then handles a choice. Since the drawing comes first, a changed count or mode appears on
// the next step.
void createGame(front_end* self) {
  settings* st = front_end_settings(self);
  setLine(self, ZS_str_from_int(st->lok_spieler), self->newGamePlayersLine);
  ZS_stringOf<254> mode[3];
  for (auto& m : mode) m.init();
  front_end_showModeLine(self, mode[0], mode[1], mode[2], front_end_setupMode(self));
  // Of the three texts only the second and third are shown, joined on one line.
  setLine(self, ZS_str_concat(mode[1], mode[2]), self->newGameModeLine);
  if (auto* cursor = static_cast<create_game_cursor*>(static_cast<ZS_object*>(self->createGameCursor)))
    st->lok_spieler += create_game_cursor_getStep(cursor);
  // The cursor's step stops at the ends, 1 and 7, while choosing the item below wraps around.
  clampLocalPlayers(st, kMaxLocalPlayers);
  editNameAndPassword(self, st->game_name, self->newGamePassword, self->gameField == 0, self->newGameNameLine,
                      self->newGamePasswordLine);
  const i32 c = choice(self, kGameFormBack);
  if (c < 0 || c > kGameFormBack) return;
  switch (c) {
    case kGameFormPlayers:
      // Counts up and wraps: 6 becomes 7, and 7 becomes 8, which is over the limit and turns into
      // 1.
      if (++st->lok_spieler > kMaxLocalPlayers) st->lok_spieler = 1;
      return resetChosen(self);
    case kGameFormMode:
      // Cycles through 1 to 5 in the same way: 5 becomes 6 and then 1.
      if (++st->mlMode > 5) st->mlMode = 1;
      return resetChosen(self);
    case kGameFormOk:
      // A game needs a name: with an empty one OK only clears its choice and the form stays open.
      if (st->game_name.length == 0) return resetChosen(self);
      if (ZS_object* cl = client(self))
        ZS_slotAs<void(ZS_object*, Text, Text, i32)>(cl, tbgs_client_slotCreateGame)(cl, st->game_name,
                                                                                    self->newGamePassword, st->lok_spieler);
      // The first player entry gets the login name before the player set-up opens.
      ZS_str_assign(st->tbgs_name[0], st->login_name);
      deleteGameForm(self);
      front_end_call(self, front_end_slotShowNetPlayerSetup);
      return;
    case kGameFormBack:
      deleteRef(self->createGameCursor);
      closeSessionIfOpen(self);
      front_end_deleteMenu(self);
      front_end_call(self, front_end_slotShowLobbyChannel);
      return;
    default: return resetChosen(self);  // the name and password items
  }
}

// Joining: the wait for the host's game set-up, and the cancel of the
// waiting and message screens.

void waitForNetServer(front_end* self) {
  front_end_setWorldState(self, world_stateInetWaitServer);
  front_end_call(self, front_end_slotShowWaitForServer);
  ZS_state_set(self, front_end_slotWaitForNetServer, front_end_stateWaitForNetServer);
  ZS_state_leave();
}

void leaveLobbyGame(front_end* self);

void waitingForNetServer(front_end* self) {
  if (self->timeInState < kWaitSettleSeconds) return;
  ZS_stringOf<254> text;
  text.init();
  if (ZS_object* c = client(self)) ZS_slotAs<void(ZS_object*, ZS_string*)>(c, tbgs_client_slotGetGameName)(c, text);
  // Written again on each step, so the line follows the name the client currently reports. The
  // cancel test comes after it, through leaveLobbyGame.
  setLine(self, text, self->waitMessageLine);
  leaveLobbyGame(self);
}

// Serves as the step of both message screens and as the end of each waiting step. It returns at
// once unless Back was pressed or an item was chosen; any item counts, as the message screens
// offer only the cancel.
void leaveLobbyGame(front_end* self) {
  if (front_end_backPressed(self) == 0 && front_end_chosen(self) < 0) return;
  if (ZS_object* c = client(self)) {
    ZS_slotAs<void(ZS_object*)>(c, tbgs_console_slotCloseSession)(c);
    ZS_slotAs<void(ZS_object*)>(c, tbgs_client_slotCloseGame)(c);
    // This sets the state of the client, not of the screen: it goes back to its main state after
    // the session and the game have been closed.
    ZS_state_set(c, ZS_slotMain, tbgsbase_stateMain);
  }
  netCloseSession();
  front_end_closeScreen(self, false);
  front_end_call(self, front_end_slotShowLobbyChannel);
}

// Replaces the current page with a message and a cancel item, then waits in the given state. Slot
// and state are parameters so that the two message screens share the layout but stay distinct
// states.
void showCancelScreen(front_end* self, Text line1, Text line2, Text line3, int slot, u32 state) {
  front_end_deleteMenu(self);
  menu_page* p = front_end_newPage(self, menu_page_class());
  const i32 language = front_end_language(self);
  if (language == 0 || language == 1) {
    // The client's texts arrive translated.
    for (Text line : std::initializer_list<Text>{line1, front_end_text(""), line2, line3, front_end_text("")}) menu_list_append(p, line, 0);
    // The 1 makes this line choosable, while the message lines above are added with 0. Language 0
    // is German and 1 is English.
    menu_list_append(p, front_end_text(language == 0 ? "Abbruch" : "Cancel"), 1);
  }
  front_end_enterWait(self, slot, state);
}

void showLobbyCancel(front_end* self, Text line1, Text line2, Text line3) {
  showCancelScreen(self, line1, line2, line3, front_end_slotLobbyCancel, front_end_stateLobbyCancel);
}

void showLobbyCancel2(front_end* self, Text line1, Text line2, Text line3) {
  // The set-up grid is not part of the menu page, so it is deleted separately before the message
  // appears.
  deleteRef(self->netSetupGrid);
  showCancelScreen(self, line1, line2, line3, front_end_slotLobbyCancel2, front_end_stateLobbyCancel2);
}

}  // namespace

// Binds slot numbers to the functions above. The step functions are listed as well as the show
// functions, because a state is entered by its slot. The WaitForNetServer111 slot starts the wait,
// the WaitForNetServer slot is its repeated step, and three slots share leaveLobbyGame.
std::span<const ZS_slotDef> front_end_lobbySlots() {
  // Static, because the returned span only refers to the array and must stay valid after the call.
  static const ZS_slotDef slots[] = {
      {front_end_slotShowLobbyChannel, ZS_fn<showLobbyChannel>()},
      {front_end_slotLobbyRefresh, ZS_fn<lobbyRefresh>()},
      {front_end_slotShowLobbyScores, ZS_fn<showLobbyScores>()},
      {front_end_slotFillLobbyScores, ZS_fn<fillLobbyScores>()},
      {front_end_slotShowActiveChannels, ZS_fn<showActiveChannels>()},
      {front_end_slotShowCreateChannel, ZS_fn<showCreateChannel>()},
      {front_end_slotSelectChannelField, ZS_fn<selectChannelField>()},
      {front_end_slotGetNewChannelField, ZS_fn<getNewChannelField>()},
      {front_end_slotShowActiveGames, ZS_fn<showActiveGames>()},
      {front_end_slotShowMatchOptionsNet, ZS_fn<showMatchOptionsNet>()},
      {front_end_slotShowCreateGame, ZS_fn<showCreateGame>()},
      {front_end_slotSelectGameField, ZS_fn<selectGameField>()},
      {front_end_slotGetNewGameField, ZS_fn<getNewGameField>()},
      {front_end_slotWaitForNetServer111, ZS_fn<waitForNetServer>()},
      {front_end_slotLeaveLobbyGame, ZS_fn<leaveLobbyGame>()},
      {front_end_slotShowLobbyCancel, ZS_fn<showLobbyCancel>()},
      {front_end_slotShowLobbyCancel2, ZS_fn<showLobbyCancel2>()},
      {front_end_slotLobbyChannel, ZS_fn<lobbyChannel>()},
      {front_end_slotLobbyChat, ZS_fn<lobbyChat>()},
      {front_end_slotLobbyScores, ZS_fn<lobbyScores>()},
      {front_end_slotActiveChannels, ZS_fn<activeChannels>()},
      {front_end_slotCreateChannel, ZS_fn<createChannel>()},
      {front_end_slotCreateChannelSent, ZS_fn<createChannelSent>()},
      {front_end_slotActiveGames, ZS_fn<activeGames>()},
      {front_end_slotCreateGame, ZS_fn<createGame>()},
      {front_end_slotWaitForNetServer, ZS_fn<waitingForNetServer>()},
      {front_end_slotLobbyCancel, ZS_fn<leaveLobbyGame>()},
      {front_end_slotLobbyCancel2, ZS_fn<leaveLobbyGame>()},
  };
  return slots;
}

/*
 * Drives the internet lobby from server search through login, channels and chat to a hosted or
 * joined network game. Operations called through slots send a request and set a waiting state; the
 * on... handlers store the reply, inform the front end and set the next state. Most waiting states
 * just run the console's frame step. Users, channels and games sit in vectors that the menus read
 * by index. setState and firstFrame share stateEntered, and joinAddress tells a channel join from
 * a game join when the server accepts.
 */
#include "frontend/lobby/tbgs_client.h"

#include <string>

#include "engine/net/net_receive.h"
#include "engine/net/net_session.h"
#include "engine/script/utility.h"
#include "frontend/lobby/lobby_list_view.h"
#include "frontend/lobby/lobby_text_window.h"
#include "frontend/screens/front_end.h"
#include "game/network/net_game.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

using Text = const ZS_string*;

// Rounds up to whole words, so that a record that does not fill its last word still fits: with
// 4-byte words, 10 bytes take 3.
constexpr ZSword wordsFor(size_t bytes) { return (bytes + sizeof(ZSword) - 1) / sizeof(ZSword); }

// The element initialisers set up the strings inside a record, which has to happen before text is
// assigned to them. A string added to one of these records needs its line here too.
void initUser(void* e) { static_cast<lobby_user*>(e)->name.init(); }
void initChannel(void* e) {
  auto* c = static_cast<lobby_channel*>(e);
  c->name.init();
  c->second.init();
}
void initGame(void* e) {
  auto* g = static_cast<lobby_game*>(e);
  g->name.init();
  g->second.init();
  g->description.init();
}
constexpr ZS_typeDesc<1> kUserDesc = {{0}, {initUser, nullptr, nullptr, nullptr, wordsFor(sizeof(lobby_user))}};
constexpr ZS_typeDesc<1> kChannelDesc = {{0}, {initChannel, nullptr, nullptr, nullptr, wordsFor(sizeof(lobby_channel))}};
constexpr ZS_typeDesc<1> kGameDesc = {{0}, {initGame, nullptr, nullptr, nullptr, wordsFor(sizeof(lobby_game))}};

constexpr i32 kOptionsPrefix = 5;  // the length of "opt seem " less four
constexpr i32 kOptionsValues = 3;
constexpr i32 kGameTextMax = 32;

ZS_string* lit(const char* text) { return ZS_str_temp(text, std::char_traits<char>::length(text)); }

// Shrinks by the full count. The descriptor must be the one the vector was grown with, as it
// carries the element size.
void clearVector(ZS_vector* v, const ZSword* desc) { ZS_vec_shrink(v, desc, ZS_vec_count(*v)); }

world* worldOf(tbgs_client* self) { return static_cast<world*>(static_cast<ZS_object*>(self->world)); }

settings* settingsOf(tbgs_client* self) {
  world* w = worldOf(self);
  return w ? static_cast<settings*>(static_cast<ZS_object*>(w->settings)) : nullptr;
}

// Without a world or settings this is false, so the normal server search is the default.
bool fastTest(tbgs_client* self) {
  settings* s = settingsOf(self);
  return s && s->fast_test_tbgs != 0;
}

ZS_object* frontEndOf(tbgs_client* self) {
  world* w = worldOf(self);
  return w ? static_cast<ZS_object*>(w->frontEnd) : nullptr;
}

// Does nothing when there is no front end, so the handlers can call it without a test.
void frontEnd(tbgs_client* self, int slot) {
  if (ZS_object* fe = frontEndOf(self)) ZS_slotAs<void(ZS_object*)>(fe, slot)(fe);
}

// The first two lines are translated here and the third is passed on as it is; a caller that wants
// it translated does so itself.
void frontEndMessage(tbgs_client* self, int slot, const char* l1, const char* l2, Text l3) {
  if (ZS_object* fe = frontEndOf(self)) {
    ZS_slotAs<void(ZS_object*, Text, Text, Text)>(fe, slot)(fe, tbgs_tr(l1), tbgs_tr(l2), l3);
  }
}

// Clears stateEntered so that firstFrame is true once in the new state, also when the same state
// is set again. A bare ZS_state_set would leave the flag set and skip that state's one-time work.
void setState(tbgs_client* self, int slot, u32 id) {
  self->stateEntered = 0;
  ZS_state_set(self, slot, id);
}

// True on the first frame of a state that acts once and keeps its id.
bool firstFrame(tbgs_client* self) {
  if (self->stateEntered != 0) return false;
  self->stateEntered = 1;
  return true;
}

void step(tbgs_client* self) { tbgs_console_frameStep(self); }

void joinChannelRequest(tbgs_client* self, Text name, Text password) {
  // Zero marks this as a channel join: joinAccepted then stops before opening a network session.
  // joinGame stores the host's address here instead.
  self->joinAddress = 0;
  ZS_slotAs<void(ZS_object*, Text, Text, i32)>(self, tbgsbase_slotJoinChannel)(self, name, password, 0);
}

// Operations.

void resetUsers(tbgs_client* self) {
  clearVector(&self->users, kUserDesc.words());
  ZS_vec_grow(&self->users, kUserDesc.words(), 1);
  ZS_str_set(ZS_vec_at<lobby_user>(self->users, 0).name, "TO ALL");
}

// Appends without looking for the name, so a name added twice takes two entries.
void addUser(tbgs_client* self, Text name, i32 v1, i32 v2, i32 v3, i32 v4, i32 v5) {
  ZS_vec_grow(&self->users, kUserDesc.words(), 1);
  lobby_user& u = ZS_vec_at<lobby_user>(self->users, ZS_vec_count(self->users) - 1);
  ZS_str_assign(u.name, name);
  const i32 values[5] = {v1, v2, v3, v4, v5};
  for (int i = 0; i < 5; ++i) u.values[i] = values[i];
}

void getUser(tbgs_client* self, i32 index, ZS_string* name, i32* v1, i32* v2, i32* v3, i32* v4, i32* v5) {
  // A bad index leaves all outputs untouched; callers must preset them.
  if (index < 0 || index >= ZS_vec_count(self->users)) return;
  const lobby_user& u = ZS_vec_at<lobby_user>(self->users, index);
  ZS_str_assign(name, u.name);
  i32* out[5] = {v1, v2, v3, v4, v5};
  for (int i = 0; i < 5; ++i) *out[i] = u.values[i];
}

i32 countUsers(tbgs_client* self) { return ZS_vec_count(self->users); }

// Removes the first entry with this name and stops; an unknown name changes nothing. Entries
// behind it move down one index.
void removeUser(tbgs_client* self, Text name) {
  for (i32 i = 0; i < ZS_vec_count(self->users); ++i) {
    if (ZS_str_equal(ZS_vec_at<lobby_user>(self->users, i).name, name)) {
      ZS_vec_erase(&self->users, kUserDesc.words(), i);
      return;
    }
  }
}

// An empty recipient sends the text as it is. With recipient Bob and text hello the line becomes
// "/whisper Bob hello". The number argument is ignored.
void whisper(tbgs_client* self, i32, Text text, Text recipient) {
  ZS_stringOf<ZS_strMaxCapacity> line;
  line.init();
  if (recipient->length > 0) {
    ZS_str_append(line, lit("/whisper "));
    ZS_str_append(line, recipient);
    ZS_str_append(line, lit(" "));
  }
  ZS_str_append(line, text);
  ZS_slotAs<void(ZS_object*, Text)>(self, tbgsbase_slotSendChatMessage)(self, line);
}

void setChatVisible(tbgs_client* self, i32 flag) {
  if (ZS_object* v = self->listView) ZS_slotAs<void(ZS_object*, i32)>(v, lobby_list_view_slotSetVisible)(v, flag);
  if (ZS_object* w = self->chatWindow) ZS_slotAs<void(ZS_object*, i32)>(w, lobby_text_window_slotSetVisible)(w, flag);
}

// Reaches the list view alone, since the chat window has no active flag. The view's setActive
// changes its visible flag as well.
void setChatActive(tbgs_client* self, i32 flag) {
  if (ZS_object* v = self->listView) ZS_slotAs<void(ZS_object*, i32)>(v, lobby_list_view_slotSetActive)(v, flag);
}

void createListView(tbgs_client* self) {
  // A second call keeps the existing view, so menus may ask for it repeatedly.
  if (self->listView) return;
  ZS_object* v = ZS_obj_create(lobby_list_view_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(v, ZS_slotInit)(v);
  ZS_objref_assign(&self->listView, v);
}

void login(tbgs_client* self, Text name, Text password) {
  // A session still open is closed before the new login is sent. The result comes later through
  // onLoginOk or onLoginFailed, and the slot's return value is not used.
  tbgs_console_closeSession(self);
  ZS_slotAs<u32(ZS_object*, Text, Text)>(self, tbgsbase_slotLogin)(self, name, password);
  setState(self, tbgs_client_slotLoggingIn, tbgs_client_stateLoggingIn);
  ZS_state_leave();
}

i32 getLoginError(tbgs_client* self) { return self->loginError; }

// Sends the request once, here; the state set afterwards just waits.
void requestChannels(tbgs_client* self) {
  tbgs_call(self, tbgsbase_slotRequestChannelList);
  setState(self, tbgs_client_slotRequestChannelsState, tbgs_client_stateRequestChannels);
}

i32 getChannelCount(tbgs_client* self) { return ZS_vec_count(self->channels); }

void getChannel(tbgs_client* self, i32 index, i32* number2, ZS_string* name, ZS_string* second, i32* number1) {
  // As with getUser, an index out of range leaves the outputs as they were.
  if (index < 0 || index >= ZS_vec_count(self->channels)) return;
  const lobby_channel& c = ZS_vec_at<lobby_channel>(self->channels, index);
  *number2 = c.number2;
  ZS_str_assign(name, c.name);
  ZS_str_assign(second, c.second);
  *number1 = c.number1;
}

void getCurrentChannel(tbgs_client* self, ZS_string* out) { ZS_str_assign(out, self->currentChannel); }

void createAccount(tbgs_client* self, Text name, Text password) {
  ZS_slotAs<void(ZS_object*, Text, Text)>(self, tbgsbase_slotCreateNewAccount)(self, name, password);
  setState(self, tbgs_client_slotCreateAccountState, tbgs_client_stateCreateAccount);
}

void setScoreMode(tbgs_client*, i32) {}

void joinChannel(tbgs_client* self, Text name) {
  // The old channel's users go before the request is sent; the new ones come in one at a time
  // through onMessage.
  resetUsers(self);
  // The name may be the current channel itself: keep a copy while it is sent.
  ZS_stringOf<ZS_strMaxCapacity> channel;
  channel.init();
  ZS_str_assign(channel, name);
  joinChannelRequest(self, channel, lit(""));
  ZS_str_assign(self->currentChannel, channel);
  setState(self, tbgs_client_slotChannelJoinSent, tbgs_client_stateChannelJoinSent);
}

// Uses the same join request as joinChannel, but with the caller's password.
void createChannel(tbgs_client* self, Text name, Text password) {
  joinChannelRequest(self, name, password);
  ZS_str_assign(self->currentChannel, name);
  setState(self, tbgs_client_slotChannelCreateSent, tbgs_client_stateChannelCreateSent);
}

void requestGames(tbgs_client* self) {
  ZS_slotAs<void(ZS_object*, i32)>(self, tbgsbase_slotRequestGameList)(self, 0);
  setState(self, tbgs_client_slotGamesRequested, tbgs_client_stateGamesRequested);
}

i32 getGameCount(tbgs_client* self) { return ZS_vec_count(self->games); }

void getGame(tbgs_client* self, i32 index, i32* first, ZS_string* name, ZS_string* second, i32* secondNumber,
             ZS_string* description) {
  if (index < 0 || index >= ZS_vec_count(self->games)) return;
  const lobby_game& g = ZS_vec_at<lobby_game>(self->games, index);
  *first = g.numbers[0];
  ZS_str_assign(name, g.name);
  ZS_str_assign(second, g.second);
  *secondNumber = g.numbers[1];
  ZS_str_assign(description, g.description);
}

void createGame(tbgs_client* self, Text name, Text password, i32 localPlayers) {
  // Kept until onCreateGameReply, which takes these players off the session's places.
  self->hostLocalPlayers = localPlayers;
  ZS_stringOf<ZS_strMaxCapacity> lines[3];
  for (auto& l : lines) l.init();
  settings* s = settingsOf(self);
  // The front end writes three mode lines. The second and third are joined into the game's
  // description and the first is not sent. Without a front end the description is empty; without
  // settings mode 1 is asked for.
  if (ZS_object* fe = frontEndOf(self)) {
    ZS_slotAs<void(ZS_object*, ZS_string*, ZS_string*, ZS_string*, i32)>(fe, front_end_slotShowModeLine)(
        fe, lines[0], lines[1], lines[2], s ? s->mlMode : 1);
  }
  ZS_str_append(lines[1], lines[2]);
  ZS_slotAs<void(ZS_object*, i32, i32, Text, Text, Text)>(self, tbgsbase_slotCreateGame)(self, 256, 0, name, password,
                                                                                      lines[1]);
  setState(self, tbgs_client_slotGameCreateSent, tbgs_client_stateGameCreateSent);
}

void joinGame(tbgs_client* self, i32 index) {
  // The index is checked against the console's gameList, which holds the host address and game id,
  // and not against games, which holds the menu's texts.
  if (index >= 0 && index < ZS_vec_count(self->gameList)) {
    tbgs_console_closeSession(self);
    const console_game_entry& e = ZS_vec_at<console_game_entry>(self->gameList, index);
    // Remembered because the acceptance arrives later as a message, and joinAccepted needs the
    // host's address then.
    self->joinAddress = e.hostIp;
    ZS_slotAs<void(ZS_object*, u32)>(self, tbgsbase_slotJoinGame)(self, e.gameId);
  }
  setState(self, tbgs_client_slotGameJoinSent, tbgs_client_stateGameJoinSent);
}

void closeGame(tbgs_client* self) {
  tbgs_call(self, tbgsbase_slotCloseGame);
  // Returns to the channel by passing the client's own currentChannel string, the case for which
  // joinChannel makes its copy.
  joinChannel(self, self->currentChannel);
}

void getGameName(tbgs_client* self, ZS_string* out) { ZS_str_assign(out, self->gameName); }

void addUserFromOptions(tbgs_client* self, Text name, Text options) {
  ZS_stringOf<ZS_strMaxCapacity> rest;
  rest.init();
  ZS_str_mid(rest, options, kOptionsPrefix + 1, ZS_strMaxCapacity);
  // Fewer than two characters after the prefix means no values, and the user is not added at all.
  if (rest.length < 2) return;
  i32 values[kOptionsValues] = {};
  ZS_stringOf<ZS_strMaxCapacity> token;
  token.init();
  i32 start = 0;
  // Cuts the rest at single blanks: "12 3 4" gives 12, 3 and 4. With "12 3" start becomes 5, past
  // the length of 4, so the loop ends and the third value stays 0. Two blanks in a row give an
  // empty token.
  for (i32 k = 0; k < kOptionsValues && start <= rest.length; ++k) {
    i32 end = start;
    while (end < rest.length && rest.text[end] != ' ') ++end;
    ZS_str_set(token, rest.text + start, static_cast<size_t>(end - start));
    values[k] = parseFirstDecimal(token);
    start = end + 1;
  }
  addUser(self, name, values[0], values[1], values[2], 0, 0);
}

// Events.

void onSearchingServer(tbgs_client* self, i32 index, i32 count) {
  if (!self->textWindow) return;
  ZS_stringOf<ZS_strMaxCapacity> line;
  line.init();
  ZS_str_append(line, tbgs_tr("Searching server "));
  ZS_str_append(line, ZS_str_from_int(index));
  ZS_str_append(line, tbgs_tr(" of "));
  ZS_str_append(line, ZS_str_from_int(count));
  text_window_setLastLine(self->textWindow, line);
}

void onServerFound(tbgs_client* self, i32 found, Text address) {
  if (found == 0) {
    tbgs_console_print(self, "No server found");
    setState(self, tbgs_client_slotNoServer, tbgs_client_stateNoServer);
    return;
  }
  // Stored before the state changes, because the connect state reads the address on its first
  // frame.
  ZS_str_assign(self->serverAddress, address);
  tbgs_console_printText(self, ZS_str_concat(tbgs_tr("Found server at "), address));
  tbgs_console_printText(self, lit(""));
  setState(self, tbgs_client_slotConnect, tbgs_client_stateConnect);
}

void onConnected(tbgs_client* self, u32 ip) {
  tbgs_ipToString(self, ip, self->ownAddress);
  tbgs_console_printText(self, ZS_str_concat(tbgs_tr("Connected, my IP is "), self->ownAddress));
  // The old menu is deleted before the login screen is shown.
  frontEnd(self, front_end_slotDeleteMenu);
  frontEnd(self, front_end_slotShowLogin);
}

// While the world plays an internet game, its own screens stay; any lobby
// screen that waits on the connection gives way to the missing-server screen,
// whose Cancel ends the lobby.
bool worldInInternetGame(tbgs_client* self) {
  world* w = worldOf(self);
  // With no world there is no game to protect, so the caller shows the missing-server screen.
  if (!w) return false;
  switch (w->stateId) {
    case world_stateInetSetupPlayers: case world_stateInetLoadRound: case world_stateInetWaitSetup:
    case world_stateInetSendLayout: case world_stateInetPlayRound: case world_stateInetRoundOver:
    case world_stateInetRoundEnd: case world_stateInetResults: case world_stateInetIdle:
      return true;
    default:
      return false;
  }
}

void onDisconnected(tbgs_client* self, i32 code) {
  tbgs_console_printText(self, ZS_str_concat(tbgs_tr("Disconnected, code: "), ZS_str_from_int(code)));
  frontEnd(self, front_end_slotDeleteMenu);
  // A failure while still connecting brings up the screen whatever the world is doing. In the
  // other states a running internet game suppresses it, though the menu above is deleted either
  // way.
  if (self->stateId == tbgs_client_stateConnect || !worldInInternetGame(self)) {
    frontEnd(self, front_end_slotShowNoLobbyServer);
  }
}

void onLoginOk(tbgs_client* self, i32 code) {
  tbgs_console_printText(self, ZS_str_concat(tbgs_tr("Login successful, code: "), ZS_str_from_int(code)));
  setState(self, tbgs_client_slotConnectedIdle, tbgs_client_stateConnectedIdle);
}

void onLoginFailed(tbgs_client* self, i32 code) {
  // Held for getLoginError, so a screen can ask for the code after this event has passed.
  self->loginError = code;
  tbgs_console_printText(self, ZS_str_concat(tbgs_tr("Login failed, code: "), ZS_str_from_int(code)));
  setState(self, tbgs_client_slotLoginFailed, tbgs_client_stateLoginFailed);
}

void onChannelList(tbgs_client* self, i32 count, const u8* records, i32 bytes) {
  const auto list = tbgs_listView("channel list", count, records, bytes, tbgs_channelRecordBytes);
  // An empty view for a nonzero count means the records cannot be used, so the old list is kept
  // and the state does not change. A count of 0 passes and empties the list.
  if (list.empty() && count != 0) return;
  clearVector(&self->channels, kChannelDesc.words());
  tbgs_console_printText(self, ZS_str_concat(ZS_str_from_int(count), tbgs_tr(" channels:")));
  ZS_stringOf<tbgs_channelNameMax> name;
  ZS_stringOf<tbgs_channelSecondMax> second;
  name.init();
  second.init();
  for (i32 i = 0; i < count; ++i) {
    const tbgs_channelRecord r = tbgs_channelAt(list, i);
    tbgs_getString(self, r.name, tbgs_channelNameMax, name);
    tbgs_getString(self, r.second, tbgs_channelSecondMax, second);
    // With no channel chosen yet the first one becomes current, which gives the rejoin state a
    // channel to ask for. An earlier choice is kept.
    if (i == 0 && self->currentChannel.length == 0) ZS_str_assign(self->currentChannel, name);
    ZS_stringOf<ZS_strMaxCapacity> line;
    line.init();
    // Builds a line such as "Main (3/20)", with number2 before the slash and number1 after it.
    for (Text part : {name.str(), lit(" ("), ZS_str_from_int(r.number2), lit("/"), ZS_str_from_int(r.number1), lit(")")}) {
      ZS_str_append(line, part);
    }
    tbgs_console_printText(self, line);
    ZS_vec_grow(&self->channels, kChannelDesc.words(), 1);
    // Index i is the entry just added, because the vector was emptied first and grows by one per
    // record.
    lobby_channel& c = ZS_vec_at<lobby_channel>(self->channels, i);
    ZS_str_assign(c.name, name);
    ZS_str_assign(c.second, second);
    c.number2 = r.number2;
    c.number1 = r.number1;
  }
  setState(self, tbgs_client_slotRejoinChannel, tbgs_client_stateRejoinChannel);
}

void onGameList(tbgs_client* self, i32 count, const u8* records, i32 bytes) {
  const auto list = tbgs_listView("game list", count, records, bytes, tbgs_gameRecordBytes);
  if (list.empty() && count != 0) return;
  // The console takes its own list from the same records; joinGame reads that one, while the menus
  // read games.
  tbgs_console_takeGameList(self, list);
  clearVector(&self->games, kGameDesc.words());
  // All entries are made at once, so each record is written to its own index and the references
  // stay valid within a pass.
  ZS_vec_grow(&self->games, kGameDesc.words(), count);
  ZS_stringOf<tbgs_gameDescriptionMax> text;
  text.init();
  for (i32 i = 0; i < count; ++i) {
    const tbgs_gameRecord r = tbgs_gameAt(list, i);
    lobby_game& g = ZS_vec_at<lobby_game>(self->games, i);
    tbgs_getString(self, r.name, tbgs_gameNameMax, text);
    // Name and description are cut to 32 characters here, after being read at their full record
    // length into a shared buffer.
    ZS_str_left(g.name, text, kGameTextMax);
    tbgs_getString(self, r.description, tbgs_gameDescriptionMax, text);
    ZS_str_left(g.description, text, kGameTextMax);
  }
}

void joinAccepted(tbgs_client* self, Text tail) {
  // This is the final state for a channel join. For a game join it is replaced below, by the
  // joined-game state or, on failure, by the main state.
  setState(self, tbgs_client_slotChannelsRequested, tbgs_client_stateChannelsRequested);
  tbgs_console_printText(self, ZS_str_concat(tbgs_tr("MSG/I'm joining:"), tail));
  if (self->joinAddress == 0) return;
  ZS_stringOf<40> host;
  host.init();
  tbgs_ipToString(self, self->joinAddress, host);
  // Forty characters, the capacity of host, and the terminator.
  char hostText[41];
  ZS_str_copy_out(host, hostText, sizeof hostText);
  // Clears the address list first, so that the host's address is the sole entry when the client
  // session is created.
  ZXnetAddrClear();
  ZXnetAddrAdd(hostText);
  ZS_stringOf<ZS_strMaxCapacity> player;
  player.init();
  // The front end's text comes first and the login name is added behind it. If either source is
  // missing, the player's name consists of the other.
  if (ZS_object* fe = frontEndOf(self)) {
    ZS_slotAs<void(ZS_object*, ZS_string*)>(fe, front_end_slotMakeRandomNumberText)(fe, player);
  }
  if (settings* s = settingsOf(self)) ZS_str_append(player, s->login_name);
  char playerText[ZS_strMaxCapacity + 1];
  ZS_str_copy_out(player, playerText, sizeof playerText);
  if (ZXnetClientCreate(self->connectionIndex, playerText, 0)) {
    // Records the open session. The joined-game state then waits until the join is complete.
    self->sessionOpen = 1;
    setState(self, tbgs_console_slotJoinedGame, tbgs_console_stateJoinedGame);
    return;
  }
  ZS_stringOf<ZS_strMaxCapacity> failed;
  failed.init();
  ZS_str_append(failed, host);
  ZS_str_append(failed, tbgs_tr(" failed"));
  tbgs_console_printText(self, ZS_str_concat(tbgs_tr("netclientcreate for "), failed));
  // Back to the main state before the error screen appears, with the host's address in its last
  // line.
  setState(self, ZS_slotMain, tbgsbase_stateMain);
  frontEndMessage(self, front_end_slotShowLobbyCancel, "dxplay error", "netclientcreate for ", failed);
}

void onMessage(tbgs_client* self, i32 kind, i32 v1, i32 v2, Text name, Text text) {
  ZS_stringOf<ZS_strMaxCapacity> tail;
  tail.init();
  // An empty text gives no tail, so the log line ends after the name; "hi" gives " >hi".
  if (text->length > 0) {
    ZS_str_append(tail, lit(" >"));
    ZS_str_append(tail, text);
  }
  ZS_stringOf<ZS_strMaxCapacity> line;
  line.init();
  // Both helpers append to the same line, which is never emptied, so a message may use just one of
  // them, once.
  auto print = [&](std::initializer_list<Text> parts) {
    for (Text p : parts) ZS_str_append(line, p);
    tbgs_console_printText(self, line);
  };
  // A chat line is dropped when there is no chat window. A private message from Bob reads
  // "Bob(private): hi", before translation of the middle part.
  auto chat = [&](const char* between) {
    if (!self->chatWindow) return;
    ZS_str_append(line, name);
    ZS_str_append(line, tbgs_tr(between));
    ZS_str_append(line, text);
    text_window_addLine(self->chatWindow, line);
  };
  switch (kind) {
    // Announced and newly joined users are added in the same way; just the log text differs.
    case tbgs_msgAnnounce:
      addUserFromOptions(self, name, text);
      print({tbgs_tr("MSG/add: "), name, tbgs_tr(" opt "), text});
      break;
    case tbgs_msgJoined:
      addUserFromOptions(self, name, text);
      print({tbgs_tr("MSG/join:"), name, tail});
      break;
    case tbgs_msgLeft:
      removeUser(self, name);
      print({tbgs_tr("MSG/leave:"), name, tail});
      break;
    case tbgs_msgPrivate: chat("(private): "); break;
    case tbgs_msgChat: chat(": "); break;
    case tbgs_msgJoinAccepted: joinAccepted(self, tail); break;
    default: tbgs_console_printMessage(self, kind, v1, v2, name, text); break;
  }
}

void onCreateGameReply(tbgs_client* self, i32 code) {
  // Any nonzero code is a refusal: the state goes back to main and the error screen is shown.
  if (code != 0) {
    tbgs_console_printText(self, ZS_str_concat(tbgs_tr("Create Game Reply "), tbgs_tr("Fault 0")));
    setState(self, ZS_slotMain, tbgsbase_stateMain);
    frontEndMessage(self, front_end_slotShowLobbyCancel2, "tbgs error", "Create Game Reply ", tbgs_tr("Fault 0"));
    return;
  }
  tbgs_console_print(self, "CreateGameReply ->Success");
  // The fallback name, used when there are no settings or the game name in them is empty.
  char name[ZS_strMaxCapacity + 1] = "server";
  settings* s = settingsOf(self);
  if (s && s->game_name.length > 0) ZS_str_copy_out(s->game_name, name, sizeof name);
  // Eight places less the host's own players: with 2 local players the session is created for 6.
  if (ZXnetServerCreate(self->connectionIndex, 8 - self->hostLocalPlayers, name, 0)) {
    self->sessionOpen = 1;
    // Success leaves the state as it is; the lines below handle a session that could not be
    // created.
    return;
  }
  tbgs_console_printText(self, ZS_str_concat(tbgs_tr("netservercreate "), tbgs_tr("failed")));
  setState(self, ZS_slotMain, tbgsbase_stateMain);
  frontEndMessage(self, front_end_slotShowLobbyCancel2, "dxplay error", "netservercreate ", tbgs_tr("failed"));
}

// Life cycle and states.

ZS_object* init(tbgs_client* self) {
  // Comes first, because the prints further down go through the console's parts.
  tbgs_console_initParts(self);
  ZS_object* chat = ZS_obj_create(lobby_text_window_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(chat, ZS_slotInit)(chat);
  ZS_objref_assign(&self->chatWindow, chat);
  self->serverAddress.init();
  self->currentChannel.init();
  self->gameName.init();
  tbgs_console_printText(self, lit(""));
  tbgs_console_print(self, "Searching for Server...");
  // Leaves an empty last line for onSearchingServer to overwrite, so the message above it stays.
  tbgs_console_printText(self, lit(""));
  // Has to precede fastTest, which reads the settings through the world and would be false without
  // it.
  ZS_objref_assign(&self->world, world_get());
  if (fastTest(self)) {
    // Skips the search by raising the server-found event directly, so the connect state is already
    // set when init returns.
    ZS_slotAs<void(ZS_object*, i32, Text)>(self, tbgsbase_slotOnServerFound)(self, 1, lit(tbgs_testServerAddress));
  } else {
    tbgs_call(self, tbgsbase_slotGetFastestServer);
  }
  resetUsers(self);
  return self;
}

// The two views are owned and deleted, while the world is just unlinked. The vectors are emptied
// with their own descriptors, and the console's parts go last.
void destroy(tbgs_client* self) {
  for (ZS_objref* owned : {&self->listView, &self->chatWindow}) {
    if (*owned) ZS_obj_delete(*owned);
    ZS_objref_unlink(owned);
  }
  ZS_objref_unlink(&self->world);
  clearVector(&self->users, kUserDesc.words());
  clearVector(&self->channels, kChannelDesc.words());
  clearVector(&self->games, kGameDesc.words());
  tbgs_console_destroyParts(self);
}

void joinedGame(tbgs_client* self) {
  // Polled on each step until the session reports that the join is done.
  if (!tbgs_console_sessionJoined(self)) return;
  ZS_str_set(self->gameName, "Joined game");
  // The handlers are registered before the in-session state starts receiving, so the first
  // messages find them in place.
  netRegisterHandlers();
  setState(self, tbgs_client_slotInSession, tbgs_client_stateInSession);
  ZS_state_leave();
}

// Acts once, so the screen is not rebuilt on later frames. The console step is not run in this
// state.
void noServer(tbgs_client* self) {
  if (!firstFrame(self)) return;
  frontEnd(self, front_end_slotDeleteMenu);
  frontEnd(self, front_end_slotShowNoLobbyServer);
}

void connect(tbgs_client* self) {
  if (firstFrame(self)) {
    // An old session is closed before the new connection is set up. In the fast test the LAN
    // address is used in place of the one stored by onServerFound.
    tbgs_console_closeSession(self);
    ZS_slotAs<u32(ZS_object*, Text)>(self, tbgsbase_slotInitConnection)(
        self, fastTest(self) ? lit(tbgs_lanServerAddress) : self->serverAddress.str());
    // Stays set through login and chat; the disconnected state clears it.
    self->keyboardOff = 1;
  }
  step(self);
}

void requestChannelsState(tbgs_client* self) {
  step(self);
  // The request went out in requestChannels. This waits a set time and then moves on to the state
  // that has no time limit.
  if (self->timeInState > tbgs_channelRequestSeconds) {
    setState(self, tbgs_client_slotChannelsRequested, tbgs_client_stateChannelsRequested);
  }
}

void rejoinChannel(tbgs_client* self) {
  // Sent on the first frame only, with an empty password; later frames just keep the console
  // running until the acceptance arrives.
  if (firstFrame(self)) joinChannelRequest(self, self->currentChannel, lit(""));
  step(self);
}

// Lasts a single step: it moves on without waiting for an answer to the account request.
void createAccountState(tbgs_client* self) {
  step(self);
  setState(self, tbgs_client_slotAccountCreated, tbgs_client_stateAccountCreated);
}

void disconnected(tbgs_client* self) {
  step(self);
  if (firstFrame(self)) self->keyboardOff = 0;
}

void inSession(tbgs_client* self) {
  // Network messages are received after the console's step, and in this client only in this state.
  step(self);
  ZXnetReceive();
}

i32 lookup(u32 id) {
  switch (id) {
    case tbgs_client_stateNoServer: return tbgs_client_slotNoServer;
    case tbgs_client_stateConnect: return tbgs_client_slotConnect;
    case tbgs_client_stateLoggingIn: return tbgs_client_slotLoggingIn;
    case tbgs_client_stateConnectedIdle: return tbgs_client_slotConnectedIdle;
    case tbgs_client_stateLoginFailed: return tbgs_client_slotLoginFailed;
    case tbgs_client_stateRequestChannels: return tbgs_client_slotRequestChannelsState;
    case tbgs_client_stateRejoinChannel: return tbgs_client_slotRejoinChannel;
    case tbgs_client_stateChannelsRequested: return tbgs_client_slotChannelsRequested;
    case tbgs_client_stateCreateAccount: return tbgs_client_slotCreateAccountState;
    case tbgs_client_stateAccountCreated: return tbgs_client_slotAccountCreated;
    case tbgs_client_stateDisconnected: return tbgs_client_slotDisconnected;
    case tbgs_client_stateChannelJoinSent: return tbgs_client_slotChannelJoinSent;
    case tbgs_client_stateChannelCreateSent: return tbgs_client_slotChannelCreateSent;
    case tbgs_client_stateGamesRequested: return tbgs_client_slotGamesRequested;
    case tbgs_client_stateGameCreateSent: return tbgs_client_slotGameCreateSent;
    case tbgs_client_stateGameJoinSent: return tbgs_client_slotGameJoinSent;
    case tbgs_client_stateInSession: return tbgs_client_slotInSession;
    // Ids not listed here go to the console's lookup, so its states, joined-game among them, still
    // resolve. A new client state needs a case here and an entry in the class table.
    default: return tbgs_console_lookup(id);
  }
}

}  // namespace

const ZS_class& tbgs_client_class() {
  // Many waiting states share step because their work is done in the event handlers. The handler
  // slots replace those of the base classes, which is how server replies reach this client.
  static const ZS_class cls(
      "tbgs_client", sizeof(tbgs_client), 1, &tbgs_console_class(),
      {
          {ZS_slotMain, ZS_fn<step>()},
          {ZS_slotInit, ZS_fn<init>()},
          {ZS_slotDestroy, ZS_fn<destroy>()},
          {ZS_slotLookupState, ZS_fn<lookup>()},
          {tbgsbase_slotOnSearchingServer, ZS_fn<onSearchingServer>()},
          {tbgsbase_slotOnServerFound, ZS_fn<onServerFound>()},
          {tbgsbase_slotOnConnected, ZS_fn<onConnected>()},
          {tbgsbase_slotOnDisconnected, ZS_fn<onDisconnected>()},
          {tbgsbase_slotOnLoginOk, ZS_fn<onLoginOk>()},
          {tbgsbase_slotOnLoginFailed, ZS_fn<onLoginFailed>()},
          {tbgsbase_slotOnChannelList, ZS_fn<onChannelList>()},
          {tbgsbase_slotOnMessage, ZS_fn<onMessage>()},
          {tbgsbase_slotOnCreateGameReply, ZS_fn<onCreateGameReply>()},
          {tbgsbase_slotOnGameList, ZS_fn<onGameList>()},
          {tbgs_console_slotJoinedGame, ZS_fn<joinedGame>()},
          {tbgs_client_slotResetUsers, ZS_fn<resetUsers>()},
          {tbgs_client_slotAddUser, ZS_fn<addUser>()},
          {tbgs_client_slotGetUser, ZS_fn<getUser>()},
          {tbgs_client_slotCountUsers, ZS_fn<countUsers>()},
          {tbgs_client_slotRemoveUser, ZS_fn<removeUser>()},
          {tbgs_client_slotWhisper, ZS_fn<whisper>()},
          {tbgs_client_slotSetChatVisible, ZS_fn<setChatVisible>()},
          {tbgs_client_slotSetChatActive, ZS_fn<setChatActive>()},
          {tbgs_client_slotCreateListView, ZS_fn<createListView>()},
          {tbgs_client_slotLogin, ZS_fn<login>()},
          {tbgs_client_slotGetLoginError, ZS_fn<getLoginError>()},
          {tbgs_client_slotRequestChannels, ZS_fn<requestChannels>()},
          {tbgs_client_slotGetChannelCount, ZS_fn<getChannelCount>()},
          {tbgs_client_slotGetChannel, ZS_fn<getChannel>()},
          {tbgs_client_slotGetCurrentChannel, ZS_fn<getCurrentChannel>()},
          {tbgs_client_slotCreateAccount, ZS_fn<createAccount>()},
          {tbgs_client_slotSetScoreMode, ZS_fn<setScoreMode>()},
          {tbgs_client_slotJoinChannel, ZS_fn<joinChannel>()},
          {tbgs_client_slotCreateChannel, ZS_fn<createChannel>()},
          {tbgs_client_slotRequestGames, ZS_fn<requestGames>()},
          {tbgs_client_slotGetGameCount, ZS_fn<getGameCount>()},
          {tbgs_client_slotGetGame, ZS_fn<getGame>()},
          {tbgs_client_slotCreateGame, ZS_fn<createGame>()},
          {tbgs_client_slotJoinGame, ZS_fn<joinGame>()},
          {tbgs_client_slotCloseGame, ZS_fn<closeGame>()},
          {tbgs_client_slotGetGameName, ZS_fn<getGameName>()},
          {tbgs_client_slotAddUserFromOptions, ZS_fn<addUserFromOptions>()},
          {tbgs_client_slotNoServer, ZS_fn<noServer>()},
          {tbgs_client_slotConnect, ZS_fn<connect>()},
          {tbgs_client_slotLoggingIn, ZS_fn<step>()},
          {tbgs_client_slotConnectedIdle, ZS_fn<step>()},
          {tbgs_client_slotLoginFailed, ZS_fn<step>()},
          {tbgs_client_slotRequestChannelsState, ZS_fn<requestChannelsState>()},
          {tbgs_client_slotRejoinChannel, ZS_fn<rejoinChannel>()},
          {tbgs_client_slotChannelsRequested, ZS_fn<step>()},
          {tbgs_client_slotCreateAccountState, ZS_fn<createAccountState>()},
          {tbgs_client_slotAccountCreated, ZS_fn<step>()},
          {tbgs_client_slotDisconnected, ZS_fn<disconnected>()},
          {tbgs_client_slotChannelJoinSent, ZS_fn<step>()},
          {tbgs_client_slotChannelCreateSent, ZS_fn<step>()},
          {tbgs_client_slotGamesRequested, ZS_fn<step>()},
          {tbgs_client_slotGameCreateSent, ZS_fn<step>()},
          {tbgs_client_slotGameJoinSent, ZS_fn<step>()},
          {tbgs_client_slotInSession, ZS_fn<inSession>()},
      },
      {ZS_pointerField(&tbgs_client::listView), ZS_pointerField(&tbgs_client::chatWindow),
       ZS_pointerField(&tbgs_client::world), ZS_pointerField(&tbgs_client::users),
       ZS_pointerField(&tbgs_client::channels), ZS_pointerField(&tbgs_client::games)});
  return cls;
}

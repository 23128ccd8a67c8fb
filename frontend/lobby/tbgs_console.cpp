/*
 * Drives a text console for the lobby service: typed lines become service requests, and the
 * service's replies become translated lines in a text window. Each frame of the main state pumps
 * service messages and then handles at most one key; Enter hands the finished line to the command
 * slot, which calls a request slot of the base class. Replies come back through the handlers
 * registered in the class table at the end. The game list ties the two directions together, since
 * the numbers printed for a list are the ones that the join command accepts. Initialization has to
 * create the window before anything is printed.
 */
#include "frontend/lobby/tbgs_console.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/net/net_session.h"
#include "engine/options/option_store.h"
#include "engine/script/key_queue.h"
#include "engine/script/utility.h"
#include "engine/text/translations.h"
#include "frontend/widgets/text_window.h"

namespace {

// Rounds up so that a last partial word still gets its space: with 4-byte words, 9 bytes give (9 +
// 3) / 4 = 3 words.
constexpr ZSword wordsFor(size_t bytes) { return (bytes + sizeof(ZSword) - 1) / sizeof(ZSword); }
// Growing and shrinking the game list both take their element size from here, so the two agree as
// long as they keep using it.
constexpr ZS_typeDesc<1> kGameEntryDesc = ZS_plainDesc(wordsFor(sizeof(console_game_entry)));

// Codes that are neither of the two control keys nor within 32 to 254 are dropped by the frame
// step.
constexpr i32 kKeyBackspace = 8, kKeyEnter = 13, kFirstChar = 32, kLastChar = 254;
constexpr i32 kShortestAddress = 5;
constexpr f32 kRefreshSeconds = 1.0f, kExitSeconds = 2.0f;

// The array size has to match the number of texts: a missing entry would be a null pointer, and
// the help command passes each entry on to a length count.
constexpr std::array<const char*, 14> kHelp = {
    "-f: find fastest server",   "-o <IP>: open server",    "-i <User>: login",
    "-a <User>: create new account", "-j <Channel>: join channel", "-l: leave channel",
    "-r: request channel list",  "-c <Name>: create game as master", "-s: start game",
    "-n <Index>: join game",     "-x: close game",          "-y <Result>: send game result",
    "-g: request game list",     "-e: exit",
};

using Text = const ZS_string*;

// The parts joined (at most 254 characters) as a temporary.
ZS_string* join(std::initializer_list<const ZS_string*> parts) {
  // The parts gather in a local buffer that ends with this call, so the result is handed back as a
  // temporary string instead of the buffer itself.
  ZS_stringOf<ZS_strMaxCapacity> out;
  out.init();
  for (const ZS_string* p : parts) ZS_str_append(out, p);
  return ZS_str_temp(out.text, out.length);
}
ZS_string* num(i32 v) { return ZS_str_from_int(v); }
ZS_string* lit(const char* text) { return ZS_str_temp(text, std::char_traits<char>::length(text)); }

void mainState(tbgs_console* self) { tbgs_console_frameStep(self); }

ZS_object* init(tbgs_console* self) {
  tbgs_console_initParts(self);
  return self;
}

void destroy(tbgs_console* self) { tbgs_console_destroyParts(self); }

void onSearchingServer(tbgs_console* self, i32 index, i32 count) {
  tbgs_console_printText(self, join({tbgs_tr("Searching server "), num(index), tbgs_tr(" of "), num(count)}));
}

void onServerFound(tbgs_console* self, i32 found, Text address) {
  if (found == 0) {
    tbgs_console_print(self, "No server found");
  } else {
    tbgs_console_printText(self, ZS_str_concat(tbgs_tr("Found server at "), address));
  }
}

void onConnected(tbgs_console* self, u32 ip) {
  // The text form is written into the object's own field, so the address stays available after the
  // line is printed.
  tbgs_ipToString(self, ip, self->ownAddress);
  tbgs_console_printText(self, ZS_str_concat(tbgs_tr("Connected, my IP is "), self->ownAddress));
}

// Only the fixed text goes through translation; the code is appended afterwards, so one translated
// entry serves for every number.
void printCode(tbgs_console* self, const char* what, i32 code) {
  tbgs_console_printText(self, ZS_str_concat(tbgs_tr(what), num(code)));
}
void onConnectionFailed(tbgs_console* self, i32 code) { printCode(self, "Connection failed, code: ", code); }
void onDisconnected(tbgs_console* self, i32 code) { printCode(self, "Disconnected, code: ", code); }
void onLoginOk(tbgs_console* self, i32 code) { printCode(self, "Login successful, code: ", code); }
void onLoginFailed(tbgs_console* self, i32 code) { printCode(self, "Login failed, code: ", code); }
void onStartGameReply(tbgs_console* self, i32 code) { printCode(self, "StartGameReply ", code); }

void onUpdateGame(tbgs_console* self, i32 value, Text text) {
  tbgs_console_printText(self, join({tbgs_tr("UpdateGame "), num(value), lit(" "), text}));
}

void onChannelList(tbgs_console* self, i32 count, const u8* records, i32 bytes) {
  const auto list = tbgs_listView("channel list", count, records, bytes, tbgs_channelRecordBytes);
  // An empty view with a non-zero count means that the records could not be used, so nothing is
  // printed. A count of 0 goes on and prints the heading with 0.
  if (list.empty() && count != 0) return;
  tbgs_console_printText(self, ZS_str_concat(num(count), tbgs_tr(" channels:")));
  ZS_stringOf<tbgs_channelNameMax> name;
  name.init();
  for (i32 i = 0; i < count; ++i) {
    const tbgs_channelRecord r = tbgs_channelAt(list, i);
    tbgs_getString(self, r.name, tbgs_channelNameMax, name);
    tbgs_console_printText(self, join({name, lit(" ("), num(r.number2), lit("/"), num(r.number1), lit(")")}));
  }
}

void onGameList(tbgs_console* self, i32 count, const u8* records, i32 bytes) {
  const auto list = tbgs_listView("game list", count, records, bytes, tbgs_gameRecordBytes);
  // Returning here keeps the previous game list, so its numbers still work for joining. A genuine
  // empty list does go on, and clears the old entries.
  if (list.empty() && count != 0) return;
  tbgs_console_takeGameList(self, list);
}

void onMessage(tbgs_console* self, i32 kind, i32 v1, i32 v2, Text name, Text text) {
  tbgs_console_printMessage(self, kind, v1, v2, name, text);
}

void closeSession(tbgs_console* self) { tbgs_console_closeSession(self); }

void clearWindow(tbgs_console* self) {
  if (self->textWindow) text_window_clear(self->textWindow);
}

void request(tbgs_console* self, int slot) { tbgs_call(self, slot); }

// A line without a leading dash, an empty one included, is sent as chat. Otherwise the second
// character picks the command, and unknown letters are ignored. Commands that change server,
// login, channel or game close the running network session before they send their request.
void command(tbgs_console* self, Text line) {
  const char* c = line->chars();
  if (line->length == 0 || c[0] != '-') {
    ZS_slotAs<void(ZS_object*, Text)>(self, tbgsbase_slotSendChatMessage)(self, line);
    return;
  }
  // A lone dash has no command letter to read.
  if (line->length < 2) return;
  ZS_stringOf<tbgs_typedLineMax> arg;
  arg.init();
  // Position 4 counts from 1 and skips the dash, the letter and the space: "-j Lobby" gives
  // "Lobby".
  ZS_str_mid(arg, line, 4, tbgs_typedLineMax);
  ZS_stringOf<40> password;
  password.init();
  switch (c[1]) {
    case '?':
      for (const char* h : kHelp) tbgs_console_print(self, h);
      break;
    case 'f': request(self, tbgsbase_slotGetFastestServer); break;
    case 'o':
      tbgs_console_closeSession(self);
      // An argument under five characters, such as none at all, selects the LAN server address
      // instead.
      ZS_slotAs<u32(ZS_object*, Text)>(self, tbgsbase_slotInitConnection)(
          self, arg.length < kShortestAddress ? lit(tbgs_lanServerAddress) : arg.str());
      break;
    case 'i':
      tbgs_console_closeSession(self);
      // The typed line carries only the user name; the password comes from the stored setting or
      // its default.
      tbgs_consolePassword(password);
      ZS_slotAs<u32(ZS_object*, Text, Text)>(self, tbgsbase_slotLogin)(self, arg, password);
      break;
    case 'a':
      tbgs_consolePassword(password);
      ZS_slotAs<void(ZS_object*, Text, Text)>(self, tbgsbase_slotCreateNewAccount)(self, arg, password);
      break;
    case 'j':
      tbgs_console_closeSession(self);
      // Drops the host address that an earlier "-n" may have left, as it belongs to a game and not
      // to this channel.
      self->joinAddress = 0;
      ZS_slotAs<void(ZS_object*, Text, Text, i32)>(self, tbgsbase_slotJoinChannel)(self, arg, lit(""), 0);
      break;
    case 'l':
      tbgs_console_closeSession(self);
      request(self, tbgsbase_slotLeaveChannel);
      break;
    case 'r': request(self, tbgsbase_slotRequestChannelList); break;
    case 'c':
      tbgs_console_closeSession(self);
      ZS_slotAs<void(ZS_object*, i32, i32, Text, Text, Text)>(self, tbgsbase_slotCreateGame)(self, 256, 0, arg, lit(""),
                                                                                          lit("<user>"));
      break;
    case 's':
      // Without an open session the command does nothing and prints nothing.
      if (self->sessionOpen != 0) request(self, tbgsbase_slotStartGame);
      break;
    case 'n': {
      const i32 n = parseFirstDecimal(arg);
      // Typed numbers start at 1, as in the printed list. With three games, 1 to 3 pass and "-n 3"
      // reads element 2, while 0 and 4 are ignored.
      if (n < 1 || n > ZS_vec_count(self->gameList)) break;
      tbgs_console_closeSession(self);
      const console_game_entry& e = ZS_vec_at<console_game_entry>(self->gameList, n - 1);
      // The list keeps the host address next to the game id because the join request carries only
      // the id; the address is stored before that request goes out.
      self->joinAddress = e.hostIp;
      ZS_slotAs<void(ZS_object*, u32)>(self, tbgsbase_slotJoinGame)(self, e.gameId);
      break;
    }
    case 'x':
      tbgs_console_closeSession(self);
      request(self, tbgsbase_slotCloseGame);
      break;
    case 'y': ZS_slotAs<void(ZS_object*, i32)>(self, tbgsbase_slotSendGameResult)(self, parseFirstDecimal(arg)); break;
    case 'g': ZS_slotAs<void(ZS_object*, i32)>(self, tbgsbase_slotRequestGameList)(self, 0); break;
    case 'e':
      tbgs_console_closeSession(self);
      tbgs_console_print(self, "Exiting...");
      // The object is not deleted here, because the frame step that called this command is still
      // running on it; the exiting state does that later.
      ZS_state_set(self, tbgs_console_slotExiting, tbgs_console_stateExiting);
      break;
    default: break;
  }
}

// Runs each frame until the session shows up, then returns to the main state, where typed keys are
// handled again.
void joinedGame(tbgs_console* self) {
  if (tbgs_console_sessionJoined(self)) {
    ZS_state_set(self, ZS_slotMain, tbgsbase_stateMain);
    ZS_state_leave();
  }
}

// Neither pumps service messages nor reads keys, unlike the other states here.
void idle(tbgs_console*) {}

// Keeps pumping messages for two seconds, which also leaves the farewell line on view, but reads
// no more keys. After the delete the object must not be touched, so leaving the state is the last
// step.
void exiting(tbgs_console* self) {
  tbgs_call(self, tbgsbase_slotPumpMessages);
  if (self->timeInState >= kExitSeconds) {
    ZS_obj_delete(self);
    ZS_state_leave();
  }
}

}  // namespace

ZS_string* tbgs_tr(const char* text) { return ZS_translate(lit(text)); }

void tbgs_consolePassword(ZS_string* out) {
  char text[64] = {};
  // One byte is held back for the terminator, since the stored text may come without one. The
  // clamp below keeps the write inside the buffer whatever size is reported.
  u32 size = sizeof text - 1;
  u32 type = 0;
  if (ZXregRead(tbgs_passwordSubKey, tbgs_passwordName, text, &size, &type) && type == ZXregTypeText) {
    text[std::min<u32>(size, sizeof text - 1)] = '\0';
    ZS_str_set(out, text);
  } else {
    // Used when the value is absent and also when it exists with a type other than text.
    ZS_str_set(out, tbgs_passwordDefault);
  }
}

// The order matters: the service starts first, old key presses are cleared so that they don't end
// up in the input line, and the window exists before the greeting, which would otherwise be
// dropped.
void tbgs_console_initParts(tbgs_console* self) {
  tbgs_call(self, tbgsbase_slotInitService);
  ZXkeyClear();
  ZS_object* window = ZS_obj_create(text_window_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(window, ZS_slotInit)(window);
  ZS_objref_assign(&self->textWindow, window);
  self->ownAddress.init();
  tbgs_console_print(self, "TBGS initialized, -? for help");
  for (;;) {
    i32 kind = 0;
    // Moves the index forward to the first TCP/IP connection; if entries 0 and 1 are of other
    // kinds and 2 is TCP/IP, it stops at 2. When the list ends without one, the index stays at the
    // end position and no error is raised.
    if (ZXnetConnectionGet(self->connectionIndex, &kind) == nullptr || kind == 0 || kind == ZXnetKindTcpIp) break;
    ++self->connectionIndex;
  }
}

void tbgs_console_destroyParts(tbgs_console* self) {
  if (self->textWindow) ZS_obj_delete(self->textWindow);
  ZS_objref_unlink(&self->textWindow);
  // Shrinking by the full count empties the list. The service is shut down last, after the window
  // and the list are gone.
  ZS_vec_shrink(&self->gameList, kGameEntryDesc.words(), ZS_vec_count(self->gameList));
  tbgs_call(self, tbgsbase_slotExitService);
}

void tbgs_console_frameStep(tbgs_console* self) {
  tbgs_call(self, tbgsbase_slotPumpMessages);
  // Messages are pumped before this test, so replies keep arriving while the keyboard is switched
  // off.
  if (self->keyboardOff != 0 || !self->textWindow) return;
  // This is the window's own input line, edited in place.
  ZS_string* typed = static_cast<text_window*>(static_cast<ZS_object*>(self->textWindow))->inputLine;
  const i32 key = ZXkeyGet();
  if (key == kKeyBackspace) {
    if (typed->length > 0) --typed->length;
  } else if (key == kKeyEnter) {
    if (typed->length == 0) return;
    // The line is copied because the input line is emptied before the command runs; passing the
    // original would hand over an empty text.
    ZS_stringOf<tbgs_typedLineMax> line;
    line.init();
    ZS_str_assign(line, typed);
    typed->length = 0;
    ZS_slotAs<void(ZS_object*, Text)>(self, tbgs_console_slotCommand)(self, line);
  } else if (key >= kFirstChar && key <= kLastChar && typed->length < tbgs_typedLineMax) {
    // The range check leaves 32 to 254, so the code fits one byte. The length check keeps the line
    // within the size of the copy made on Enter.
    const char ch = static_cast<char>(key);
    ZS_str_append(typed, ZS_str_temp(&ch, 1));
  }
}

// For fixed texts, which get translated here; text that is already put together goes to the
// function below, which prints it unchanged.
void tbgs_console_print(tbgs_console* self, const char* text) { tbgs_console_printText(self, tbgs_tr(text)); }

void tbgs_console_printText(tbgs_console* self, const ZS_string* text) {
  if (self->textWindow) text_window_addLine(self->textWindow, text);
}

void tbgs_console_closeSession(tbgs_console* self) {
  // Makes repeated calls harmless, so the commands can call this without checking for a session
  // first.
  if (self->sessionOpen == 0) return;
  self->sessionOpen = 0;
  ZXnetStop();
}

void tbgs_console_takeGameList(tbgs_console* self, std::span<const u8> records) {
  // The count follows from the bytes at hand, and the division drops an incomplete record at the
  // end.
  const i32 count = static_cast<i32>(records.size() / tbgs_gameRecordBytes);
  // The old entries go completely before the new ones are stored, so an index always refers to the
  // latest list taken.
  ZS_vec_shrink(&self->gameList, kGameEntryDesc.words(), ZS_vec_count(self->gameList));
  ZS_vec_grow(&self->gameList, kGameEntryDesc.words(), count);
  for (i32 i = 0; i < count; ++i) {
    const tbgs_gameRecord r = tbgs_gameAt(records, i);
    // Only what joining needs is kept; names and descriptions are read again from the records for
    // printing below.
    ZS_vec_at<console_game_entry>(self->gameList, i) = {r.hostIp, r.gameId};
  }
  tbgs_console_printText(self, ZS_str_concat(num(count), tbgs_tr(" games:")));
  ZS_stringOf<tbgs_gameNameMax> name;
  ZS_stringOf<40> host;
  ZS_stringOf<tbgs_gameShortMax> shortText;
  ZS_stringOf<tbgs_gameDescriptionMax> description;
  name.init();
  host.init();
  shortText.init();
  description.init();
  for (i32 i = 0; i < count; ++i) {
    const tbgs_gameRecord r = tbgs_gameAt(records, i);
    tbgs_getString(self, r.name, tbgs_gameNameMax, name);
    tbgs_ipToString(self, r.hostIp, host);
    tbgs_getString(self, r.shortText, tbgs_gameShortMax, shortText);
    tbgs_getString(self, r.description, tbgs_gameDescriptionMax, description);
    // Prints i + 1, the number that the join command turns back into an index by subtracting 1.
    ZS_string* line = join({num(i + 1), lit(": "), name, tbgs_tr(" at "), host, lit(": "), shortText, lit("/"),
                            description, lit(" ")});
    // The first half counts towards the 254 characters of a join, so long names and descriptions
    // leave less room for these numbers.
    line = join({line, num(r.number0), lit("/"), num(static_cast<i32>(r.gameId)), lit("/"), num(r.number2),
                 lit("/"), num(r.number3), lit("//"), num(r.number5), lit("/"), num(r.number6)});
    tbgs_console_printText(self, line);
  }
}

// Meant to be polled once per frame. As soon as session 0 has a name, the client is started on it
// and the result is true; until then it returns false, with no limit on the number of tries.
bool tbgs_console_sessionJoined(tbgs_console* self) {
  tbgs_call(self, tbgsbase_slotPumpMessages);
  if (ZXnetSessionName(0) != nullptr) {
    ZXnetClientStart(0);
    tbgs_console_print(self, "Joined game");
    return true;
  }
  if (self->timeInState > kRefreshSeconds) {
    // The state's clock doubles as the refresh timer: resetting it asks for a new list about once
    // a second instead of every frame, so it doesn't show the total waiting time.
    self->timeInState = 0.0f;
    ZXnetSessionListRefresh();
  }
  return false;
}

void tbgs_console_printMessage(tbgs_console* self, i32 kind, i32 v1, i32 v2, Text name, Text text) {
  switch (kind) {
    case tbgs_msgAnnounce:
      tbgs_console_printText(self, join({tbgs_tr("MSG/add: "), name, tbgs_tr(" opt "), text}));
      break;
    case tbgs_msgJoined:
      tbgs_console_printText(self, join({tbgs_tr("MSG/join: "), name, tbgs_tr(" opt "), text}));
      break;
    case tbgs_msgLeft: tbgs_console_printText(self, ZS_str_concat(tbgs_tr("MSG/leave: "), name)); break;
    case tbgs_msgBroadcast: tbgs_console_printText(self, ZS_str_concat(tbgs_tr("MSG/broadcast: "), text)); break;
    case tbgs_msgFlags: {
      ZS_string* line = join({tbgs_tr("MSG/flags for "), name, lit(":")});
      if ((v1 & tbgs_flagChannelOp) != 0) line = ZS_str_concat(line, tbgs_tr(" ChannelOp"));
      // Any bit besides the operator flag adds the whole value, operator bit included. With no
      // bits set, the line ends after the name and colon.
      if ((v1 & ~tbgs_flagChannelOp) != 0) line = join({line, tbgs_tr(" special "), num(v1)});
      tbgs_console_printText(self, line);
      break;
    }
    case tbgs_msgServer: tbgs_console_printText(self, ZS_str_concat(tbgs_tr("MSG/server: "), text)); break;
    default:
      // Kinds without a case of their own are shown raw with all their values, so they still
      // appear in the window.
      tbgs_console_printText(self,
                             join({num(kind), lit("/"), num(v1), lit("/"), num(v2), lit("/"), name, lit(":"), text}));
      break;
  }
}

// Maps a state id to its slot, or -1 for an unknown id. A new state needs a case here as well as
// its function in the class table.
i32 tbgs_console_lookup(u32 id) {
  switch (id) {
    case tbgsbase_stateMain: return ZS_slotMain;
    case tbgs_console_stateJoinedGame: return tbgs_console_slotJoinedGame;
    case tbgs_console_stateIdle: return tbgs_console_slotIdle;
    case tbgs_console_stateExiting: return tbgs_console_slotExiting;
    default: return -1;
  }
}

const ZS_class& tbgs_console_class() {
  // Built once, on the first call; the base class is obtained first, because it is an argument of
  // this constructor.
  static const ZS_class cls("tbgs_console", sizeof(tbgs_console), 1, &tbgsbase_class(),
                            {
                                {ZS_slotMain, ZS_fn<mainState>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<tbgs_console_lookup>()},
                                {tbgsbase_slotOnSearchingServer, ZS_fn<onSearchingServer>()},
                                {tbgsbase_slotOnServerFound, ZS_fn<onServerFound>()},
                                {tbgsbase_slotOnConnected, ZS_fn<onConnected>()},
                                {tbgsbase_slotOnConnectionFailed, ZS_fn<onConnectionFailed>()},
                                {tbgsbase_slotOnDisconnected, ZS_fn<onDisconnected>()},
                                {tbgsbase_slotOnLoginOk, ZS_fn<onLoginOk>()},
                                {tbgsbase_slotOnLoginFailed, ZS_fn<onLoginFailed>()},
                                {tbgsbase_slotOnChannelList, ZS_fn<onChannelList>()},
                                {tbgsbase_slotOnMessage, ZS_fn<onMessage>()},
                                {tbgsbase_slotOnUpdateGame, ZS_fn<onUpdateGame>()},
                                {tbgsbase_slotOnStartGameReply, ZS_fn<onStartGameReply>()},
                                {tbgsbase_slotOnGameList, ZS_fn<onGameList>()},
                                {tbgs_console_slotCloseSession, ZS_fn<closeSession>()},
                                {tbgs_console_slotClearWindow, ZS_fn<clearWindow>()},
                                {tbgs_console_slotCommand, ZS_fn<command>()},
                                {tbgs_console_slotJoinedGame, ZS_fn<joinedGame>()},
                                {tbgs_console_slotIdle, ZS_fn<idle>()},
                                {tbgs_console_slotExiting, ZS_fn<exiting>()},
                            },
                            {ZS_pointerField(&tbgs_console::textWindow), ZS_pointerField(&tbgs_console::gameList)});
  return cls;
}

/*
 * Stands in for a lobby service by filling the clients' service slots with functions that write
 * each call as a line of text to the shared log. Answers go the other way: a test queues
 * functions, and the pump slot runs them on the client that pumps. The helpers at the end lay out
 * raw list records and call the client's event slots directly, without the queue. Both classes
 * share the one global log and queue, so what one test leaves there is seen by the next unless it
 * is reset.
 */
#include "tests/support/lobby_service.h"

#include <cstring>

#include "frontend/lobby/tbgs_client.h"

LobbyService g_lobbyService;

namespace {

using Text = const ZS_string*;

// Copies by the stored length, so the log keeps its own text after the script string is gone.
std::string str(Text t) { return std::string(t->chars(), t->length); }
void log(std::string line) { g_lobbyService.requests.push_back(std::move(line)); }

// The queue is moved to a local list before it runs, because an event may queue another one;
// pushing into the vector being walked would break the loop. Events added meanwhile wait for the
// next pump.
void pump(ZS_object* self) {
  auto events = std::move(g_lobbyService.pending);
  g_lobbyService.pending.clear();
  for (auto& e : events) e(self);
}
void fastest(ZS_object*) { log("getFastestServer"); }
u32 initConnection(ZS_object*, Text a) {
  log("initConnection " + str(a));
  return 0;
}
void createAccount(ZS_object*, Text n, Text p) { log("createNewAccount " + str(n) + " " + str(p)); }
u32 login(ZS_object*, Text n, Text p) {
  log("login " + str(n) + " " + str(p));
  return 0;
}
// Words are joined by single spaces without quotes, so an empty text still leaves its separator:
// name "Main", an empty p and f = 1 log "joinChannel Main  1", with two spaces.
void joinChannel(ZS_object*, Text n, Text p, i32 f) {
  log("joinChannel " + str(n) + " " + str(p) + " " + std::to_string(f));
}
void leaveChannel(ZS_object*) { log("leaveChannel"); }
void requestChannelList(ZS_object*) { log("requestChannelList"); }
void chat(ZS_object*, Text t) { log("chat " + str(t)); }
void createGame(ZS_object*, i32 a, i32 b, Text n, Text p, Text d) {
  log("createGame " + std::to_string(a) + " " + std::to_string(b) + " " + str(n) + " " + str(p) + " " + str(d));
}
void startGame(ZS_object*) { log("startGame"); }
void joinGame(ZS_object*, u32 id) { log("joinGame " + std::to_string(id)); }
void gameResult(ZS_object*, i32 r) { log("sendGameResult " + std::to_string(r)); }
void closeGame(ZS_object*) { log("closeGame"); }
void gameList(ZS_object*, i32 v) { log("requestGameList " + std::to_string(v)); }

// The casts hide the signatures from the compiler: each function must keep the parameters and
// return type with which its slot is called. A changed slot signature has to be followed here by
// hand.
#define TEST_SERVICE_SLOTS                                                  \
  {tbgsbase_slotPumpMessages, reinterpret_cast<ZS_slot>(&pump)},            \
  {tbgsbase_slotGetFastestServer, reinterpret_cast<ZS_slot>(&fastest)},     \
  {tbgsbase_slotInitConnection, reinterpret_cast<ZS_slot>(&initConnection)}, \
  {tbgsbase_slotCreateNewAccount, reinterpret_cast<ZS_slot>(&createAccount)}, \
  {tbgsbase_slotLogin, reinterpret_cast<ZS_slot>(&login)},                  \
  {tbgsbase_slotJoinChannel, reinterpret_cast<ZS_slot>(&joinChannel)},      \
  {tbgsbase_slotLeaveChannel, reinterpret_cast<ZS_slot>(&leaveChannel)},    \
  {tbgsbase_slotRequestChannelList, reinterpret_cast<ZS_slot>(&requestChannelList)}, \
  {tbgsbase_slotSendChatMessage, reinterpret_cast<ZS_slot>(&chat)},         \
  {tbgsbase_slotCreateGame, reinterpret_cast<ZS_slot>(&createGame)},        \
  {tbgsbase_slotStartGame, reinterpret_cast<ZS_slot>(&startGame)},          \
  {tbgsbase_slotJoinGame, reinterpret_cast<ZS_slot>(&joinGame)},            \
  {tbgsbase_slotSendGameResult, reinterpret_cast<ZS_slot>(&gameResult)},    \
  {tbgsbase_slotCloseGame, reinterpret_cast<ZS_slot>(&closeGame)},          \
  {tbgsbase_slotRequestGameList, reinterpret_cast<ZS_slot>(&gameList)}

// Cuts the text at the field's size and adds no NUL: 70 characters in a 64-byte field keep the
// first 64 and fill it. A shorter text is followed by the zeros the vector was created with.
void putText(std::vector<u8>& out, size_t at, const std::string& text, size_t field) {
  std::memcpy(out.data() + at, text.data(), std::min(text.size(), field));
}
void putI32(std::vector<u8>& out, size_t at, u32 v) { std::memcpy(out.data() + at, &v, 4); }

}  // namespace

// The class object is built on the first call and shared by later ones. It adds no fields, so the
// instance size is that of the parent.
const ZS_class& test_lobby_client_class() {
  static const ZS_class cls("test_lobby_client", sizeof(tbgs_client), 1, &tbgs_client_class(), {TEST_SERVICE_SLOTS});
  return cls;
}

const ZS_class& test_lobby_console_class() {
  static const ZS_class cls("test_lobby_console", sizeof(tbgs_console), 1, &tbgs_console_class(), {TEST_SERVICE_SLOTS});
  return cls;
}

// The name takes bytes 0 to 63, the second text 64 to 95 and the numbers start at 96 and 100, so a
// record needs at least 104 bytes. No channels give an empty vector.
std::vector<u8> channelRecords(const std::vector<ChannelSpec>& channels) {
  std::vector<u8> out(channels.size() * tbgs_channelRecordBytes);
  for (size_t i = 0; i < channels.size(); ++i) {
    const size_t at = i * tbgs_channelRecordBytes;
    putText(out, at, channels[i].name, 64);
    putText(out, at + 64, channels[i].second, 32);
    putI32(out, at + 96, static_cast<u32>(channels[i].number1));
    putI32(out, at + 100, static_cast<u32>(channels[i].number2));
  }
  return out;
}

std::vector<u8> gameRecords(const std::vector<GameSpec>& games) {
  std::vector<u8> out(games.size() * tbgs_gameRecordBytes);
  for (size_t i = 0; i < games.size(); ++i) {
    const size_t at = i * tbgs_gameRecordBytes;
    const GameSpec& g = games[i];
    // The id and the host address sit between the plain numbers: numbers[3] is word 5, at byte 20
    // of the record. The seven words end at byte 28, where the first text starts.
    const u32 words[7] = {static_cast<u32>(g.numbers[0]), g.gameId, static_cast<u32>(g.numbers[1]),
                          static_cast<u32>(g.numbers[2]), g.hostIp, static_cast<u32>(g.numbers[3]),
                          static_cast<u32>(g.numbers[4])};
    for (size_t k = 0; k < 7; ++k) putI32(out, at + 4 * k, words[k]);
    putText(out, at + 28, g.shortText, 16);
    putText(out, at + 44, g.name, 48);
    putText(out, at + 92, g.description, 512);
  }
  return out;
}

// The length is taken with strlen, so the address must not be null; pass an empty text when there
// is none.
void lobbyServerFound(ZS_object* c, i32 found, const char* address) {
  ZS_slotAs<void(ZS_object*, i32, Text)>(c, tbgsbase_slotOnServerFound)(c, found, ZS_str_temp(address, std::strlen(address)));
}

void lobbyEvent(ZS_object* c, int slot, i32 value) { ZS_slotAs<void(ZS_object*, i32)>(c, slot)(c, value); }

// The count is passed as given and not derived from the records, so a test can announce a number
// that differs from the bytes it sends.
void lobbyList(ZS_object* c, int slot, i32 count, const std::vector<u8>& records) {
  ZS_slotAs<void(ZS_object*, i32, const u8*, i32)>(c, slot)(c, count, records.data(), static_cast<i32>(records.size()));
}

// Both strings live on this stack frame, so a handler that wants the text after the event has to
// copy it.
void lobbyMessage(ZS_object* c, i32 kind, i32 v1, i32 v2, const char* name, const char* text) {
  ZS_stringOf<254> n, t;
  n.init();
  t.init();
  ZS_str_set(n, name);
  ZS_str_set(t, text);
  ZS_slotAs<void(ZS_object*, i32, i32, i32, Text, Text)>(c, tbgsbase_slotOnMessage)(c, kind, v1, v2, n, t);
}

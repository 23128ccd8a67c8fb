// A lobby service for tests: classes derived from the two lobby clients
// whose requests are written to a log, and whose pumpMessages delivers the
// events that a test queued, in order, on the main thread, as a service
// would answer. Never part of the game.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/types.h"
#include "engine/script/objects.h"

struct LobbyService {
  std::vector<std::string> requests;                      // "login bob tirugx", ...
  std::vector<std::function<void(ZS_object*)>> pending;   // delivered by the next pumpMessages
  void reset() {
    requests.clear();
    pending.clear();
  }
};
extern LobbyService g_lobbyService;

const ZS_class& test_lobby_client_class();   // a tbgs_client on the test service
const ZS_class& test_lobby_console_class();  // a tbgs_console on the test service

// Records of the list events, built as the service lays them out.
struct ChannelSpec {
  std::string name, second;
  i32 number1 = 0, number2 = 0;
};
struct GameSpec {
  std::string name, shortText, description;
  u32 gameId = 0, hostIp = 0;
  i32 numbers[5] = {};  // numbers 0, 2, 3, 5, 6
};
std::vector<u8> channelRecords(const std::vector<ChannelSpec>& channels);
std::vector<u8> gameRecords(const std::vector<GameSpec>& games);

// Events, called at once on the client (as from inside a request).
void lobbyServerFound(ZS_object* c, i32 found, const char* address);
void lobbyEvent(ZS_object* c, int slot, i32 value);              // the one-number events
void lobbyList(ZS_object* c, int slot, i32 count, const std::vector<u8>& records);
void lobbyMessage(ZS_object* c, i32 kind, i32 v1, i32 v2, const char* name, const char* text);

// 127.0.0.1 as the records hold an address.
constexpr u32 lobbyLoopback = 0x0100007f;

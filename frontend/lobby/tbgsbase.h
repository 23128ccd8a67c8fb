// "tbgsbase": the game's side of the internet-lobby service. Slots 4 to 29
// are the requests sent to the service, slots 30 to 45 the events by which
// it answers on the same object, on the main thread, from inside any
// request (pumpMessages included). This program ships no service: every
// request is empty (the three with a result return 0) and no event is ever
// delivered. The two lobby clients derive from it and override the events;
// tests derive service classes that answer.
//
// The list events pass their records as a bounded view: a count, the
// address of the first record and the byte length of the array.
#pragma once

#include <span>

#include "engine/script/objects.h"
#include "engine/script/strings.h"

struct tbgsbase : ZS_object {};

// Requests, in slot order (object first; texts are ZS strings).
constexpr int tbgsbase_slotInitService = 4;        // void ()
constexpr int tbgsbase_slotExitService = 5;        // void ()
constexpr int tbgsbase_slotPumpMessages = 6;       // void ()
constexpr int tbgsbase_slotGetString = 7;          // void (const char* text, i32 max, ZS_string* out)
constexpr int tbgsbase_slotSetString = 8;          // void (i32, i32, i32)
constexpr int tbgsbase_slotIpFromString = 9;       // u32 (const ZS_string*)
constexpr int tbgsbase_slotIpToString = 10;        // void (u32 ip, ZS_string* out)
constexpr int tbgsbase_slotGetFastestServer = 11;  // void ()
constexpr int tbgsbase_slotInitConnection = 12;    // u32 (const ZS_string* address)
constexpr int tbgsbase_slotCancelConnection = 13;  // void ()
constexpr int tbgsbase_slotCreateNewAccount = 14;  // void (name, password)
constexpr int tbgsbase_slotChangePassword = 15;    // void (i32, i32, i32)
constexpr int tbgsbase_slotLogin = 16;             // u32 (name, password)
constexpr int tbgsbase_slotJoinChannel = 17;       // void (name, password, i32 flag)
constexpr int tbgsbase_slotLeaveChannel = 18;      // void ()
constexpr int tbgsbase_slotRequestChannelList = 19;  // void ()
constexpr int tbgsbase_slotSendChatMessage = 20;   // void (text)
constexpr int tbgsbase_slotCreateGame = 21;        // void (i32 256, i32 0, name, password, description)
constexpr int tbgsbase_slotUpdateGame = 22;        // void (i32, i32)
constexpr int tbgsbase_slotStartGame = 23;         // void ()
constexpr int tbgsbase_slotJoinGame = 24;          // void (u32 game id)
constexpr int tbgsbase_slotSendGameReport = 25;    // void (i32, i32, i32)
constexpr int tbgsbase_slotSendGameResult = 26;    // void (i32 result)
constexpr int tbgsbase_slotCloseGame = 27;         // void ()
constexpr int tbgsbase_slotRequestGameList = 28;   // void (i32 0)
constexpr int tbgsbase_slotPing = 29;              // void (i32, i32)

// Events, in slot order.
constexpr int tbgsbase_slotOnSearchingServer = 30;   // void (i32 index, i32 count)
constexpr int tbgsbase_slotOnServerFound = 31;       // void (i32 found, const ZS_string* address)
constexpr int tbgsbase_slotOnConnected = 32;         // void (u32 own ip)
constexpr int tbgsbase_slotOnConnectionFailed = 33;  // void (i32 code)
constexpr int tbgsbase_slotOnDisconnected = 34;      // void (i32 code)
constexpr int tbgsbase_slotOnLoginOk = 37;           // void (i32 code)
constexpr int tbgsbase_slotOnLoginFailed = 38;       // void (i32 code 0..6)
constexpr int tbgsbase_slotOnChannelList = 39;       // void (i32 count, const u8* records, i32 bytes)
constexpr int tbgsbase_slotOnMessage = 40;           // void (i32 kind, i32 v1, i32 v2, name, text)
constexpr int tbgsbase_slotOnCreateGameReply = 41;   // void (i32 code, 0 = success)
constexpr int tbgsbase_slotOnUpdateGame = 42;        // void (i32 value, text)
constexpr int tbgsbase_slotOnStartGameReply = 43;    // void (i32 code)
constexpr int tbgsbase_slotOnGameList = 44;          // void (i32 count, const u8* records, i32 bytes)
constexpr int tbgsbase_slotCount = 46;

constexpr u32 tbgsbase_stateMain = 0x9f79558f;

// Message kinds of onMessage.
constexpr i32 tbgs_msgAnnounce = 1, tbgs_msgJoined = 2, tbgs_msgLeft = 3, tbgs_msgPrivate = 4,
              tbgs_msgChat = 5, tbgs_msgBroadcast = 6, tbgs_msgJoinAccepted = 7, tbgs_msgFlags = 9,
              tbgs_msgServer = 18;
constexpr i32 tbgs_flagChannelOp = 2;

// The list records, little-endian at fixed offsets.
constexpr i32 tbgs_maxRecords = 10000;
constexpr i32 tbgs_channelRecordBytes = 104;
constexpr i32 tbgs_gameRecordBytes = 604;

struct tbgs_channelRecord {
  const char* name;    // 64 bytes, read as at most 16 characters
  const char* second;  // 32 bytes, at most 16
  i32 number1;
  i32 number2;
};
struct tbgs_gameRecord {
  i32 number0;
  u32 gameId;
  i32 number2;
  i32 number3;
  u32 hostIp;
  i32 number5;
  i32 number6;
  const char* shortText;    // 16 bytes, at most 4 characters
  const char* name;         // 48 bytes, at most 8
  const char* description;  // 512 bytes, at most 64
};
constexpr i32 tbgs_channelNameMax = 16, tbgs_channelSecondMax = 16, tbgs_gameShortMax = 4,
              tbgs_gameNameMax = 8, tbgs_gameDescriptionMax = 64;

// The records of a list event as a checked view: empty (and a "$$$" trace)
// when the count is negative, above 10000 or above what the bytes hold.
std::span<const u8> tbgs_listView(const char* what, i32 count, const u8* records, i32 bytes, i32 recordBytes);
tbgs_channelRecord tbgs_channelAt(std::span<const u8> list, i32 index);
tbgs_gameRecord tbgs_gameAt(std::span<const u8> list, i32 index);

// Calls of the service's own requests on any client.
void tbgs_getString(ZS_object* self, const char* text, i32 max, ZS_string* out);
void tbgs_ipToString(ZS_object* self, u32 ip, ZS_string* out);
void tbgs_call(ZS_object* self, int slot);

const ZS_class& tbgsbase_class();

// State of the network module shared by its files: sessions and players
// (net_session.cpp), packets and streams (net_send.cpp, net_stream.cpp,
// net_receive.cpp, net_sync.cpp) and the natives.
#pragma once

#include <memory>
#include <vector>

#include "engine/net/directplay.h"
#include "platform/net/net.h"

struct ZXnetProvider {
  std::vector<char> name;  // with its NUL
  PLguid guid;
};

struct ZXnetSession {
  PLguid instance;
  std::vector<char> name;
};

struct ZXnetPlayer {
  std::vector<char> name;
  u32 id;
  u8 synced;
};

constexpr size_t ZXnetNameBufferSize = 24;

struct ZXnetModule {
  CDirectPlay dp;
  bool on = false;                    // the start-up succeeded (the application GUID is kept)
  PLguid application{};
  u32 version = 0;
  std::vector<ZXnetProvider> providers;
  std::vector<PLnetAddressElement> addressElements;
  std::vector<std::unique_ptr<char[]>> addressTexts;
  std::vector<ZXnetSession> sessions;
  std::vector<ZXnetPlayer> players;
  u32 ownId = 0xFFFFFFFF;
  i32 joinedIndex = -1;
  u8 host = 0;
  u8 client = 0;
  u8 lockAtStart = 0;
  u8 connectionLost = 0;
  PLnetCaps caps{};
  char nameBuffer[ZXnetNameBufferSize] = {};
};

ZXnetModule& ZXnetState();

// The local player's name: its first 23 characters.
void ZXnetSetNameBuffer(const char* name);
// Empties the player list and enumerates the players again.
void ZXnetPlayersRefill();

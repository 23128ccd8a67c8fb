// A session endpoint for the network tests, driven straight through the
// platform layer, and the loopback settings every network test uses.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/net/net.h"

// A UDP port that is free at the moment (the system's pick).
u16 NetTestFreePort();
// Sessions on 127.0.0.1 only: the given query port, any free session port,
// queries without an address go to 127.255.255.255, short time-outs.
void NetTestUseLoopback(u16 queryPort);

struct NetTestMessage {
  u32 from;
  std::vector<u8> data;  // a player message, or a chat text with its NUL
  PLnetSystemMessage system;
};

class NetTestPeer {
 public:
  using Poll = std::function<void()>;  // what else to keep running while waiting

  explicit NetTestPeer(int level = 4);
  ~NetTestPeer();
  NetTestPeer(const NetTestPeer&) = delete;
  NetTestPeer& operator=(const NetTestPeer&) = delete;

  // The provider, with an address for the session query or none (broadcast).
  bool initialize(const char* address);
  bool host(const char* name, u32 maxPlayers, const PLguid& application, const char* playerName = "host");
  // Looks for a session of the application until one turns up.
  std::optional<PLnetSessionDesc> find(const PLguid& application, const Poll& poll = {}, u32 ms = 10000);
  PLnetResult join(const PLnetSessionDesc& desc, const Poll& poll = {});
  bool createPlayer(const char* name);
  // Finds the first session of the application, joins it and creates a player.
  bool joinFirst(const PLguid& application, const char* name, const Poll& poll = {});

  // The next message, waiting at most ms.
  std::optional<NetTestMessage> next(const Poll& poll = {}, u32 ms = 2000);
  // The first message that the test accepts; the others are skipped.
  std::optional<NetTestMessage> until(const std::function<bool(const NetTestMessage&)>& accept,
                                      const Poll& poll = {}, u32 ms = 2000);
  // Every message that arrives within ms (with 0: those there now). Every
  // receive services all endpoints of the process, so an idle peer's
  // collect keeps the others going without taking their messages.
  std::vector<NetTestMessage> collect(const Poll& poll, u32 ms);

  PLnetResult send(u32 to, const std::vector<u8>& bytes, bool guaranteed = true);

  PLnetPlay* play;
  u32 id = 0;
};

// Tests of a system message type, for until().
std::function<bool(const NetTestMessage&)> NetTestIsSystem(u32 type);
std::function<bool(const NetTestMessage&)> NetTestIsData();

// The holder of the session object: at most one of its two words is set, the
// level-3 one (Send only) or the level-4 one (asynchronous SendEx too).
#pragma once

#include "platform/net/net.h"

class CDirectPlay {
 public:
  // Level 4 when the version asked for is 6 or more, else (or when that
  // fails) level 3.
  bool create(u32 version);
  void release();

  PLnetPlay* get() const { return dp3 ? dp3 : dp4; }
  bool isLevel4() const { return dp3 == nullptr && dp4 != nullptr; }

  PLnetResult open(const PLnetSessionDesc* desc, u32 flags) { return PLnetOpen(get(), desc, flags); }
  PLnetResult createPlayer(u32* id, const char* shortName, u32 flags) {
    return PLnetCreatePlayer(get(), id, shortName, flags);
  }
  PLnetResult enumPlayers(PLnetPlayerCallback callback, void* context, u32 flags) {
    return PLnetEnumPlayers(get(), callback, context, flags);
  }
  PLnetResult enumSessions(const PLnetSessionDesc* desc, u32 timeoutMs, PLnetSessionCallback callback,
                           void* context, u32 flags) {
    return PLnetEnumSessions(get(), desc, timeoutMs, callback, context, flags);
  }
  PLnetResult close() { return PLnetClose(get()); }
  PLnetResult destroyPlayer(u32 id) { return PLnetDestroyPlayer(get(), id); }

  PLnetPlay* dp3 = nullptr;
  PLnetPlay* dp4 = nullptr;
};

// The engine's table of network message handlers kept for a scope: what a
// test registers (itself or through the game code it drives) is gone
// afterwards, and the handlers the engine installs once per process stay.
// Header only: the installer's tests link the support folder without the engine.
#pragma once

#include "engine/net/net_handlers.h"

class NetHandlersKept {
 public:
  NetHandlersKept() {
    for (u32 t = 0; t < kTypes; ++t) handlers_[t] = ZXnetHandlerOf(t);
  }
  // The lookup answers the catch-all handler for a type without one: such a
  // type is emptied again.
  ~NetHandlersKept() {
    const ZXnetHandler catchAll = handlers_[ZXnetTypeCatchAll];
    for (u32 t = 0; t < kTypes; ++t)
      ZXnetSetHandler(t, t == ZXnetTypeCatchAll || handlers_[t] != catchAll ? handlers_[t] : nullptr);
  }
  NetHandlersKept(const NetHandlersKept&) = delete;
  NetHandlersKept& operator=(const NetHandlersKept&) = delete;

 private:
  static constexpr u32 kTypes = 256;
  ZXnetHandler handlers_[kTypes] = {};
};

/*
 * Routes received messages through one static table whose entries start out null, so until a
 * handler is set ZXnetDeliver returns false.
 */
#include "engine/net/net_handlers.h"

namespace {
ZXnetHandler g_handlers[256];
}

void ZXnetSetHandler(u32 type, ZXnetHandler handler) { g_handlers[type & 255] = handler; }

ZXnetHandler ZXnetHandlerOf(u32 type) {
  ZXnetHandler h = g_handlers[type & 255];
  return h ? h : g_handlers[ZXnetTypeCatchAll];
}

bool ZXnetDeliver(u32 sender, u32 type, i32 length, const u8* data) {
  ZXnetHandler h = ZXnetHandlerOf(type);
  if (h == nullptr) return false;
  h(sender, static_cast<i32>(type & 255), length, data);
  return true;
}

// Compares the unmasked value, so a caller passes the plain type byte.
bool ZXnetPeerMayUse(u32 type) {
  return type != ZXnetTypeStreamEnd && type != ZXnetTypePlayerGone && type != ZXnetTypeChat &&
         type != ZXnetTypeCatchAll;
}

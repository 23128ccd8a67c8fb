/*
 * Holds the compiled game's message state: a static receiver table and one buffer behind the free
 * functions. ZS_netevent_dispatch loads a received message into the buffer and then calls its
 * receiver. Building uses the same buffer, so a receiver takes its values before it begins a
 * message of its own.
 */
#include "engine/net/net_message.h"

#include "engine/net/net_handlers.h"
#include "engine/net/net_send.h"
#include "engine/net/netevent.h"

namespace {
ZS_object* g_receivers[256];
}  // namespace

void ZXnetReceiverSet(i32 type, ZS_object* receiver) { g_receivers[type & 255] = receiver; }
ZS_object* ZXnetReceiverGet(i32 type) { return g_receivers[type & 255]; }

// A catch-all handler of someone else's stays; an empty one (never set, or
// emptied since) gets the dispatch.
void ZXnetReceiverInstallDispatch() {
  // ZXnetHandlerOf falls back to this same entry, so null here means exactly that it is empty.
  if (ZXnetHandlerOf(ZXnetTypeCatchAll) == nullptr) ZXnetSetHandler(ZXnetTypeCatchAll, ZS_netevent_dispatch);
}

void ZS_netevent_dispatch(u32 sender, i32 type, i32 length, const u8* data) {
  i32 t = type & 255;
  // A type 7 without an entry goes to receiver 255, which is still told 7.
  ZS_object* receiver = g_receivers[t] ? g_receivers[t] : g_receivers[ZXnetTypeCatchAll];
  if (receiver == nullptr) return;
  ZXnetMessage().read(data, length);
  ZS_slotAs<netevent_receiveFn>(receiver, netevent_slotReceive)(receiver, sender, t);
}

CNetMessageBuffer& ZXnetMessage() {
  static CNetMessageBuffer buffer;
  return buffer;
}

void ZXnetMsgBegin(i32 destination, i32 type) { ZXnetMessage().begin(destination, type); }
void ZXnetPutInt(i32 value) { ZXnetMessage().putInt(value); }
void ZXnetPutFloat(f32 value) { ZXnetMessage().putFloat(value); }
void ZXnetPutString(const ZS_string* s) { ZXnetMessage().putString(s); }
void ZXnetMsgSend() { ZXnetMessage().send(true, ZXnetPriorityDefault, false); }
void ZXnetMsgStreamStart(i32 destination) { ZXnetMessage().streamStart(destination); }
void ZXnetMsgStreamBegin(i32 type) { ZXnetMessage().streamBegin(type); }
void ZXnetSendMessage() { ZXnetMessage().streamEnd(); }

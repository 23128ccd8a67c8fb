/*
 * Binds script objects to network message types and lets them read the message being delivered.
 * Initialising an object stores its type and registers it as the receiver; destroying it clears
 * that entry. The class table at the end maps the script slots to these functions, and message
 * classes build on it with a receive operation of their own.
 */
#include "engine/net/netevent.h"

#include "engine/net/net_message.h"
#include "engine/script/shared_ops.h"

namespace {

ZS_object* netevent_init(netevent* self, i32 messageType, i32 maximumSize) {
  self->messageType = messageType;
  // The type must be stored first, because registering reads it. The call goes through the slot,
  // so a derived class's own register operation is the one that runs.
  ZS_slotAs<netevent_registerFn>(self, netevent_slotRegister)(self, maximumSize);
  return self;
}

void netevent_destroy(netevent* self) { ZS_slotAs<netevent_unregisterFn>(self, netevent_slotUnregister)(self); }

// The maximum size is passed on by init and not used.
void netevent_register(netevent* self, i32 /*maximumSize*/) {
  ZXnetReceiverSet(self->messageType, self);
  ZXnetReceiverInstallDispatch();
}

void netevent_unregister(netevent* self) { ZXnetReceiverSet(self->messageType, nullptr); }

// The root class ignores messages.
void netevent_receive(netevent*, u32, i32) {}

// The getters work on the one shared current message, not on the object, so they have meaning only
// while a message is being received.
void netevent_getfixed(netevent*, i32* out) { *out = ZXnetMessage().getFixed(); }
void netevent_getfloat(netevent*, f32* out) { *out = ZXnetMessage().getFloat(); }
void netevent_getflag(netevent*, i32* out) { *out = ZXnetMessage().getFlag(); }
void netevent_getstring(netevent*, ZS_string* out) { ZXnetMessage().getString(out); }

}  // namespace

const ZS_class& netevent_class() {
  static const ZS_class cls("netevent", sizeof(netevent), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<netevent_init>()},
                                {ZS_slotDestroy, ZS_fn<netevent_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {netevent_slotRegister, ZS_fn<netevent_register>()},
                                {netevent_slotUnregister, ZS_fn<netevent_unregister>()},
                                {netevent_slotReceive, ZS_fn<netevent_receive>()},
                                {netevent_slotGetFixed, ZS_fn<netevent_getfixed>()},
                                {netevent_slotGetFloat, ZS_fn<netevent_getfloat>()},
                                {netevent_slotGetFlag, ZS_fn<netevent_getflag>()},
                                {netevent_slotGetString, ZS_fn<netevent_getstring>()},
                            });
  return cls;
}

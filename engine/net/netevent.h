// "netevent": the root class of the receivers of network messages, one
// object per message type. A receiver registers itself for its type when it
// is initialised and unregisters when it is destroyed; every message class
// has its own receive operation, which reads the fields of the current
// message in the order the sender wrote them.
#pragma once

#include "engine/script/objects.h"
#include "engine/script/strings.h"

struct netevent : ZS_object {
  i32 messageType;  // 0..255
};

constexpr int netevent_slotRegister = ZS_slotFirstOwn + 0;
constexpr int netevent_slotUnregister = ZS_slotFirstOwn + 1;
constexpr int netevent_slotReceive = ZS_slotFirstOwn + 2;
constexpr int netevent_slotGetFixed = ZS_slotFirstOwn + 3;
constexpr int netevent_slotGetFloat = ZS_slotFirstOwn + 4;
constexpr int netevent_slotGetFlag = ZS_slotFirstOwn + 5;
constexpr int netevent_slotGetString = ZS_slotFirstOwn + 6;
constexpr int netevent_slotCount = ZS_slotFirstOwn + 7;

// The signatures the slots are called with.
using netevent_initFn = ZS_object*(ZS_object*, i32 messageType, i32 maximumSize);
using netevent_registerFn = void(ZS_object*, i32 maximumSize);
using netevent_unregisterFn = void(ZS_object*);
using netevent_receiveFn = void(ZS_object*, u32 sender, i32 messageType);
using netevent_getFixedFn = void(ZS_object*, i32* out);
using netevent_getFloatFn = void(ZS_object*, f32* out);
using netevent_getFlagFn = void(ZS_object*, i32* out);
using netevent_getStringFn = void(ZS_object*, ZS_string* out);

const ZS_class& netevent_class();

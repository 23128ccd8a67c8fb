// The network natives. The interpreter side keeps a message state of its
// own, the same in kind as the compiled game's: a message buffer with its
// cursor, destination and pending type, and a receiver table whose entries
// are object references.
#include "engine/net/net_natives.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/debug/hooks.h"
#include "engine/net/message_buffer.h"
#include "engine/net/net_handlers.h"
#include "engine/net/net_module.h"
#include "engine/net/net_receive.h"
#include "engine/net/net_send.h"
#include "engine/net/net_session.h"
#include "engine/net/net_sync.h"
#include "engine/net/netevent.h"
#include "engine/script/natives.h"
#include "engine/script/objrefs.h"
#include "engine/script/strings.h"

namespace {

constexpr u32 kPlayerAddressBlock = 2048;

// Made on the first call, and apart from ZXnetMessage, so a script message and a compiled one can
// be under construction at once.
CNetMessageBuffer& message() {
  static CNetMessageBuffer buffer;
  return buffer;
}

ZS_objref g_receivers[256];

// A script string as a NUL-terminated text (at most 254 characters).
struct Text {
  // The callers pass the chars of a temporary, which lives until the end of the full expression,
  // so the called function can use the pointer during the call but must not keep it.
  explicit Text(const ZS_string* s) { ZS_str_copy_out(s, chars, sizeof chars); }
  char chars[ZS_strMaxCapacity + 1];
};

// The object must be a netevent, since the cast is not checked. The mask keeps the index within
// the 256 entries: a messageType of 257 gives 1, and -1 gives 255, the catch-all entry.
i32 receiverType(ZS_object* obj) { return static_cast<netevent*>(obj)->messageType & 255; }

// ---------------------------------------------------------------- sessions

i32 netconnectionenum(i32 index, ZS_string* outName) {
  i32 kind = 0;
  const char* name = ZXnetConnectionGet(index, &kind);
  // With no connection at the index the script gets 0 and its string stays as it was; the other
  // list natives keep the same rule.
  if (name == nullptr) return 0;
  ZS_str_set(outName, name);
  return kind;
}

void netaddrclear() { ZXnetAddrClear(); }

void netaddrip(const ZS_string* address) { ZXnetAddrAdd(Text(address).chars); }

i32 serverCreate(i32 provider, i32 limit, const ZS_string* name, u8 lockAtStart) {
  return ZXnetServerCreate(provider, limit, Text(name).chars, lockAtStart) ? 1 : 0;
}
i32 netservercreate(i32 provider, i32 limit, const ZS_string* name) { return serverCreate(provider, limit, name, 0); }
i32 netservercreatesync(i32 provider, i32 limit, const ZS_string* name) { return serverCreate(provider, limit, name, 1); }

void netserverstart() { ZXnetLockSession(); }

i32 clientCreate(i32 provider, const ZS_string* name, u8 lockAtStart) {
  return ZXnetClientCreate(provider, Text(name).chars, lockAtStart) ? 1 : 0;
}
i32 netclientcreate(i32 provider, const ZS_string* name) { return clientCreate(provider, name, 0); }
i32 netclientcreatesync(i32 provider, const ZS_string* name) { return clientCreate(provider, name, 1); }

void netclientlistrefresh() { ZXnetSessionListRefresh(); }

i32 netclientlist(i32 index, ZS_string* outName) {
  const char* name = ZXnetSessionName(index);
  if (name == nullptr) return 0;
  ZS_str_set(outName, name);
  return 1;
}

// The instance GUID as 32 lower-case hexadecimal digits.
i32 netclientlistid(i32 index, ZS_string* outText) {
  const auto& sessions = ZXnetState().sessions;
  if (index < 0 || static_cast<size_t>(index) >= sessions.size()) return 0;
  const PLguid& g = sessions[static_cast<size_t>(index)].instance;
  // The digits are 8 + 4 + 4 + 8 times 2 = 32, and the last char takes the NUL. The zero-padded
  // widths keep that length for small values too: a data1 of 0x1a prints as 0000001a.
  char text[33];
  std::snprintf(text, sizeof text, "%08x%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x", g.data1, g.data2, g.data3,
                g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  ZS_str_set(outText, text);
  return 1;
}

i32 netclientstart(i32 index) { return ZXnetClientStart(index); }

void netplayerenumrefresh() { ZXnetPlayerEnumRefresh(); }

i32 netplayerenum(i32 index, ZS_string* outName, i32* outId) {
  u32 id = 0;
  const char* name = ZXnetPlayerEnum(index, &id);
  if (name == nullptr) return 0;
  ZS_str_set(outName, name);
  *outId = static_cast<i32>(id);
  return 1;
}

void netstop() { ZXnetStop(); }
// The unsigned id keeps its bits in the script's signed integer, so 0xFFFFFFFF reads as -1 there;
// netgetip casts such a value back.
i32 netownid() { return static_cast<i32>(ZXnetOwnId()); }

// ---------------------------------------------------------------- sending

void netsendbegin(i32 destination, i32 type) { message().begin(destination, type); }
void netsendfixed(i32 value) { message().putInt(value); }
void netsendfloat(f32 value) { message().putFloat(value); }
void netsendflag(i32 value) { message().putFlag(value); }
void netsendstring(const ZS_string* s) { message().putString(s); }
void netsend() { message().send(true, ZXnetPriorityDefault, false); }
void netsendex(i32 guaranteed, i32 priority, i32 asynchronous) {
  message().send(guaranteed != 0, static_cast<u32>(priority), asynchronous != 0);
}

void netchangename(const ZS_string* name) { ZXnetChangeName(Text(name).chars); }

// The player's internet addresses, joined by one blank, cut to a script string.
struct AddressText {
  char text[ZS_strMaxCapacity];
  size_t length;
  void append(const char* p, size_t n) {
    // length never passes the capacity, so the subtraction cannot wrap. With 10 characters of room
    // an n of 15 copies 10, and once the text is full further calls copy nothing.
    n = std::min(n, ZS_strMaxCapacity - length);
    std::memcpy(text + length, p, n);
    length += n;
  }
};

bool collectInet(const PLguid& type, u32 size, const void* data, void* context) {
  auto* out = static_cast<AddressText*>(context);
  // Returning true keeps the enumeration going, so elements of other types are skipped rather than
  // ending it.
  if (type != PLnetAddrInet) return true;
  // The scan is bounded by size because the element need not hold a NUL.
  size_t n = strnlen(static_cast<const char*>(data), size);
  if (n == 0) return true;
  // The blank goes before the second and later addresses only, and empty ones have already been
  // skipped, so the texts a and b give "a b" with no leading blank.
  if (out->length) out->append(" ", 1);
  out->append(static_cast<const char*>(data), n);
  return true;
}

void netgetip(i32 playerId, ZS_string* outText) {
  ZXnetModule& st = ZXnetState();
  u8 block[kPlayerAddressBlock];
  // Goes in as the room in the block and is then used as the length of the address to enumerate.
  u32 size = sizeof block;
  // Starts empty, so when the address cannot be had or holds no internet element the script's
  // string is set to empty text.
  AddressText address{};
  if (!PLnetFailed(PLnetGetPlayerAddress(st.dp.get(), static_cast<u32>(playerId), block, &size)))
    PLnetEnumAddress(block, size, collectInet, &address);
  ZS_str_set(outText, address.text, address.length);
}

void netstreamstart(i32 destination) { message().streamStart(destination); }
void netstreambegin(i32 type) { message().streamBegin(type); }
void netstreamend() { message().streamEnd(); }

// ---------------------------------------------------------------- receiving

void neteventRegister(ZS_object* obj, i32 /*maximumSize*/) {
  if (obj == nullptr) return;
  ZS_objref_assign(&g_receivers[receiverType(obj)], obj);
  // A catch-all handler of someone else's stays; an empty one gets the dispatch.
  if (ZXnetHandlerOf(ZXnetTypeCatchAll) == nullptr) ZXnetSetHandler(ZXnetTypeCatchAll, ZXnetEventDispatch);
}

void neteventUnregister(ZS_object* obj) {
  // The entry is found from the object's present messageType, so that value must be the same as at
  // registration, or another type's entry is emptied. The catch-all handler stays installed, and
  // later messages of the type fall to receiver 255 or are dropped.
  if (obj) ZS_objref_assign(&g_receivers[receiverType(obj)], nullptr);
}

// The get natives read the interpreter's current message, whatever object is passed.
void neteventGetfixed(ZS_object*, i32* out) { *out = message().getFixed(); }
void neteventGetfloat(ZS_object*, f32* out) { *out = message().getFloat(); }
void neteventGetflag(ZS_object*, i32* out) { *out = message().getFlag(); }
void neteventGetstring(ZS_object*, ZS_string* s) { message().getString(s); }

i32 netreceive() { return ZXnetReceive() ? 1 : 0; }
i32 netsync() { return ZXnetSync() ? 1 : 0; }

struct Native {
  char name[32];  // written by the merge
  ZXnativeFn function;
  u32 argumentCount;
  u32 resultCount;
};

// The prefix is joined to the name at compile time, so netstop becomes f@-netstop. The result and
// its NUL must fit the 32 chars of Native::name.
#define NATIVE(name, f, args, results) {"f@-" name, ZXnativeFunction(f), args, results}

}  // namespace

void ZXnetRegisterNatives() {
  // Static and not const, because the records point at these names and the merge writes to them.
  // The argument count includes output parameters: netplayerenum, with an index and two outputs,
  // has 3 arguments and 1 result.
  static Native table[] = {
      NATIVE("netconnectionenum", netconnectionenum, 2, 1),
      NATIVE("netaddrclear", netaddrclear, 0, 0),
      NATIVE("netaddrip", netaddrip, 1, 0),
      NATIVE("netservercreate", netservercreate, 3, 1),
      NATIVE("netservercreatesync", netservercreatesync, 3, 1),
      NATIVE("netserverstart", netserverstart, 0, 0),
      NATIVE("netclientcreate", netclientcreate, 2, 1),
      NATIVE("netclientcreatesync", netclientcreatesync, 2, 1),
      NATIVE("netclientlistrefresh", netclientlistrefresh, 0, 0),
      NATIVE("netclientlist", netclientlist, 2, 1),
      NATIVE("netclientlistid", netclientlistid, 2, 1),
      NATIVE("netclientstart", netclientstart, 1, 1),
      NATIVE("netplayerenumrefresh", netplayerenumrefresh, 0, 0),
      NATIVE("netplayerenum", netplayerenum, 3, 1),
      NATIVE("netstop", netstop, 0, 0),
      NATIVE("netownid", netownid, 0, 1),
      NATIVE("netsendbegin", netsendbegin, 2, 0),
      NATIVE("netsendfixed", netsendfixed, 1, 0),
      NATIVE("netsendfloat", netsendfloat, 1, 0),
      NATIVE("netsendflag", netsendflag, 1, 0),
      NATIVE("netsendstring", netsendstring, 1, 0),
      NATIVE("netsend", netsend, 0, 0),
      NATIVE("netsendex", netsendex, 3, 0),
      NATIVE("netchangename", netchangename, 1, 0),
      NATIVE("netgetip", netgetip, 2, 0),
      NATIVE("netstreamstart", netstreamstart, 1, 0),
      NATIVE("netstreambegin", netstreambegin, 1, 0),
      NATIVE("netstreamend", netstreamend, 0, 0),
      NATIVE("netevent-register", neteventRegister, 2, 0),
      NATIVE("netevent-unregister", neteventUnregister, 1, 0),
      NATIVE("netevent-getfixed", neteventGetfixed, 2, 0),
      NATIVE("netevent-getfloat", neteventGetfloat, 2, 0),
      NATIVE("netevent-getflag", neteventGetflag, 2, 0),
      NATIVE("netevent-getstring", neteventGetstring, 2, 0),
      NATIVE("netreceive", netreceive, 0, 1),
      NATIVE("netsync", netsync, 0, 1),
  };
  // A row lost or doubled in an edit stops the build here.
  static_assert(std::size(table) == 36, "the network layer has 36 natives");
  ZXnativeRecord records[std::size(table)];
  for (size_t i = 0; i < std::size(table); ++i)
    records[i] = {table[i].name, table[i].function, table[i].argumentCount, table[i].resultCount, 0};
  ZXnativeRegister(static_cast<i32>(std::size(records)), records);
}

#undef NATIVE

namespace {
// The lobby's natives first, then the network's.
const bool g_nativesRegistered = (ZXtbgsRegisterNatives(), ZXnetRegisterNatives(), true);
}  // namespace

// The script side's twin of ZS_netevent_dispatch: the same search, but in the table of object
// references. With no receiver the message is dropped before the fatal call is reached.
void ZXnetEventDispatch(u32 sender, i32 type, i32 length, const u8* data) {
  i32 t = type & 255;
  ZS_object* receiver = g_receivers[t] ? g_receivers[t] : g_receivers[ZXnetTypeCatchAll];
  if (receiver == nullptr) return;
  message().read(data, length);
  // The interpreter's call of the receiver's method "event" with (sender, t):
  // this program has no interpreter.
  (void)sender;
  ZXobjectCallFail();
}

/*
 * Supplies the default behaviour behind the lobby's slot table, plus the helpers that clients use
 * to read its records. Requests and events are reached through slots, so a derived class changes
 * the behaviour by replacing table entries, while the text and address conversions here do real
 * work. A list event's raw array goes through tbgs_listView first, and the resulting view is then
 * indexed by tbgs_channelAt or tbgs_gameAt. The texts in those records are raw pointers that
 * tbgs_getString turns into script strings.
 */
#include "frontend/lobby/tbgsbase.h"

#include <cstdio>
#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/script/shared_ops.h"

namespace {

using Text = const ZS_string*;

// The pump is called through its slot, not directly, so a derived class that replaces only that
// slot is still driven by this main state.
void mainState(tbgsbase* self) { tbgs_call(self, tbgsbase_slotPumpMessages); }

ZS_object* init(tbgsbase* self) {
  tbgs_call(self, tbgsbase_slotInitService);
  return self;
}

void destroy(tbgsbase* self) { tbgs_call(self, tbgsbase_slotExitService); }

// -1 reports an id this class does not know; the one known id maps to the main slot.
i32 lookup(u32 id) { return id == tbgsbase_stateMain ? ZS_slotMain : -1; }

// The service's text is single-byte text ended by a zero byte or by the
// maximum, which never exceeds the record field it is read from.
void getString(tbgsbase*, const char* text, i32 max, ZS_string* out) {
  // Clearing first means a null text or a maximum of zero or less yields an empty string, not the
  // previous contents of out.
  ZS_str_set(out, "");
  if (text == nullptr || max <= 0) return;
  // The search stops at max because a field filled to its end has no zero byte. With max 16, "ab"
  // and a zero gives n = 2; sixteen characters without a zero give n = 16.
  const void* end = std::memchr(text, 0, static_cast<size_t>(max));
  const size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - text) : static_cast<size_t>(max);
  ZS_str_set(out, text, n);
}

// Dotted text of an address as stored in the records: lowest byte first.
void ipToString(tbgsbase*, u32 ip, ZS_string* out) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", ip & 0xffu, (ip >> 8) & 0xffu, (ip >> 16) & 0xffu, ip >> 24);
  ZS_str_set(out, text);
}

// The placeholders differ by signature, since a slot's function must match the type its caller
// casts it to. Slots with equal parameters and result can share one.
void none(tbgsbase*) {}
void none3(tbgsbase*, i32, i32, i32) {}
void none2(tbgsbase*, i32, i32) {}
void noneText(tbgsbase*, Text) {}
void noneTexts(tbgsbase*, Text, Text) {}
void noneNumber(tbgsbase*, i32) {}
u32 zeroText(tbgsbase*, Text) { return 0; }
u32 zeroTexts(tbgsbase*, Text, Text) { return 0; }
void joinChannel(tbgsbase*, Text, Text, i32) {}
void createGame(tbgsbase*, i32, i32, Text, Text, Text) {}
void joinGame(tbgsbase*, u32) {}
void serverFound(tbgsbase*, i32, Text) {}
void numberText(tbgsbase*, i32, Text) {}
void list(tbgsbase*, i32, const u8*, i32) {}
void message(tbgsbase*, i32, i32, i32, Text, Text) {}

// Copying the bytes avoids a misaligned read, as a record may start at any address. The value is
// taken in the host's byte order, so the little-endian records need a little-endian host.
i32 readI32(std::span<const u8> rec, size_t offset) {
  i32 v;
  std::memcpy(&v, rec.data() + offset, sizeof v);
  return v;
}

}  // namespace

std::span<const u8> tbgs_listView(const char* what, i32 count, const u8* records, i32 bytes, i32 recordBytes) {
  // A null array passes only with a count of zero. The product is formed in 64 bits so that it
  // cannot overflow before the comparison: 3 channel records need 312 bytes, so 311 are refused.
  if (count < 0 || count > tbgs_maxRecords || bytes < 0 || (count > 0 && records == nullptr) ||
      static_cast<i64>(count) * recordBytes > bytes) {
    ZXtrace("$$$ tbgs: %s of %i records in %i bytes refused", what, count, bytes);
    return {};
  }
  // Bytes beyond the last whole record are left out, so the view's size divided by the record size
  // is the count.
  return {records, static_cast<size_t>(count) * static_cast<size_t>(recordBytes)};
}

// The index must be from 0 to below the record count, as subspan does not check it. Both texts
// point into the list and are valid only as long as its buffer; they may lack an ending zero, so
// read them with their maximum.
tbgs_channelRecord tbgs_channelAt(std::span<const u8> list, i32 index) {
  const auto rec = list.subspan(static_cast<size_t>(index) * tbgs_channelRecordBytes, tbgs_channelRecordBytes);
  const char* text = reinterpret_cast<const char*>(rec.data());
  return {text, text + 64, readI32(rec, 96), readI32(rec, 100)};
}

// Same index and lifetime rules as tbgs_channelAt. The text fields follow the seven numbers: 28 +
// 16 = 44, 44 + 48 = 92, and 92 + 512 = 604, the record size.
tbgs_gameRecord tbgs_gameAt(std::span<const u8> list, i32 index) {
  const auto rec = list.subspan(static_cast<size_t>(index) * tbgs_gameRecordBytes, tbgs_gameRecordBytes);
  const char* text = reinterpret_cast<const char*>(rec.data());
  return {readI32(rec, 0),
          static_cast<u32>(readI32(rec, 4)),
          readI32(rec, 8),
          readI32(rec, 12),
          static_cast<u32>(readI32(rec, 16)),
          readI32(rec, 20),
          readI32(rec, 24),
          text + 28,
          text + 44,
          text + 92};
}

void tbgs_getString(ZS_object* self, const char* text, i32 max, ZS_string* out) {
  ZS_slotAs<void(ZS_object*, const char*, i32, ZS_string*)>(self, tbgsbase_slotGetString)(self, text, max, out);
}

void tbgs_ipToString(ZS_object* self, u32 ip, ZS_string* out) {
  ZS_slotAs<void(ZS_object*, u32, ZS_string*)>(self, tbgsbase_slotIpToString)(self, ip, out);
}

// Fits only slots that take nothing but the object and return nothing; others need a cast to their
// own signature.
void tbgs_call(ZS_object* self, int slot) { ZS_slotAs<void(ZS_object*)>(self, slot)(self); }

// Built on the first call and shared by every later one. The table fills slots 4 to 45 without a
// gap, including the unnamed 35, 36 and 45, so a new slot needs an entry here as well as a higher
// tbgsbase_slotCount.
const ZS_class& tbgsbase_class() {
  static const ZS_class cls("tbgsbase", sizeof(tbgsbase), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<mainState>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<lookup>()},
                                {tbgsbase_slotInitService, ZS_fn<none>()},
                                {tbgsbase_slotExitService, ZS_fn<none>()},
                                {tbgsbase_slotPumpMessages, ZS_fn<none>()},
                                {tbgsbase_slotGetString, ZS_fn<getString>()},
                                {tbgsbase_slotSetString, ZS_fn<none3>()},
                                {tbgsbase_slotIpFromString, ZS_fn<zeroText>()},
                                {tbgsbase_slotIpToString, ZS_fn<ipToString>()},
                                {tbgsbase_slotGetFastestServer, ZS_fn<none>()},
                                {tbgsbase_slotInitConnection, ZS_fn<zeroText>()},
                                {tbgsbase_slotCancelConnection, ZS_fn<none>()},
                                {tbgsbase_slotCreateNewAccount, ZS_fn<noneTexts>()},
                                {tbgsbase_slotChangePassword, ZS_fn<none3>()},
                                {tbgsbase_slotLogin, ZS_fn<zeroTexts>()},
                                {tbgsbase_slotJoinChannel, ZS_fn<joinChannel>()},
                                {tbgsbase_slotLeaveChannel, ZS_fn<none>()},
                                {tbgsbase_slotRequestChannelList, ZS_fn<none>()},
                                {tbgsbase_slotSendChatMessage, ZS_fn<noneText>()},
                                {tbgsbase_slotCreateGame, ZS_fn<createGame>()},
                                {tbgsbase_slotUpdateGame, ZS_fn<none2>()},
                                {tbgsbase_slotStartGame, ZS_fn<none>()},
                                {tbgsbase_slotJoinGame, ZS_fn<joinGame>()},
                                {tbgsbase_slotSendGameReport, ZS_fn<none3>()},
                                {tbgsbase_slotSendGameResult, ZS_fn<noneNumber>()},
                                {tbgsbase_slotCloseGame, ZS_fn<none>()},
                                {tbgsbase_slotRequestGameList, ZS_fn<noneNumber>()},
                                {tbgsbase_slotPing, ZS_fn<none2>()},
                                {tbgsbase_slotOnSearchingServer, ZS_fn<none2>()},
                                {tbgsbase_slotOnServerFound, ZS_fn<serverFound>()},
                                {tbgsbase_slotOnConnected, ZS_fn<joinGame>()},
                                {tbgsbase_slotOnConnectionFailed, ZS_fn<noneNumber>()},
                                {tbgsbase_slotOnDisconnected, ZS_fn<noneNumber>()},
                                {35, ZS_fn<none>()},
                                {36, ZS_fn<none>()},
                                {tbgsbase_slotOnLoginOk, ZS_fn<noneNumber>()},
                                {tbgsbase_slotOnLoginFailed, ZS_fn<noneNumber>()},
                                {tbgsbase_slotOnChannelList, ZS_fn<list>()},
                                {tbgsbase_slotOnMessage, ZS_fn<message>()},
                                {tbgsbase_slotOnCreateGameReply, ZS_fn<noneNumber>()},
                                {tbgsbase_slotOnUpdateGame, ZS_fn<numberText>()},
                                {tbgsbase_slotOnStartGameReply, ZS_fn<noneNumber>()},
                                {tbgsbase_slotOnGameList, ZS_fn<list>()},
                                {45, ZS_fn<none>()},
                            });
  return cls;
}

#include "engine/net/net_stream.h"

#include <algorithm>
#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/net/inet_sim.h"
#include "engine/net/net_handlers.h"
#include "engine/net/net_module.h"
#include "engine/net/net_send.h"
#include "platform/net/net.h"

namespace {

constexpr u32 kHeaderSize = 3;
constexpr u32 kNoStream = 0xFFFFFFFF;
constexpr u32 kSmallestLimit = 8;

// The largest packet: the provider's maximum, at most 4096; a provider that
// names no usable maximum gets 4096.
u32 packetLimit() {
  u32 max = ZXnetState().caps.maxBufferSize;
  if (max < kSmallestLimit) return PLnetMaxMessage;
  return std::min<u32>(max, PLnetMaxMessage);
}

// ---------------------------------------------------------------- sending

// The packet being built: a buffer of its own, so that a receive in the
// middle of a stream cannot overwrite it.
u8 g_out[PLnetMaxMessage];
u32 g_outPos = 1;
u32 g_outDestination = kNoStream;

void sendStreamPacket(const char* lostTag) {
  ZXnetNoteSendResult(ZXnetSendPacket(g_outDestination, true, g_out, g_outPos), lostTag, false);
  g_outPos = 1;
}

// ---------------------------------------------------------------- receiving

struct StreamRecord {
  u32 sender;
  u8 type;
  u32 length;
  u32 due;        // payload bytes still to come
  u32 written;
  bool pending;   // a header was read; the sub-message is delivered once complete
  bool discard;   // the sub-message is skipped, not kept
  u8* buffer;     // this sender's own buffer
};

u8 g_buffers[ZXnetStreamSenders][ZXnetSubMessageMax];
StreamRecord g_records[ZXnetStreamSenders];
i32 g_count = 0;
u32 g_generation = 0;  // moves on whenever the table is emptied

void initRecords() {
  static bool done = false;
  if (done) return;
  for (i32 i = 0; i < ZXnetStreamSenders; ++i) g_records[i].buffer = g_buffers[i];
  done = true;
}

StreamRecord* findRecord(u32 sender) {
  for (i32 i = 0; i < g_count; ++i)
    if (g_records[i].sender == sender) return &g_records[i];
  return nullptr;
}

// Records are unordered: the last one takes the freed place (buffers swap with them).
void removeRecord(StreamRecord* r) {
  StreamRecord& last = g_records[g_count - 1];
  std::swap(*r, last);
  --g_count;
}

}  // namespace

void ZXnetStreamStart(u32 destination) {
  g_out[0] = static_cast<u8>(ZXnetTypeStream);
  g_outDestination = destination;
  g_outPos = 1;
  if (ZXnetSim().on) ZXtrace("$$$ WARNING: INTERNET SIMULATOR DOES NOT WORK WITH sendstream!\n");
}

void ZXnetStreamAdd(u8 type, i32 length, const void* data) {
  if (g_outDestination == kNoStream) return ZXtrace("$$$ net: sub-message of type %i outside a stream\n", type);
  if (type == ZXnetTypeStreamEnd || length < 0 || length > 0xFFFF)
    return ZXtrace("$$$ net: sub-message of type %i with %i bytes not sent\n", type, length);
  u32 limit = packetLimit();
  if (g_outPos + kHeaderSize >= limit - 1) sendStreamPacket("C");
  g_out[g_outPos] = type;
  g_out[g_outPos + 1] = static_cast<u8>(length);
  g_out[g_outPos + 2] = static_cast<u8>(length >> 8);
  g_outPos += kHeaderSize;
  const u8* p = static_cast<const u8*>(data);
  u32 remaining = static_cast<u32>(length);
  while (remaining) {
    u32 n = std::min(remaining, limit - g_outPos - 1);
    std::memcpy(g_out + g_outPos, p, n);
    g_outPos += n;
    p += n;
    remaining -= n;
    if (remaining) sendStreamPacket("D");
  }
}

void ZXnetStreamEnd() {
  if (g_outDestination == kNoStream) return;
  g_out[g_outPos++] = static_cast<u8>(ZXnetTypeStreamEnd);
  sendStreamPacket("E");
  g_outDestination = kNoStream;
}

void ZXnetStreamReceive(u32 sender, i32, i32 length, const u8* data) {
  initRecords();
  StreamRecord* r = findRecord(sender);
  if (r == nullptr) {
    if (g_count == ZXnetStreamSenders)
      return ZXtrace("$$$ net: stream packet from a %ist sender %u dropped\n", ZXnetStreamSenders + 1, sender);
    r = &g_records[g_count++];
    r->sender = sender;
    r->due = 0;
    r->pending = false;
  }
  const u8* p = data;
  u32 left = length > 0 ? static_cast<u32>(length) : 0;
  while (left) {
    if (r->due) {
      u32 n = std::min(r->due, left);
      if (!r->discard) std::memcpy(r->buffer + r->written, p, n);
      r->written += n;
      r->due -= n;
      p += n;
      left -= n;
      continue;
    }
    if (r->pending) {
      r->pending = false;
      if (!r->discard) {
        u32 generation = g_generation;
        ZXnetDeliver(sender, r->type, static_cast<i32>(r->length), r->buffer);
        // The handler may have left the session, which empties the table.
        if (generation != g_generation) return;
      }
    }
    if (*p == ZXnetTypeStreamEnd) return removeRecord(r);
    if (left < kHeaderSize) {
      ZXtrace("$$$ net: broken stream packet from %u dropped\n", sender);
      return removeRecord(r);
    }
    r->type = p[0];
    r->length = p[1] | static_cast<u32>(p[2]) << 8;
    r->due = r->length;
    r->written = 0;
    r->pending = true;
    // A stream inside a stream, or a type the engine makes itself, is refused.
    bool reserved = !ZXnetPeerMayUse(r->type) || r->type == ZXnetTypeStream;
    bool tooLong = r->length > ZXnetSubMessageMax;
    r->discard = reserved || tooLong || ZXnetHandlerOf(r->type) == nullptr;
    if (reserved) ZXtrace("$$$ net: sub-message of the engine's type %i from %u dropped\n", r->type, sender);
    else if (tooLong) ZXtrace("$$$ net: sub-message of type %i with %u bytes from %u dropped\n", r->type, r->length, sender);
    p += kHeaderSize;
    left -= kHeaderSize;
  }
}

void ZXnetStreamTableEmpty() {
  g_count = 0;
  ++g_generation;
}

void ZXnetStreamForget(u32 sender) {
  if (StreamRecord* r = findRecord(sender)) removeRecord(r);
}

i32 ZXnetStreamRecordCount() { return g_count; }

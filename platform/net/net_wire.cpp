/*
 * Turns session queries, replies and session packets into bytes and back. An encoder appends its
 * fields through a Writer over the caller's block and returns the length, or 0 on failure; a
 * decoder takes the same fields in the same order through a Reader. Both helpers remember a
 * failure, so field calls need no checks between them and one test at the end covers them all. A
 * change of field order or width on one side needs the same change on the other.
 */
#include "platform/net/net_wire.h"

#include <cstring>

namespace {

constexpr u8 kMagic[4] = {'K', 'F', 'N', 'Q'};
constexpr u8 kKindQuery = 1;
constexpr u8 kKindReply = 2;

// Appends to a fixed block; once something does not fit, nothing more is
// written and the result is 0.
class Writer {
 public:
  Writer(u8* out, size_t capacity) : out_(out), capacity_(capacity) {}
  void bytes(const void* p, size_t n) {
    // size_ never exceeds capacity_, so the subtraction cannot wrap, while size_ + n could for a
    // huge n.
    if (!ok_ || n > capacity_ - size_) {
      ok_ = false;
      return;
    }
    std::memcpy(out_ + size_, p, n);
    size_ += n;
  }
  void u8v(u8 v) { bytes(&v, 1); }
  void u16v(u16 v) {
    u8 b[2] = {static_cast<u8>(v), static_cast<u8>(v >> 8)};
    bytes(b, 2);
  }
  void u32v(u32 v) {
    u8 b[4] = {static_cast<u8>(v), static_cast<u8>(v >> 8), static_cast<u8>(v >> 16), static_cast<u8>(v >> 24)};
    bytes(b, 4);
  }
  // Goes out as sixteen bytes, member by member, so the machine's byte order does not show in the
  // first three: a data2 of 0x1234 is sent as 34 12.
  void guid(const PLguid& g) {
    u32v(g.data1);
    u16v(g.data2);
    u16v(g.data3);
    bytes(g.data4, 8);
  }
  // A text of at most `limit` bytes (longer ones are cut).
  void text(const char* s, size_t limit) {
    // The text must end in a NUL, and limit must not exceed 255, since the length goes out in one
    // byte. The cut counts bytes, so it can split a multi-byte character.
    size_t n = std::strlen(s);
    if (n > limit) n = limit;
    u8v(static_cast<u8>(n));
    bytes(s, n);
  }
  size_t result() const { return ok_ ? size_ : 0; }

 private:
  u8* out_;
  size_t capacity_;
  size_t size_ = 0;
  bool ok_ = true;
};

// Reads inside one packet; a read past its end fails the whole decode.
class Reader {
 public:
  Reader(const u8* data, size_t size) : data_(data), size_(size) {}
  bool bytes(void* p, size_t n) {
    // A failed read leaves its destination untouched and makes every later one fail too; the
    // number readers below then return the zeros they started from.
    if (!ok_ || n > size_ - pos_) return ok_ = false;
    std::memcpy(p, data_ + pos_, n);
    pos_ += n;
    return true;
  }
  u8 u8v() {
    u8 v = 0;
    bytes(&v, 1);
    return v;
  }
  u16 u16v() {
    u8 b[2] = {};
    bytes(b, 2);
    return static_cast<u16>(b[0] | b[1] << 8);
  }
  u32 u32v() {
    u8 b[4] = {};
    bytes(b, 4);
    // The top byte is widened first, because as a promoted int a value of 0x80 or more would be
    // shifted into the sign bit.
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<u32>(b[3]) << 24;
  }
  PLguid guid() {
    PLguid g{};
    g.data1 = u32v();
    g.data2 = u16v();
    g.data3 = u16v();
    bytes(g.data4, 8);
    return g;
  }
  // A text into a block of `capacity` bytes; a longer text or one holding a
  // NUL fails.
  void text(char* out, size_t capacity) {
    size_t n = u8v();
    out[0] = '\0';
    // The length must leave room for the NUL: a 64-byte block takes at most 63 bytes, which is
    // where the encoder cuts an address. A failed length read gives n = 0, so ok_ is tested as
    // well.
    if (!ok_ || n >= capacity || !bytes(out, n)) {
      ok_ = false;
      out[0] = '\0';
      return;
    }
    out[n] = '\0';
    if (std::strlen(out) != n) ok_ = false;
  }
  // Hands out the unread bytes without copying them. After a failed read the count is 0, so the
  // caller must go by the count, not the pointer.
  const u8* rest(size_t* n) {
    *n = ok_ ? size_ - pos_ : 0;
    const u8* p = data_ + pos_;
    pos_ = size_;
    return p;
  }
  bool magic() {
    u8 m[4] = {};
    return bytes(m, 4) && std::memcmp(m, kMagic, 4) == 0 && u8v() == PLnetWireVersion;
  }
  // Everything read, nothing left over.
  bool done() const { return ok_ && pos_ == size_; }

 private:
  const u8* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

// ---------------------------------------------------------------- session query

size_t PLnetWireEncodeQuery(const PLnetWireQuery& q, u8* out, size_t capacity) {
  Writer w(out, capacity);
  w.bytes(kMagic, 4);
  w.u8v(PLnetWireVersion);
  w.u8v(kKindQuery);
  w.guid(q.application);
  w.u32v(q.nonce);
  return w.result();
}

size_t PLnetWireEncodeReply(const PLnetWireReply& r, u8* out, size_t capacity) {
  Writer w(out, capacity);
  w.bytes(kMagic, 4);
  w.u8v(PLnetWireVersion);
  w.u8v(kKindReply);
  w.u32v(r.nonce);
  w.guid(r.application);
  w.guid(r.instance);
  w.u16v(r.sessionPort);
  w.u32v(r.flags);
  w.u32v(r.maxPlayers);
  w.u32v(r.currentPlayers);
  w.text(r.name, PLnetNameMax);
  return w.result();
}

bool PLnetWireDecodeQuery(const u8* data, size_t size, PLnetWireQuery* q) {
  Reader r(data, size);
  if (!r.magic() || r.u8v() != kKindQuery) return false;
  q->application = r.guid();
  q->nonce = r.u32v();
  // A query is exactly 26 bytes; a shorter or longer one fails only here, after *q has been
  // written, so its contents count only on true.
  return r.done();
}

bool PLnetWireDecodeReply(const u8* data, size_t size, PLnetWireReply* out) {
  Reader r(data, size);
  if (!r.magic() || r.u8v() != kKindReply) return false;
  out->nonce = r.u32v();
  out->application = r.guid();
  out->instance = r.guid();
  out->sessionPort = r.u16v();
  out->flags = r.u32v();
  out->maxPlayers = r.u32v();
  out->currentPlayers = r.u32v();
  r.text(out->name, sizeof out->name);
  return r.done() && out->sessionPort != 0;
}

// ---------------------------------------------------------------- session packets

size_t PLnetWireEncode(const PLnetWireMessage& m, u8* out, size_t capacity) {
  Writer w(out, capacity);
  w.u8v(static_cast<u8>(m.kind));
  switch (m.kind) {
    case PLnetWireKind::join:
      w.guid(m.application);
      w.guid(m.instance);
      break;
    case PLnetWireKind::accept:
      w.guid(m.instance);
      w.u32v(m.sessionFlags);
      w.u32v(m.maxPlayers);
      w.text(m.name, PLnetNameMax);
      break;
    case PLnetWireKind::refuse:
      w.u32v(m.result);
      break;
    case PLnetWireKind::createPlayer:
      w.text(m.name, PLnetNameMax);
      break;
    case PLnetWireKind::playerAdded:
      w.u32v(m.id);
      w.u8v(m.playerFlags);
      w.text(m.name, PLnetNameMax);
      w.text(m.address, sizeof m.address - 1);
      break;
    case PLnetWireKind::playerRemoved:
    case PLnetWireKind::destroyOwn:
      w.u32v(m.id);
      break;
    case PLnetWireKind::playerName:
      w.u32v(m.id);
      w.text(m.name, PLnetNameMax);
      break;
    case PLnetWireKind::sessionDesc:
      w.u32v(m.sessionFlags);
      w.u32v(m.maxPlayers);
      w.text(m.name, PLnetNameMax);
      break;
    case PLnetWireKind::data:
      // The decoder has the same limits, so a message it would refuse is not encoded.
      if (m.payloadSize == 0 || m.payloadSize > PLnetMaxMessage) return 0;
      w.u32v(m.from);
      w.u32v(m.to);
      w.bytes(m.payload, m.payloadSize);
      break;
    case PLnetWireKind::chat:
      w.u32v(m.from);
      w.u32v(m.to);
      w.text(m.name, PLnetNameMax);
      break;
    default:
      return 0;
  }
  return w.result();
}

bool PLnetWireDecode(const u8* data, size_t size, PLnetWireMessage* m) {
  *m = PLnetWireMessage{};
  Reader r(data, size);
  // The enum has a fixed underlying type, so any byte may be cast to it. An empty packet reads as
  // 0, which is no kind and ends in default.
  m->kind = static_cast<PLnetWireKind>(r.u8v());
  switch (m->kind) {
    case PLnetWireKind::join:
      m->application = r.guid();
      m->instance = r.guid();
      break;
    case PLnetWireKind::accept:
      m->instance = r.guid();
      m->sessionFlags = r.u32v();
      m->maxPlayers = r.u32v();
      r.text(m->name, sizeof m->name);
      break;
    case PLnetWireKind::refuse:
      m->result = r.u32v();
      break;
    case PLnetWireKind::createPlayer:
      r.text(m->name, sizeof m->name);
      break;
    case PLnetWireKind::playerAdded:
      m->id = r.u32v();
      m->playerFlags = r.u8v();
      r.text(m->name, sizeof m->name);
      r.text(m->address, sizeof m->address);
      break;
    case PLnetWireKind::playerRemoved:
    case PLnetWireKind::destroyOwn:
      m->id = r.u32v();
      break;
    case PLnetWireKind::playerName:
      m->id = r.u32v();
      r.text(m->name, sizeof m->name);
      break;
    case PLnetWireKind::sessionDesc:
      m->sessionFlags = r.u32v();
      m->maxPlayers = r.u32v();
      r.text(m->name, sizeof m->name);
      break;
    case PLnetWireKind::data: {
      m->from = r.u32v();
      m->to = r.u32v();
      size_t n = 0;
      // A header cut short also gives n = 0, so this path needs no done(). A 9-byte packet is
      // refused, a 10-byte one carries one byte. The payload is usable only while the packet's
      // memory lives.
      m->payload = r.rest(&n);
      if (n == 0 || n > PLnetMaxMessage) return false;  // no empty and no oversized messages
      m->payloadSize = static_cast<u32>(n);
      return true;
    }
    case PLnetWireKind::chat:
      m->from = r.u32v();
      m->to = r.u32v();
      r.text(m->name, sizeof m->name);
      break;
    default:
      return false;
  }
  return r.done();
}

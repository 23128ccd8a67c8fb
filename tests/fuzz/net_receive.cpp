// The receive path of the network layer on hostile bytes: the session
// protocol's decoders (session packets, queries, replies, compound
// addresses), the reassembly of several senders' streams, and reading the
// values of every delivered message past its end.
#include <cstddef>
#include <cstdint>

#include "engine/net/message_buffer.h"
#include "engine/net/net_handlers.h"
#include "engine/net/net_stream.h"
#include "engine/script/strings.h"
#include "platform/net/net.h"
#include "platform/net/net_wire.h"

namespace {

// Reads a delivered message as a receiver would, in an order its own bytes choose.
void readAll(u32, i32, i32 length, const u8* data) {
  static CNetMessageBuffer reader;
  reader.read(data, length);
  ZS_stringOf<12> text;
  text.init();
  for (i32 i = 0; i < length + 2; ++i) {
    switch ((data[i % (length ? length : 1)] + i) & 3) {
      case 0: reader.getFixed(); break;
      case 1: reader.getFloat(); break;
      case 2: reader.getFlag(); break;
      default: reader.getString(text);
    }
    if (length == 0) break;
  }
}

bool anyElement(const PLguid&, u32, const void*, void*) { return true; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PLnetWireMessage m;
  PLnetWireDecode(data, size, &m);
  PLnetWireQuery q;
  PLnetWireDecodeQuery(data, size, &q);
  PLnetWireReply r;
  PLnetWireDecodeReply(data, size, &r);
  PLnetEnumAddress(data, static_cast<u32>(size), anyElement, nullptr);

  // Packets of up to four senders: {sender, length, bytes}.
  ZXnetSetHandler(ZXnetTypeCatchAll, readAll);
  size_t pos = 0;
  while (pos + 2 <= size) {
    u32 sender = 1 + data[pos] % 4;
    size_t n = data[pos + 1] * 17u;
    pos += 2;
    if (n > size - pos) n = size - pos;
    ZXnetStreamReceive(sender, ZXnetTypeStream, static_cast<i32>(n), data + pos);
    pos += n;
  }
  ZXnetStreamTableEmpty();
  return 0;
}

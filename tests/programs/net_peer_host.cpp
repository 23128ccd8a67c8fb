// The host of the two-process network test: hosts a session on 127.0.0.1,
// answers the client's message, streams a long sub-message back, meets it at
// the barrier and ends with exit code 0 when the client leaves (3 on a
// time-out, 2 when hosting fails).
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/net/net_handlers.h"
#include "engine/net/net_receive.h"
#include "engine/net/net_send.h"
#include "engine/net/net_session.h"
#include "engine/net/net_stream.h"
#include "engine/net/net_sync.h"
#include "tests/support/net_peer.h"

namespace {

constexpr ZXguid kGame = {0xFCE451C1, 0x814A, 0x4DC5, {0x93, 0xFB, 0xDC, 0x38, 0x52, 0x34, 0x2D, 0xCE}};
constexpr u8 kPing = 10, kPong = 11, kLong = 12, kSyncNow = 13, kSynced = 14;
bool g_clientLeft = false;
bool g_syncRequested = false;

void onMessage(u32 sender, i32 type, i32 length, const u8* data) {
  if (type == kPing) {
    ZXnetSend(sender, kPong, length, data, 1, ZXnetPriorityDefault, 0);
    std::vector<u8> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(i * 31);
    ZXnetStreamStart(sender);
    ZXnetStreamAdd(kLong, static_cast<i32>(bytes.size()), bytes.data());
    ZXnetStreamEnd();
  } else if (type == kSyncNow) {
    g_syncRequested = true;
  } else if (type == static_cast<i32>(ZXnetTypePlayerGone)) {
    g_clientLeft = true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  NetTestUseLoopback(static_cast<u16>(std::atoi(argv[1])));
  ZXnetInit(&kGame, 1, 9999);
  ZXnetAddrClear();
  if (!ZXnetServerCreate(0, 7, "two processes", 0)) return 2;
  ZXnetSetHandler(ZXnetTypeCatchAll, onMessage);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (std::chrono::steady_clock::now() < end) {
    ZXnetReceive();
    if (g_syncRequested) {
      g_syncRequested = false;
      ZXnetPlayerEnumRefresh();
      if (ZXnetSync()) ZXnetSend(0, kSynced, 0, nullptr, 1, ZXnetPriorityDefault, 0);
    }
    if (g_clientLeft) {
      ZXnetStop();
      return 0;
    }
  }
  return 3;
}

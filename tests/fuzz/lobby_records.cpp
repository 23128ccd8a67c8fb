// The lobby's list events on hostile bytes: a count and a byte length of
// the fuzzer's choosing over its data, read by the two clients' record
// readers and printed, as the service would hand them over.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/script/objects.h"
#include "frontend/lobby/tbgs_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  i32 count = 0;
  i32 bytes = 0;
  std::memcpy(&count, data, 4);
  std::memcpy(&bytes, data + 4, 4);
  const u8* records = data + 9;
  const i32 available = static_cast<i32>(size - 9);
  // The length handed over never exceeds the data that is there.
  if (bytes < 0 || bytes > available) bytes = available;
  ZS_object* client = ZS_obj_create(tbgs_client_class());
  ZS_jump_mark([&] { ZS_slotAs<ZS_object*(ZS_object*)>(client, ZS_slotInit)(client); });
  const int slot = (data[8] & 1) ? tbgsbase_slotOnGameList : tbgsbase_slotOnChannelList;
  ZS_jump_mark([&] { ZS_slotAs<void(ZS_object*, i32, const u8*, i32)>(client, slot)(client, count, records, bytes); });
  ZS_obj_delete_all();
  return 0;
}

/*
 * Turns a value into an 8-byte header followed by its data, and back. The order argument only
 * swaps the two header fields, so writer and reader of a file must pass the same one. Size 3 and
 * type 1 as typeThenSize start the file with 01 00 00 00 03 00 00 00.
 */
#include "engine/options/value_files.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/system/atomic_file.h"

namespace {

void putU32(u8* at, u32 v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<u8>(v >> (8 * i));
}
u32 getU32(const u8* at) {
  // The top byte is widened to u32 first, as shifting 0x80 or more by 24 would not fit an int.
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<u32>(at[3]) << 24);
}

constexpr size_t kHeaderSize = 8;

}  // namespace

bool ZXvalueFileWrite(const std::string& path, ZXvalueFileOrder order, const void* data, u32 size, u32 type) {
  std::vector<u8> bytes(kHeaderSize + size);
  bool sizeFirst = order == ZXvalueFileOrder::sizeThenType;
  putU32(bytes.data(), sizeFirst ? size : type);
  putU32(bytes.data() + 4, sizeFirst ? type : size);
  if (size) std::memcpy(bytes.data() + kHeaderSize, data, size);
  return PLwriteFileAtomic(path, bytes.data(), bytes.size());
}

ZXvalueFileRead ZXvalueFileLoad(const std::string& path, ZXvalueFileOrder order, void* buffer, u32* size,
                                u32* type, u32* storedSize) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return ZXvalueFileRead::missing;
  ZXvalueFileRead result = ZXvalueFileRead::broken;
  u8 head[kHeaderSize];
  if (std::fread(head, 1, kHeaderSize, f) == kHeaderSize) {
    bool sizeFirst = order == ZXvalueFileOrder::sizeThenType;
    u32 stored = getU32(sizeFirst ? head : head + 4);
    u32 storedType = getU32(sizeFirst ? head + 4 : head);
    *storedSize = stored;
    // The data goes through its own memory so that a file cut short leaves the caller's buffer
    // alone. A size over the capacity allocates nothing, however large the header claims it to be.
    std::vector<u8> data(stored <= *size ? stored : 0);
    if (stored > *size) {
      result = ZXvalueFileRead::tooLarge;
    } else if (std::fread(data.data(), 1, stored, f) == stored) {
      if (stored) std::memcpy(buffer, data.data(), stored);
      *size = stored;
      if (type) *type = storedType;
      result = ZXvalueFileRead::ok;
    }
  }
  std::fclose(f);
  return result;
}

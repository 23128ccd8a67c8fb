// Fuzzes the decoders of the packing methods and the walk over the ids an
// entry refers to, and checks that the dry run agrees with the decoders and
// that what our writer packs unpacks unchanged.
//
// Input: u8 method, u32 unpacked size, then the packed bytes.

#include <cstdlib>
#include <vector>

#include "engine/resources/archive_format.h"
#include "engine/resources/entry_references.h"
#include "engine/resources/entry_types.h"
#include "engine/resources/entry_unpack.h"
#include "tools/bitpack/bitpack.h"

namespace {

void ignore(void*, u32, u32) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  if (size < 5) return 0;
  u8 method = data[0] % 6;  // 5: no such method
  u32 unpacked = ZXbitFormat::readU32(data + 1) % (1u << 20);
  std::vector<u8> packed(data + 5, data + size);
  std::vector<u8> out(unpacked);
  const bool gives = ZXbitUnpackGives(method, packed.data(), static_cast<u32>(packed.size()), unpacked);
  if (ZXbitUnpack(method, packed.data(), static_cast<u32>(packed.size()), out.data(), unpacked) != gives) std::abort();

  // The same bytes as a cached entry of every type that refers to others.
  std::vector<u8> entry(ZXbitCacheHeadSize);
  entry[0] = ZXbitCacheHeadSize;
  entry.insert(entry.end(), data + 5, data + size);
  for (u32 type : {ZXbitTypeSprite, ZXbitTypeObject, ZXbitTypeMaterialSet, ZXbitTypeRecordSet,
                   ZXbitTypeLayeredSprite})
    ZXbitForEachReference(entry.data(), static_cast<u32>(entry.size()), type, ignore, nullptr);

  // Writer and reader agree on every method.
  if (method <= ZXbitFormat::methodLast) {
    bitpack::Bytes original(data + 5, data + size);
    bitpack::Bytes stream = bitpack::pack(method, original);
    bitpack::Bytes back(original.size());
    if (!ZXbitUnpack(method, stream.data(), static_cast<u32>(stream.size()), back.data(),
                     static_cast<u32>(back.size())) ||
        back != original)
      std::abort();
  }
  return 0;
}

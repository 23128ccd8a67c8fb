// Compound addresses: a block of elements, each {16-byte type GUID, u32 size,
// size bytes of data}, one after the other.
#include <cstring>

#include "platform/net/net.h"

namespace {
// Packs typed elements into one flat block of bytes and walks such a block again. The block has no
// count and no terminator, so its byte size alone marks its end. Heads are copied with memcpy in
// both directions, because data of odd length leaves the next head unaligned.
constexpr u32 kElementHead = sizeof(PLguid) + sizeof(u32);
}

PLnetResult PLnetCreateCompoundAddress(const PLnetAddressElement* elements, u32 count, void* buffer, u32* size) {
  if (size == nullptr || (count != 0 && elements == nullptr)) return PLnetErrInvalidParams;
  u64 needed = 0;
  for (u32 i = 0; i < count; ++i) {
    if (elements[i].size != 0 && elements[i].data == nullptr) return PLnetErrInvalidParams;
    // Summed in 64 bits so that large sizes cannot wrap. One element of 5 data bytes needs 16 + 4
    // + 5 = 25.
    needed += kElementHead + static_cast<u64>(elements[i].size);
  }
  if (needed > 0xFFFFFFFFu) return PLnetErrInvalidParams;
  if (buffer == nullptr || *size < needed) {
    *size = static_cast<u32>(needed);
    return PLnetErrBufferTooSmall;
  }
  u8* out = static_cast<u8*>(buffer);
  for (u32 i = 0; i < count; ++i) {
    std::memcpy(out, &elements[i].type, sizeof(PLguid));
    std::memcpy(out + sizeof(PLguid), &elements[i].size, sizeof(u32));
    if (elements[i].size) std::memcpy(out + kElementHead, elements[i].data, elements[i].size);
    out += kElementHead + elements[i].size;
  }
  *size = static_cast<u32>(needed);
  return PLnetOk;
}

PLnetResult PLnetEnumAddress(const void* address, u32 size, PLnetAddressCallback callback, void* context) {
  if (callback == nullptr || (address == nullptr && size != 0)) return PLnetErrInvalidParams;
  const u8* p = static_cast<const u8*>(address);
  u32 pos = 0;
  while (pos < size) {
    if (size - pos < kElementHead) return PLnetErrInvalidParams;
    PLguid type;
    u32 n;
    std::memcpy(&type, p + pos, sizeof type);
    std::memcpy(&n, p + pos + sizeof type, sizeof n);
    pos += kElementHead;
    // Compared with what is left, since pos + n could wrap: at pos 20, a size of 0xFFFFFFF0 would
    // give 4. Elements before a malformed one have already been handed out.
    if (n > size - pos) return PLnetErrInvalidParams;
    if (!callback(type, n, p + pos, context)) break;
    pos += n;
  }
  return PLnetOk;
}

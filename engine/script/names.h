// Name ids (CRC-32 of a name) and the pool of registered names.
//
// Classes, natives and engine variables are identified by the standard CRC-32
// of their names; compiled code carries these ids as constants. Registered
// names can be turned back into text for traces and error messages.
#pragma once

#include "base/types.h"

namespace zx_detail {
struct Crc32Table {
  u32 v[256];
  constexpr Crc32Table() : v() {
    for (u32 i = 0; i < 256; ++i) {
      u32 c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      v[i] = c;
    }
  }
};
inline constexpr Crc32Table kCrc32{};
}  // namespace zx_detail

// CRC-32 of the bytes up to the terminating zero; the empty text gives 0.
constexpr u32 ZXnameHash(const char* text) {
  u32 crc = 0xFFFFFFFFu;
  for (; *text; ++text)
    crc = zx_detail::kCrc32.v[(crc ^ static_cast<u8>(*text)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// CRC-32 of a block of bytes, with the same polynomial and initial value.
u32 ZXcrc32(const void* data, size_t size, u32 crc = 0);

u32 ZXnameIntern(const char* text);      // pool offset of the text
u32 ZXnameRegister(u32 poolOffset);      // name id; the first name of an id stays
const char* ZXnameOf(u32 id);            // registered text, or null
// Text for an id in a message: the registered name or "".
const char* ZXnameOrEmpty(u32 id);

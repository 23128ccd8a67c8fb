// The byte layout of a script string (capacity byte, length byte, then the
// characters, no NUL), as the network layer reads and writes it.
#pragma once

#include <cstring>

#include "engine/core/types.h"

constexpr size_t ZXnetStringMax = 254;

inline u8 ZXnetStrLength(const void* s) { return static_cast<const u8*>(s)[1]; }
inline const char* ZXnetStrChars(const void* s) { return static_cast<const char*>(s) + 2; }

// Takes the first min(n, capacity) bytes of text.
inline void ZXnetStrSet(void* s, const char* text, size_t n) {
  u8* p = static_cast<u8*>(s);
  if (n > p[0]) n = p[0];
  std::memcpy(p + 2, text, n);
  p[1] = static_cast<u8>(n);
}

// The characters as a NUL-terminated text (a string holds at most 254).
inline void ZXnetStrToText(const void* s, char (&out)[ZXnetStringMax + 1]) {
  size_t n = ZXnetStrLength(s);
  if (n > ZXnetStringMax) n = ZXnetStringMax;
  std::memcpy(out, ZXnetStrChars(s), n);
  out[n] = '\0';
}

#include "engine/core/text_case.h"

u8 ZXupperCase(u8 c) {
  if (c >= 'a' && c <= 'z') return static_cast<u8>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<u8>(c - 0x20);  // à..þ, not ÷
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;       // ß, µ and all signs stay
  }
}

void ZXupperCaseBuffer(char* text, size_t n) {
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>(ZXupperCase(static_cast<u8>(text[i])));
}

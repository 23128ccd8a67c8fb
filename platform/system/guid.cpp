/*
 * Draws sixteen random bytes, four at a time, sets the fixed bits in two of them and copies them
 * into the id.
 */
#include "platform/system/guid.h"

#include <cstring>
#include <random>

PLguid PLguidCreate() {
  static std::random_device source;
  u8 bytes[16];
  for (int i = 0; i < 16; i += 4) {
    u32 v = source();
    std::memcpy(bytes + i, &v, 4);
  }
  bytes[6] = static_cast<u8>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<u8>((bytes[8] & 0x3F) | 0x80);  // variant 1
  PLguid g;
  std::memcpy(&g, bytes, sizeof g);
  return g;
}

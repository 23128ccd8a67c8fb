// bitpack: appends little-endian fields to a growing record and patches
// offsets in once the records they point to have a place.
#pragma once

#include <bit>
#include <cstring>

#include "tools/bitpack/bitpack.h"

namespace bitpack {

class ByteWriter {
 public:
  u32 here() const { return static_cast<u32>(bytes_.size()); }
  void u8v(u8 v) { bytes_.push_back(v); }
  void u16v(u16 v) {
    u8v(static_cast<u8>(v));
    u8v(static_cast<u8>(v >> 8));
  }
  void u32v(u32 v) {
    for (int i = 0; i < 4; ++i) u8v(static_cast<u8>(v >> (8 * i)));
  }
  void f32v(f32 v) { u32v(std::bit_cast<u32>(v)); }
  void zeros(u32 n) { bytes_.insert(bytes_.end(), n, 0); }
  void bytes(const Bytes& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
  void align4() { zeros((4 - here() % 4) % 4); }
  // Overwrites the word at `at` (already written).
  void patch(u32 at, u32 v) { ZXbitFormat::writeU32(bytes_.data() + at, v); }
  Bytes take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

}  // namespace bitpack

// A resource entry's record read field by field: every read is checked
// against the entry's end and gives 0 outside it, so no stored count or
// offset can lead a reader out of the entry. Offsets are byte offsets from
// the record's start (the first byte of the cached entry gives that start);
// words are 32-bit little-endian, floats IEEE singles.
#pragma once

#include <bit>

#include "base/types.h"
#include "engine/resources/archive_format.h"

class ZXentryView {
 public:
  ZXentryView() = default;
  ZXentryView(const u8* record, u32 size) : base_(record), size_(size) {}
  // The record of an entry as ZXbitLoad returns it.
  static ZXentryView ofCached(const u8* entry);

  u32 size() const { return size_; }
  const u8* bytes() const { return base_; }
  // True when `length` bytes from `offset` lie inside the record.
  bool fits(u64 offset, u64 length) const { return offset <= size_ && length <= size_ - offset; }

  u8 u8At(u64 offset) const { return fits(offset, 1) ? base_[offset] : 0; }
  u16 u16At(u64 offset) const { return fits(offset, 2) ? ZXbitFormat::readU16(base_ + offset) : 0; }
  u32 u32At(u64 offset) const { return fits(offset, 4) ? ZXbitFormat::readU32(base_ + offset) : 0; }
  i32 i32At(u64 offset) const { return static_cast<i32>(u32At(offset)); }
  f32 f32At(u64 offset) const { return std::bit_cast<f32>(u32At(offset)); }
  // A count: a stored value below 1 means none.
  u32 countAt(u64 offset) const {
    const i32 n = i32At(offset);
    return n < 1 ? 0 : static_cast<u32>(n);
  }
  // Word n of a record at `offset`.
  u32 word(u64 offset, u32 n) const { return u32At(offset + 4 * u64{n}); }
  f32 floatWord(u64 offset, u32 n) const { return f32At(offset + 4 * u64{n}); }

 private:
  const u8* base_ = nullptr;
  u32 size_ = 0;
};

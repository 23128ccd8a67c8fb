// Script strings: text stored inline with a fixed capacity.
//
// Byte 0 is the capacity (the characters the field can hold, set when the
// field is initialised), byte 1 the length, then the capacity's characters:
// Windows-1252 bytes, no terminating zero. Script fields hold at most 254
// characters; strings that the engine builds for calls into script code may
// hold 255. A zeroed string has capacity 0 and takes no characters.
//
// Results of expressions (joins, numbers as text) are temporaries in a ring of
// 8192 bytes that is reused cyclically: a temporary stays valid until later
// temporaries have gone round the ring to it, so use it within the statement
// that made it.
#pragma once

#include <cstddef>

#include "base/types.h"

constexpr int ZS_strMaxCapacity = 254;  // the longest script field and temporary
constexpr size_t ZS_tempRingBytes = 8192;

struct ZS_string {
  u8 capacity;
  u8 length;
  // The characters follow the two bytes.
  char* chars() { return reinterpret_cast<char*>(this) + 2; }
  const char* chars() const { return reinterpret_cast<const char*>(this) + 2; }
};

// The storage of a string field of a given capacity; it converts to ZS_string*.
template <int Capacity>
struct ZS_stringOf {
  static_assert(Capacity >= 0 && Capacity <= 255, "a script string holds at most 255 characters");
  u8 capacity;
  u8 length;
  char text[Capacity > 0 ? Capacity : 1];

  void init() {
    capacity = static_cast<u8>(Capacity);
    length = 0;
  }
  ZS_string* str() { return reinterpret_cast<ZS_string*>(this); }
  const ZS_string* str() const { return reinterpret_cast<const ZS_string*>(this); }
  operator ZS_string*() { return str(); }
  operator const ZS_string*() const { return str(); }
};

// The operations of script code.
u8 ZS_str_len(const ZS_string* s);
// Copies as many characters as dst can hold; returns dst.
ZS_string* ZS_str_assign(ZS_string* dst, const ZS_string* src);
// Appends src's characters while dst has room; returns dst.
ZS_string* ZS_str_append(ZS_string* dst, const ZS_string* src);
// A temporary holding a's characters and then b's, at most 254 in all.
ZS_string* ZS_str_concat(const ZS_string* a, const ZS_string* b);
// A temporary holding the value as "%i" formats it.
ZS_string* ZS_str_from_int(i32 value);
bool ZS_str_equal(const ZS_string* a, const ZS_string* b);
// Byte-wise order of unsigned bytes; a prefix sorts first; equal is not less.
bool ZS_str_less(const ZS_string* a, const ZS_string* b);
// dst := count characters of src from the 1-based position start, clipped to
// src and to dst's capacity; empty when nothing remains.
void ZS_str_mid(ZS_string* dst, const ZS_string* src, i32 start, i32 count);
void ZS_str_left(ZS_string* dst, const ZS_string* src, i32 n);
void ZS_str_right(ZS_string* dst, const ZS_string* src, i32 n);

// Engine side.
// Sets capacity and empties the string (what initialising a field does).
void ZS_str_init(ZS_string* s, u8 capacity);
// Copies n bytes (or the zero-terminated text), cut to dst's capacity; returns dst.
ZS_string* ZS_str_set(ZS_string* dst, const char* text, size_t n);
ZS_string* ZS_str_set(ZS_string* dst, const char* text);
// A temporary holding n bytes of text, cut at 254.
ZS_string* ZS_str_temp(const char* text, size_t n);
// Copies the characters and a terminating zero into buffer, cut to fit;
// returns the number of characters copied.
size_t ZS_str_copy_out(const ZS_string* s, char* buffer, size_t size);

/*
 * Implements script strings, whose characters lie right after a capacity byte and a length byte.
 * Operations that write to a given string cut the text to its capacity, while joins and numbers go
 * through ZS_str_temp into a shared ring. The ring and its offset are global and used without a
 * lock, so temporaries must not be made from two threads at once.
 */
#include "engine/script/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

alignas(4) u8 g_ring[ZS_tempRingBytes];
size_t g_ringOffset = 0;

// Room in the ring for a temporary of n characters (n <= 254).
ZS_string* ringPlace(size_t n) {
  // A temporary is never split: if it does not fit before the end, it starts again at 0 and
  // overwrites the oldest ones.
  if (g_ringOffset + n + 2 > ZS_tempRingBytes) g_ringOffset = 0;
  auto* s = reinterpret_cast<ZS_string*>(g_ring + g_ringOffset);
  // Adds the two leading bytes and rounds up to 4: 5 characters take 8 bytes.
  g_ringOffset += (n + 2 + 3) & ~size_t{3};
  return s;
}

}  // namespace

u8 ZS_str_len(const ZS_string* s) { return s->length; }

ZS_string* ZS_str_assign(ZS_string* dst, const ZS_string* src) {
  u8 n = std::min(src->length, dst->capacity);
  std::memmove(dst->chars(), src->chars(), n);
  dst->length = n;
  return dst;
}

ZS_string* ZS_str_append(ZS_string* dst, const ZS_string* src) {
  // The source's length is taken once, so appending a string to itself doubles it.
  const u8 n = src->length;
  for (u8 i = 0; i < n && dst->length < dst->capacity; ++i) dst->chars()[dst->length++] = src->chars()[i];
  return dst;
}

ZS_string* ZS_str_concat(const ZS_string* a, const ZS_string* b) {
  // Built aside first: a and b may themselves lie in the ring.
  char joined[ZS_strMaxCapacity];
  size_t na = std::min<size_t>(a->length, ZS_strMaxCapacity);
  // b gets only the room a leaves: 200 and 100 characters give 200 + 54.
  size_t nb = std::min<size_t>(b->length, ZS_strMaxCapacity - na);
  std::memcpy(joined, a->chars(), na);
  std::memcpy(joined + na, b->chars(), nb);
  return ZS_str_temp(joined, na + nb);
}

ZS_string* ZS_str_from_int(i32 value) {
  char text[16];
  int n = std::snprintf(text, sizeof text, "%i", value);
  return ZS_str_temp(text, static_cast<size_t>(n));
}

bool ZS_str_equal(const ZS_string* a, const ZS_string* b) {
  return a->length == b->length && std::memcmp(a->chars(), b->chars(), a->length) == 0;
}

bool ZS_str_less(const ZS_string* a, const ZS_string* b) {
  int cmp = std::memcmp(a->chars(), b->chars(), std::min(a->length, b->length));
  if (cmp != 0) return cmp < 0;
  return a->length < b->length;
}

// Works in 64 bits so that start + count cannot overflow. Positions before 1 use up count: start
// -1 with count 5 gives characters 1 to 3. Past the end it is cut: start 4 with count 9 in a
// 5-character text gives 2. dst may be src, thanks to memmove.
void ZS_str_mid(ZS_string* dst, const ZS_string* src, i32 start, i32 count) {
  i64 s = start, c = count;
  const i64 len = src->length;
  if (s < 1) {
    c -= 1 - s;
    s = 1;
  }
  if (s + c > len + 1) c = len - s + 1;
  if (c < 1) {
    dst->length = 0;
    return;
  }
  c = std::min<i64>(c, dst->capacity);
  std::memmove(dst->chars(), src->chars() + (s - 1), static_cast<size_t>(c));
  dst->length = static_cast<u8>(c);
}

void ZS_str_left(ZS_string* dst, const ZS_string* src, i32 n) { ZS_str_mid(dst, src, 1, n); }

void ZS_str_right(ZS_string* dst, const ZS_string* src, i32 n) {
  // For 5 characters, n = 2 starts at 4; n = 7 starts at -1, which ZS_str_mid clips to the whole
  // text.
  ZS_str_mid(dst, src, static_cast<i32>(src->length - static_cast<i64>(n) + 1), n);
}

void ZS_str_init(ZS_string* s, u8 capacity) {
  s->capacity = capacity;
  s->length = 0;
}

ZS_string* ZS_str_set(ZS_string* dst, const char* text, size_t n) {
  n = std::min<size_t>(n, dst->capacity);
  std::memmove(dst->chars(), text, n);
  dst->length = static_cast<u8>(n);
  return dst;
}

ZS_string* ZS_str_set(ZS_string* dst, const char* text) { return ZS_str_set(dst, text, std::strlen(text)); }

ZS_string* ZS_str_temp(const char* text, size_t n) {
  n = std::min<size_t>(n, ZS_strMaxCapacity);
  char copy[ZS_strMaxCapacity];
  std::memcpy(copy, text, n);  // the text may lie in the ring where the temporary goes
  ZS_string* s = ringPlace(n);
  s->capacity = static_cast<u8>(n);
  s->length = static_cast<u8>(n);
  std::memcpy(s->chars(), copy, n);
  return s;
}

size_t ZS_str_copy_out(const ZS_string* s, char* buffer, size_t size) {
  if (size == 0) return 0;
  // One byte is kept for the terminating zero.
  size_t n = std::min<size_t>(s->length, size - 1);
  std::memcpy(buffer, s->chars(), n);
  buffer[n] = '\0';
  return n;
}

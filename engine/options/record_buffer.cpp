/*
 * Builds and reads one record at a time in a single global buffer, whose position is shared by
 * puts and gets. To write, reset, put the fields and save; to read, load, get the fields in the
 * same order and ask ZS_record_complete whether they were all there. Errors are remembered rather
 * than returned by each put or get: overflow stays set until the next reset, and a get past the
 * end leaves the position beyond the size.
 */
#include "engine/options/record_buffer.h"

#include <algorithm>
#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/options/option_store.h"

namespace {

constexpr const char* kSubKey = "Config";

struct RecordBuffer {
  u8 bytes[ZS_recordCapacity];
  u32 position;
  u32 size;       // bytes of the record in hand
  bool overflow;  // a put did not fit since the last reset
};

RecordBuffer g_record;

// The string's characters as a zero-terminated text.
struct NameText {
  // Room for the longest string, 255 characters by its length byte, and the zero.
  char text[256];
  explicit NameText(const ZS_string* s) { ZS_str_copy_out(s, text, sizeof text); }
};

// Once a put has failed, later ones fail too, even if they would fit; otherwise a record with a
// field left out could be saved. The sum is taken in 64 bits so that it cannot wrap.
bool reserve(u32 n) {
  if (g_record.overflow || static_cast<u64>(g_record.position) + n > ZS_recordCapacity) {
    g_record.overflow = true;
    return false;
  }
  return true;
}

void advance(u32 n) {
  g_record.position += n;
  g_record.size = std::max(g_record.size, g_record.position);
}

// The byte at the offset when it belongs to the record in hand, else 0.
u8 byteAt(u64 offset) { return offset < g_record.size ? g_record.bytes[offset] : 0; }

}  // namespace

void ZS_record_reset() {
  g_record.position = 0;
  g_record.size = 0;
  g_record.overflow = false;
}

void ZS_record_putfixed(i32 value) {
  if (!reserve(4)) return;
  u32 v = static_cast<u32>(value);
  for (int i = 0; i < 4; ++i) g_record.bytes[g_record.position + i] = static_cast<u8>(v >> (8 * i));
  advance(4);
}

void ZS_record_putstring(const ZS_string* str) {
  u8 n = ZS_str_len(str);
  if (!reserve(1u + n)) return;
  g_record.bytes[g_record.position] = n;
  std::memcpy(g_record.bytes + g_record.position + 1, str->chars(), n);
  advance(1u + n);
}

void ZS_record_getfixed(i32* value) {
  u64 at = g_record.position;
  u32 v = 0;
  if (at + 4 <= g_record.size)
    for (int i = 0; i < 4; ++i) v |= static_cast<u32>(g_record.bytes[at + i]) << (8 * i);
  *value = static_cast<i32>(v);
  // Moves on even when nothing was read, which is how ZS_record_complete learns of it.
  g_record.position += 4;
}

void ZS_record_getstring(ZS_string* str) {
  u64 at = g_record.position;
  u8 n = byteAt(at);
  // With a length byte of 5 and only 3 bytes left, 3 characters are taken, yet the position moves
  // by 6 and so passes the end.
  u64 available = at + 1 < g_record.size ? g_record.size - (at + 1) : 0;
  size_t take = static_cast<size_t>(std::min<u64>(n, available));
  ZS_str_set(str, take ? reinterpret_cast<const char*>(g_record.bytes + at + 1) : "", take);
  g_record.position += 1u + n;
}

bool ZS_record_complete() { return g_record.position <= g_record.size; }

bool ZS_config_save(const ZS_string* name) {
  NameText text(name);
  if (g_record.overflow) {
    ZXtrace("$$$ config save %s failed: record over %i byte\n", text.text, static_cast<int>(ZS_recordCapacity));
    return false;
  }
  return ZXregWrite(kSubKey, text.text, g_record.bytes, g_record.position, ZXregTypeBinary);
}

bool ZS_config_delete(const ZS_string* name) { return ZXregDelete(kSubKey, NameText(name).text); }

bool ZS_config_load(const ZS_string* name) {
  // The reset comes first, so after a failed load the record is empty and gets yield 0 or an empty
  // string.
  ZS_record_reset();
  u32 size = ZS_recordCapacity;
  if (!ZXregRead(kSubKey, NameText(name).text, g_record.bytes, &size)) return false;
  g_record.size = size;
  return true;
}

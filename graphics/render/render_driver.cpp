/*
 * Keeps the render driver records in a fixed array with a count, and looks them up by index. A
 * back end takes the record just past the count, fills it in place and then counts it; until then
 * lookups do not find it. Freeing empties the mode lists and sets the count back to zero, so
 * registration can start again.
 */
#include "graphics/render/render_driver.h"

#include <cstdlib>
#include <cstring>

namespace {

ZXrenderDriver g_records[ZXrenderDriverMax];
i32 g_count = 0;

void copyBounded(char* to, size_t size, const char* from) {
  if (from == nullptr) from = "";
  size_t n = std::strlen(from);
  // Leaves room for the terminator: a 128-byte buffer keeps at most 127 characters. The size must
  // be at least 1.
  if (n >= size) n = size - 1;
  std::memcpy(to, from, n);
  to[n] = '\0';
}

// Module start: no record has modes; they are freed at exit.
struct DriversInit {
  DriversInit() {
    // Runs while the program's static objects are set up, so a record counted before this point
    // would be dropped. The records are defined above, so the exit routine runs before their
    // destructors.
    ZXrenderDriversFree();
    std::atexit(ZXrenderDriversFree);
  }
} g_driversInit;

}  // namespace

ZXrenderDriver* ZXrenderNextRecord() {
  if (g_count >= ZXrenderDriverMax) return nullptr;
  // The count does not move here: a second call before the record is counted returns the same
  // record, wiped again.
  ZXrenderDriver* r = &g_records[g_count];
  *r = ZXrenderDriver{};
  // The pointers lead into this array element, which never moves, so a copy of the capabilities
  // can go on using them while the record keeps its names.
  r->name = r->nameBuffer;
  r->id = r->idBuffer;
  return r;
}

void ZXrenderSetNames(ZXrenderDriver* record, const char* name, const char* id) {
  copyBounded(record->nameBuffer, sizeof record->nameBuffer, name);
  copyBounded(record->idBuffer, sizeof record->idBuffer, id);
  record->name = record->nameBuffer;
  record->id = record->idBuffer;
}

bool ZXrenderCountRecord(ZXrenderDriver* record) {
  // Only the record at the current count passes. One that is already counted is refused, because
  // the count has moved past it.
  if (g_count >= ZXrenderDriverMax || record != &g_records[g_count] || record->modes.empty()) return false;
  record->present = 1;
  ++g_count;
  return true;
}

i32 ZXrenderDriverCount() { return g_count; }

ZXrenderDriver* ZXrenderGetDriver(i32 index) { return index >= 0 && index < g_count ? &g_records[index] : nullptr; }

bool ZXrenderGetModeSize(i32 driver, i32 mode, u32* width, u32* height) {
  ZXrenderDriver* d = ZXrenderGetDriver(driver);
  // The negative check comes before the cast, which would turn -1 into a huge index. On false,
  // width and height are left untouched.
  if (d == nullptr || mode < 0 || static_cast<size_t>(mode) >= d->modes.size()) return false;
  *width = d->modes[static_cast<size_t>(mode)].width;
  *height = d->modes[static_cast<size_t>(mode)].height;
  return true;
}

void ZXrenderDriversFree() {
  // Swapping with an empty temporary releases the storage, which clear() would keep.
  for (ZXrenderDriver& r : g_records) std::vector<ZXrenderMode>().swap(r.modes);
  g_count = 0;
}

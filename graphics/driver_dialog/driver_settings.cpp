/*
 * Loads, merges and stores the resolutions and options of each driver, and picks the driver to
 * start with. Loading fits the stored value to what ZXdriverModeAllowed accepts now, so its result
 * depends on the style set at that moment. Drivers are stored under their cleaned id instead of
 * their index, so the choices outlive a changed registration order.
 */
#include "graphics/driver_dialog/driver_settings.h"

#include <algorithm>
#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/options/option_store.h"
#include "graphics/driver_dialog/driver_rules.h"
#include "graphics/render/render_driver.h"

namespace {

constexpr u32 kHeadBytes = 8;
constexpr u32 kDefaultBytes = 100;  // the longest "default" read
constexpr u8 kStale = 1;            // the merge's mark: stored, not yet seen in the driver's list

bool g_skipDialog = false;

u32 storedSize(u32 count) { return kHeadBytes + count * sizeof(ZXdriverModeSetting); }

// The stored value; false when there is none or it does not hold what it says.
bool readValue(const std::string& name, ZXdriverSettings* s) {
  u32 size = sizeof *s;
  if (!ZXregRead(ZXdriverSettingsKey, name.c_str(), s, &size)) return false;
  // The count is read only once the head is known to be there, and is limited before storedSize
  // multiplies it, so the product cannot overflow. Three modes need 8 + 3 * 12 = 44 bytes.
  if (size < kHeadBytes || s->count > ZXdriverSettingsMaxModes || size < storedSize(s->count)) {
    ZXtrace("$$$ driver settings %s: %u bytes cannot hold their count, ignored", name.c_str(), size);
    return false;
  }
  return true;
}

// Fills the gap with the last mode, so the order is not kept and index i then holds an unvisited
// mode.
void removeAt(ZXdriverSettings* s, u32 i) {
  s->modes[i] = s->modes[s->count - 1];
  --s->count;
}

}  // namespace

std::string ZXdriverValueName(const char* driverId) {
  std::string name = driverId ? driverId : "";
  std::replace(name.begin(), name.end(), '/', '-');
  std::replace(name.begin(), name.end(), '\\', '-');
  return name;
}

void ZXdriverLoadSettings(i32 driver, ZXdriverSettings* s) {
  std::memset(s, 0, sizeof *s);
  s->chosen = -1;
  const ZXrenderDriver* d = ZXrenderGetDriver(driver);
  if (!d) return;
  // The wish is kept as a size, because the merge below moves positions.
  u32 wishWidth = 640, wishHeight = 480;
  if (!readValue(ZXdriverValueName(d->id), s)) {
    // A refused value may already have overwritten the struct, so it is cleared again.
    std::memset(s, 0, sizeof *s);
    s->chosen = -1;
  } else if (s->chosen >= 0 && static_cast<u32>(s->chosen) < s->count) {
    wishWidth = s->modes[s->chosen].width;
    wishHeight = s->modes[s->chosen].height;
  }
  for (u32 i = 0; i < s->count; ++i) s->modes[i].work = kStale;
  for (const ZXrenderMode& m : d->modes) {
    if (!ZXdriverModeAllowed(*d, m.width, m.height)) continue;
    const i32 at = ZXdriverFindMode(*s, m.width, m.height);
    // Only the first match loses its mark, so a duplicate in the stored value goes out with the
    // stale ones.
    if (at >= 0) s->modes[at].work = 0;
    else if (s->count < ZXdriverSettingsMaxModes) s->modes[s->count++] = {m.width, m.height, 0, 0, 0, 0};
  }
  for (u32 i = 0; i < s->count;)
    if (s->modes[i].work == kStale) removeAt(s, i);
    else ++i;
  // An empty list also gives 0 here, so count must be tested before modes[chosen] is used.
  s->chosen = std::max(ZXdriverFindMode(*s, wishWidth, wishHeight), 0);
}

void ZXdriverStoreSettings(i32 driver, const ZXdriverSettings& s) {
  const ZXrenderDriver* d = ZXrenderGetDriver(driver);
  if (!d) return;
  const u32 count = std::min(s.count, ZXdriverSettingsMaxModes);
  ZXregWrite(ZXdriverSettingsKey, ZXdriverValueName(d->id).c_str(), &s, storedSize(count), ZXregTypeBinary);
}

i32 ZXdriverFindMode(const ZXdriverSettings& s, u32 width, u32 height) {
  for (u32 i = 0; i < s.count && i < ZXdriverSettingsMaxModes; ++i)
    if (s.modes[i].width == width && s.modes[i].height == height) return static_cast<i32>(i);
  return -1;
}

i32 ZXdriverDefault() {
  char stored[kDefaultBytes + 1] = {};
  // One byte of the buffer is held back for the terminator.
  u32 size = kDefaultBytes;
  if (!ZXregRead(ZXdriverSettingsKey, ZXdriverDefaultValue, stored, &size)) size = 0;
  stored[std::min(size, kDefaultBytes)] = '\0';
  i32 lastHardware = -1, last = -1;
  for (i32 i = 0; const ZXrenderDriver* d = ZXrenderGetDriver(i); ++i) {
    // The stored text is a cleaned name, so the id is cleaned the same way before comparing.
    if (ZXdriverValueName(d->id) == stored) return i;
    if (d->hardware) lastHardware = i;
    last = i;
  }
  return lastHardware >= 0 ? lastHardware : last;
}

void ZXdriverStoreDefault(i32 driver) {
  const ZXrenderDriver* d = ZXrenderGetDriver(driver);
  if (!d) return;
  const std::string name = ZXdriverValueName(d->id);
  ZXregWrite(ZXdriverSettingsKey, ZXdriverDefaultValue, name.c_str(), static_cast<u32>(name.size() + 1),
             ZXregTypeText);
}

bool ZXdriverSkipDialog() { return g_skipDialog; }
void ZXdriverSetSkipDialog(bool skip) { g_skipDialog = skip; }

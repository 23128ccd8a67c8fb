// Weak stand-ins for the services that have no module yet (see the header).
// Each answers as a machine without that service; a module that defines the
// same function replaces the stand-in when it is linked.

#include "engine/shell/absent_services.h"

#include <algorithm>
#include <cstring>

#include "engine/options/option_store.h"
#include "platform/message_box.h"

#define ZX_STAND_IN __attribute__((weak))

// ---------------------------------------------------------------- statistics page

ZX_STAND_IN void ZXstatsDraw() {}  // nothing drawn

// ---------------------------------------------------------------- texts, progress, probe, snapshots

ZX_STAND_IN u32 ZXlocaleGetLanguage() { return 9; }  // English
ZX_STAND_IN void ZXprogressOpen(PLinstance, i32) {}  // no dialog
ZX_STAND_IN void ZXprogressPrint(const char*, ...) {}  // no dialog to print in
ZX_STAND_IN void ZXprogressClose() {}                  // no dialog to close
ZX_STAND_IN u32 ZXdxGetVersion() { return 0x700; }  // everything the game needs is there

ZX_STAND_IN void* ZS_snapshot_save(u32* sizeBytes) {  // no snapshot: nothing to write
  if (sizeBytes) *sizeBytes = 0;
  return nullptr;
}
ZX_STAND_IN void ZS_snapshot_load(const ZS_class* const*, const void*) {}  // objects stay as they are
ZX_STAND_IN const ZS_class* const* ZS_snapshot_classes() {               // no class known
  static const ZS_class* const none[] = {nullptr};
  return none;
}

// ---------------------------------------------------------------- physics

ZX_STAND_IN void ZXphysicsStep(i32, f32) {}  // nothing moves

// ---------------------------------------------------------------- network

ZX_STAND_IN void ZXnetInit(const ZXguid*, u8, u32) {}  // no service providers

// ---------------------------------------------------------------- frame render, sprites, console

ZX_STAND_IN void ZXrenderFrame() {}            // nothing to draw
ZX_STAND_IN void ZXconsoleSetup(ZXcomHolder*) {}  // no console
ZX_STAND_IN void ZXconsoleRelease() {}           // nothing kept
ZX_STAND_IN void ZXconsoleOpen() {}              // nothing shown
ZX_STAND_IN void ZXconsoleClose() {}             // nothing to restore

// ---------------------------------------------------------------- render drivers and table

namespace {

struct DriverRecords {
  ZXrenderDriver records[ZXrenderDriverMax];
  i32 count = 0;
};
DriverRecords& drivers() {
  static DriverRecords d;
  return d;
}

ZXrenderFunc g_table[ZXrenderSlotCount];  // the opened driver's entries

template <class Fn>
Fn tableSlot(int slot) {
  return reinterpret_cast<Fn>(g_table[slot]);
}

void callSlot(int slot) {
  if (auto fn = tableSlot<void (*)()>(slot)) fn();
}

}  // namespace

ZX_STAND_IN ZXrenderDriver* ZXrenderGetDriver(i32 index) {  // the record, null outside the count
  DriverRecords& d = drivers();
  return index >= 0 && index < d.count ? &d.records[index] : nullptr;
}

ZX_STAND_IN bool ZXrenderAddDriver(const ZXrenderDriver& record) {  // up to ten, counted only with a mode
  DriverRecords& d = drivers();
  if (d.count >= ZXrenderDriverMax || record.modes.empty()) return false;
  d.records[d.count] = record;
  d.records[d.count].present = 1;
  ++d.count;
  return true;
}

ZX_STAND_IN bool ZXrenderGetModeSize(i32 driver, i32 mode, u32* width, u32* height) {  // false outside the list
  ZXrenderDriver* d = ZXrenderGetDriver(driver);
  if (d == nullptr || mode < 0 || static_cast<size_t>(mode) >= d->modes.size()) return false;
  *width = d->modes[static_cast<size_t>(mode)].width;
  *height = d->modes[static_cast<size_t>(mode)].height;
  return true;
}

ZX_STAND_IN bool ZXrenderSetMode(PLwindow* window, i32 driver, i32 mode, u32 flags) {  // one open, no fall-backs
  ZXrenderDriver* d = ZXrenderGetDriver(driver);
  if (d == nullptr) return false;
  std::copy(std::begin(d->entries), std::end(d->entries), g_table);
  auto open = tableSlot<ZXrenderOpenFn>(ZXrenderSlotOpenFullscreen);
  return open != nullptr && open(window, driver, mode, flags & ~ZXrenderOpenScreenCopy);
}

ZX_STAND_IN void ZXrenderShutdown() { callSlot(ZXrenderSlotClose); }  // closes the opened driver

// The table entries the shell calls go to the opened driver's slots.
ZX_STAND_IN void ZXrenderReactivate() { callSlot(ZXrenderSlotReactivate); }        // the driver's reactivation
ZX_STAND_IN void ZXrenderEvictTextures() { callSlot(ZXrenderSlotEvictTextures); }  // the driver's eviction
ZX_STAND_IN u32 ZXrenderPreloadTexture(u32 id, u32 variant) {  // the driver's texture preload, 0 without
  auto fn = tableSlot<u32 (*)(u32, u32)>(ZXrenderSlotPreloadTexture);
  return fn ? fn(id, variant) : 0;
}
ZX_STAND_IN ZXcomHolder* ZXrenderGetFrontBuffer() {  // the driver's front buffer, null without
  auto fn = tableSlot<ZXrenderFrontBufferFn>(ZXrenderSlotGetFrontBuffer);
  return fn ? fn() : nullptr;
}
ZX_STAND_IN void ZXrenderPresent(i32 x, i32 y) {  // the driver's present
  if (auto fn = tableSlot<ZXrenderPresentFn>(ZXrenderSlotPresent)) fn(x, y);
}

ZX_STAND_IN bool ZXdx7Enumerate(u32) { return false; }  // no Direct3D 7 device
ZX_STAND_IN bool ZXswrRegister() { return false; }      // no software driver

// The one stored as "default", else the last hardware driver, else the last; -1 without drivers.
ZX_STAND_IN i32 ZXdriverDefault() {
  char stored[101] = {};
  u32 size = 100;
  if (!ZXregRead("renderInit", "default", stored, &size, nullptr)) size = 0;
  stored[std::min<u32>(size, 100)] = '\0';
  i32 lastHardware = -1, last = -1;
  for (i32 i = 0; ZXrenderDriver* d = ZXrenderGetDriver(i); ++i) {
    char id[sizeof d->id];
    std::memcpy(id, d->id, sizeof id);
    id[sizeof id - 1] = '\0';
    for (char& c : id)
      if (c == '/' || c == '\\') c = '-';
    if (std::strcmp(id, stored) == 0) return i;
    if (d->hardware) lastHardware = i;
    last = i;
  }
  return lastHardware >= 0 ? lastHardware : last;
}

// As the dialog answers without a display: the preselected driver, its first mode, no options;
// without drivers the dialog's box and -1.
ZX_STAND_IN i32 ZXdriverDialog(PLinstance, PLwindow*, i32* modeIndex, u32* openFlags, i32) {
  if (ZXrenderGetDriver(0) == nullptr) {
    PLmessageBox("No render driver found", "Error!", PLboxIcon::none);
    return -1;
  }
  *modeIndex = 0;
  *openFlags = 0;
  return ZXdriverDefault();
}

// Weak stand-ins for the services that have no module yet (see the header).
// Each answers as a machine without that service; a module that defines the
// same function replaces the stand-in when it is linked.

#include "engine/shell/absent_services.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/options/option_store.h"
#include "platform/message_box.h"

#define ZX_STAND_IN __attribute__((weak))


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

// ---------------------------------------------------------------- frame render

ZX_STAND_IN void ZXrenderFrame() {}            // nothing to draw

// ---------------------------------------------------------------- render back ends, driver dialog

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
    std::string id = d->id;
    for (char& c : id)
      if (c == '/' || c == '\\') c = '-';
    if (id == stored) return i;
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

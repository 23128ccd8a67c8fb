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

// ---------------------------------------------------------------- render back ends, driver dialog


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

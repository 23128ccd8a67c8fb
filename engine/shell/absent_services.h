// The services the shell calls that have no module of their own yet.
//
// Each is defined weak in absent_services.cpp and answers as a machine
// without that service would; the service's own module, once it is linked,
// replaces the stand-in. When a module lands, its declarations move to its
// own header and leave this one.
#pragma once

#include "engine/core/types.h"
#include "graphics/render/render_driver.h"
#include "platform/window.h"

// Render back ends and the driver dialog.
i32 ZXdriverDialog(PLinstance instance, PLwindow* owner, i32* modeIndex, u32* openFlags, i32 style);
i32 ZXdriverDefault();

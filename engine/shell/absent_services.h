// The services the shell calls that have no module of their own yet.
//
// Each is defined weak in absent_services.cpp and answers as a machine
// without that service would; the service's own module, once it is linked,
// replaces the stand-in. When a module lands, its declarations move to its
// own header and leave this one.
#pragma once

#include "engine/core/types.h"
#include "engine/script/objects.h"
#include "graphics/render/render_driver.h"
#include "platform/window.h"


// Localised texts, progress dialog, DirectX probe, snapshots.
u32 ZXlocaleGetLanguage();
void ZXprogressOpen(PLinstance instance, i32 steps);
void ZXprogressPrint(const char* format, ...);
void ZXprogressClose();
u32 ZXdxGetVersion();
void* ZS_snapshot_save(u32* sizeBytes);
void ZS_snapshot_load(const ZS_class* const* classList, const void* block);
// The classes a snapshot may hold, ended by null.
const ZS_class* const* ZS_snapshot_classes();

// Physics.
void ZXphysicsStep(i32 gameTimeMs, f32 elapsedSeconds);

// Frame render.
void ZXrenderFrame();

// Render back ends and the driver dialog.
bool ZXdx7Enumerate(u32 flags);
bool ZXswrRegister();
i32 ZXdriverDialog(PLinstance instance, PLwindow* owner, i32* modeIndex, u32* openFlags, i32 style);
i32 ZXdriverDefault();

// Services of other modules that the network layer calls and that are not in
// the tree yet. Each has a weak stand-in in absent_services.cpp that does what
// a machine without the service would; the real definition replaces it.
#pragma once

#include "engine/core/types.h"

struct ZS_object;

// Input: clears the raw value of every mouse-button binding of the signals.
void ZXinputReleaseMouseButtons();
// DirectDraw holder: when a DirectDraw object is in use, shows the desktop
// surface (FlipToGDISurface), so that windows of the system can be seen.
void ZXddFlipToGDISurface();
// Window: shows (true) or hides the mouse pointer one step; answers the
// display count (shown while 0 or more).
i32 PLshowCursor(bool show);
// Start-up progress dialog: one status line.
void ZXprogressPrint(const char* format, ...);
// Option store: reads a value; in/out size.
bool ZXregRead(const char* subKey, const char* name, void* buffer, u32* size, u32* type);
// Native tables: the bodies of natives that do nothing in this system.
i32 ZXnativeZero();
void ZXnativeVoid();
// The interpreter's object call, which this system does not have: a fatal error.
void ZXobjectCallFail();
// Object references: stores the target in the field and links the field to it.
ZS_object* ZS_objref_assign(ZS_object** field, ZS_object* target);
// The process-wide random generator: the next value, 0 to 32767, and its seed.
i32 ZXrand();
void ZXsrand(u32 seed);

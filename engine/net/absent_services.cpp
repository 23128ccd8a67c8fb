#include "engine/net/absent_services.h"

#define ZX_STAND_IN __attribute__((weak))

ZX_STAND_IN void ZXddFlipToGDISurface() {}  // no DirectDraw object in use

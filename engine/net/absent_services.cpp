#include "engine/net/absent_services.h"

#define KF_STAND_IN __attribute__((weak))

KF_STAND_IN void ZXinputReleaseMouseButtons() {}
KF_STAND_IN void ZXddFlipToGDISurface() {}
KF_STAND_IN i32 PLshowCursor(bool) { return 0; }
KF_STAND_IN void ZXprogressPrint(const char*, ...) {}
KF_STAND_IN bool ZXregRead(const char*, const char*, void*, u32*, u32*) { return false; }
KF_STAND_IN i32 ZXnativeZero() { return 0; }
KF_STAND_IN void ZXnativeVoid() {}
KF_STAND_IN void ZXobjectCallFail() {}
KF_STAND_IN ZS_object* ZS_objref_assign(ZS_object** field, ZS_object* target) { return *field = target; }

// The generator of the whole game: state := state * 214013 + 2531011, value
// bits 16 to 30.
namespace {
u32 g_randomState = 1;
}
KF_STAND_IN i32 ZXrand() {
  g_randomState = g_randomState * 214013u + 2531011u;
  return static_cast<i32>((g_randomState >> 16) & 0x7FFF);
}
KF_STAND_IN void ZXsrand(u32 seed) { g_randomState = seed; }

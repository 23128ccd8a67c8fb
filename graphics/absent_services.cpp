// Weak stand-ins for absent_services.h, replaced at link time by the real
// definitions once their modules are built.

#include "graphics/absent_services.h"

#define KF_STAND_IN __attribute__((weak))

KF_STAND_IN u8* ZXbitLoad(u32, u32, i32, u32) { return nullptr; }  // no archives: no entry
KF_STAND_IN u32 ZXmemSize(const void*) { return 0; }              // size unknown
KF_STAND_IN void ZXmemLock(const void*) {}                         // nothing is evicted
KF_STAND_IN void ZXmemUnlock(const void*) {}

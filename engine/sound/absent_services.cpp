// Weak stand-ins for the services of absent_services.h, replaced at link
// time by the real definitions once their modules are built.

#include "engine/sound/absent_services.h"

#define KF_STAND_IN __attribute__((weak))

KF_STAND_IN i32 ZXvarRegister(const char*) { return 0; }
KF_STAND_IN void ZXvarSetByIndex(i32, u32) {}

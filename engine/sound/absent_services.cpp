// Weak stand-ins for the services of absent_services.h, replaced at link
// time by the real definitions once their modules are built.

#include "engine/sound/absent_services.h"

#define KF_STAND_IN __attribute__((weak))

KF_STAND_IN void ZXprogressPrint(const char*, ...) {}

KF_STAND_IN const char* ZXsysMessage(u32 id) {
  switch (id) {
    case 0x00002:
      return "Sorry, but I could not initialize DirectSound. There will be no sound effects "
             "during the game.";
    case 0x10002: return "Warning!";
    default: return "";
  }
}

/*
 * Starts the 3D sprite system in one call: progress line, load hook, then script natives.
 */
#include "graphics/sprites/spr3_init.h"

#include "engine/resources/providers.h"
#include "engine/shell/progress_dialog.h"
#include "graphics/entries/load_hook.h"
#include "graphics/sprites/spr3_natives.h"

void ZXspr3Init() {
  ZXprogressPrint("3D sprite system");
  ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
  ZXspr3RegisterNatives();
}

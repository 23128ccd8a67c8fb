// A settings object for tests that build a world by hand: the class of the
// game's settings, but its destroy writes no options.txt.
#pragma once

#include "engine/script/objects.h"
#include "engine/script/shared_ops.h"
#include "game/world/settings.h"

inline const ZS_class& quietSettingsClass() {
  static const ZS_class cls("quiet_settings", sizeof(settings), 1, &settings_class(),
                            {{ZS_slotDestroy, ZS_fn<ZXnop>()}});
  return cls;
}

// A new settings object of that class, without its init (all fields 0).
inline settings* quietSettings() { return static_cast<settings*>(ZS_obj_create(quietSettingsClass())); }

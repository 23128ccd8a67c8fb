// "light_fader": the level light. A "light" whose three colours (ambient,
// diffuse, specular) ease toward target colours: from black when the level
// starts, to 40 % of the targets while an in-game menu is open, and back.
#pragma once

#include "engine/script/classes/light.h"

struct light_fader : light {
  f32 targetAmbient[3];   // target of data.colour1
  f32 targetDiffuse[3];   // target of data.colour2
  f32 targetSpecular[3];  // target of data.colour3
  f32 easeRate;           // change per second in the ease state: 0.1 in the first fade, then 2.0
};

// Operations and states after the four common ones.
constexpr int light_fader_slotRestore = ZS_slotFirstOwn + 0;  // void (light): into the ease state
constexpr int light_fader_slotIdle = ZS_slotFirstOwn + 1;
constexpr int light_fader_slotEase = ZS_slotFirstOwn + 2;
constexpr int light_fader_slotDim = ZS_slotFirstOwn + 3;
constexpr int light_fader_slotCount = ZS_slotFirstOwn + 4;

constexpr u32 light_fader_stateIdle = 0x102de0ab;
constexpr u32 light_fader_stateEase = 0x1c8600e3;
constexpr u32 light_fader_stateDim = 0xd0609530;

i32 light_fader_lookupState(u32 stateId);
void light_fader_restore(light_fader* self);

const ZS_class& light_fader_class();

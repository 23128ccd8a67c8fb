// "menu_backdrop": the 3D model behind the menu pages, with its own light. It
// plays its opening animation once, then its repeating one until deleted.
#pragma once

#include "engine/script/classes/base.h"

struct menu_backdrop : base {
  ZS_objref backdropLight;
};

constexpr int menu_backdrop_slotLoop = base_slotCount;  // the loop state
constexpr u32 menu_backdrop_stateLoop = 0xc89ad6d7;
constexpr u32 menu_backdrop_model = 0xa000fb60;
constexpr u32 menu_backdrop_openingAnimation = 0x9102740e;
constexpr u32 menu_backdrop_loopAnimation = 0xc89ad6d7;

// Creates a backdrop and runs its init.
menu_backdrop* menu_backdrop_create();

const ZS_class& menu_backdrop_class();

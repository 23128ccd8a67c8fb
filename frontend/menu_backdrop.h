// menu_backdrop: the model behind the menus. A stand-in until the real
// backdrop is built: a still "base" object with the backdrop's model.
#pragma once

#include "engine/script/classes/base.h"

struct menu_backdrop : base {};

constexpr u32 menu_backdrop_model = 0xa000fb60;

// Creates a backdrop and runs its init.
ZS_object* menu_backdrop_create();

const ZS_class& menu_backdrop_class();

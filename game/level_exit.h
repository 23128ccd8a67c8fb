// level_exit: the exit of a single-player level, in the middle of the top
// row. A stand-in until the exit is built: the exit's model at its cell.
#pragma once

#include "engine/script/classes/base.h"

struct level_exit : base {};

constexpr u32 level_exit_model = 0xa000fb30;

// init (exit, parent, cell x, cell y).
ZS_object* level_exit_init(level_exit* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& level_exit_class();

// keep_free_marker: stands on a cell that the set-up must leave free; on its
// first frame the cell becomes free floor and the marker goes.
#pragma once

#include "engine/script/classes/base.h"

struct keep_free_marker : base {
  i32 cellX;
  i32 cellY;
};

// Creates a marker for cell (x, y) and runs its init.
ZS_object* keep_free_marker_create(i32 x, i32 y);

const ZS_class& keep_free_marker_class();

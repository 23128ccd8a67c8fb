// "local_setup_grid": the cursor of the local game's set-up screen (frontend/widgets/setup_grid.h).
#pragma once

#include "frontend/widgets/setup_grid.h"

struct local_setup_grid : setup_grid {};

const ZS_class& local_setup_grid_class();

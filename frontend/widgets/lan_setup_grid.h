// "lan_setup_grid": the cursor of the LAN game's set-up screen (frontend/widgets/setup_grid.h).
#pragma once

#include "frontend/widgets/setup_grid.h"

struct lan_setup_grid : setup_grid {};

const ZS_class& lan_setup_grid_class();

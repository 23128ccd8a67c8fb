// "net_setup_grid": the cursor of the internet game's set-up screen (frontend/widgets/setup_grid.h).
#pragma once

#include "frontend/widgets/setup_grid.h"

struct net_setup_grid : setup_grid {};

const ZS_class& net_setup_grid_class();

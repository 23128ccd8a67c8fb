// placeholder, replaced below
#include "frontend/front_end_screens.h"
std::span<const ZS_slotDef> front_end_inetSetupSlots() { return {}; }

// Weak stand-ins for the services that have no module yet (see the header).
// Each answers as a machine without that service; a module that defines the
// same function replaces the stand-in when it is linked.

#include "engine/shell/absent_services.h"

#define ZX_STAND_IN __attribute__((weak))


// script_debugger: the developer's view of the objects. A stand-in until the
// real one is built: it does nothing.
#pragma once

#include "engine/script/objects.h"

struct script_debugger : ZS_object {};

const ZS_class& script_debugger_class();

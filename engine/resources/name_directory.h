// Names of resource-archive entries, for messages and usage logs.
#pragma once

#include "engine/core/types.h"

// The name of an entry id, "" when the directory has none.
const char* ZXbitName(u32 id);

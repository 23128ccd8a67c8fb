#include "engine/resources/name_directory.h"

// No name directory is loaded yet: every id is nameless.
const char* ZXbitName(u32 /*id*/) { return ""; }

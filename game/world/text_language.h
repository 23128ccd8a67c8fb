// The texts follow the language chosen in the game: ZS_translate reads the
// table of translations of the world's settings' language (0 German,
// 1 English; any other value, or no world yet, keeps the user's language), so
// a switch in the Options screen shows on every screen built after it. The
// game module makes ZS_translate ask gameTextLanguage when it is loaded.
#pragma once

#include "base/types.h"

// The primary language id of the table for the settings' language, or 0.
u32 gameTextLanguage();

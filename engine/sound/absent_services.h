// Services of other modules that the sound code calls and that are built
// elsewhere at the same time: declared here as they will be declared there.
// absent_services.cpp holds weak stand-ins that give way to the real ones.
#pragma once

#include "engine/core/types.h"

// Start-up progress dialog: one status line.
void ZXprogressPrint(const char* format, ...);

// Localised system texts by id ((index << 16) | group).
const char* ZXsysMessage(u32 id);

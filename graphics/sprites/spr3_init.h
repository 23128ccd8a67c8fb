// The start of the 3D sprite system during the window set-up.
#pragma once

// Prints its progress line, registers the entry check with the resources and
// merges the sprite natives into the native table.
void ZXspr3Init();

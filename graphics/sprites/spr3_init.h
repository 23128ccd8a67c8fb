// The start of the 3D sprite system during the window set-up.
#pragma once

// Prints its progress line and registers the entry check with the resources.
void ZXspr3Init();

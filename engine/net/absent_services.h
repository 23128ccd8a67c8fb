// Services of other modules that the network layer calls and that are not in
// the tree yet. Each has a weak stand-in in absent_services.cpp that does what
// a machine without the service would; the real definition replaces it.
#pragma once

// DirectDraw holder: when a DirectDraw object is in use, shows the desktop
// surface (FlipToGDISurface), so that windows of the system can be seen.
void ZXddFlipToGDISurface();

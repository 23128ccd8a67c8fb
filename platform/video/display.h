// Whether the program runs where a user can see it.
#pragma once

// False under SDL's offscreen and dummy video drivers (tests, headless runs)
// and where neither an X nor a Wayland display is named.
bool PLdisplayAvailable();

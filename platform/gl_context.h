// The OpenGL context the Direct3D layer draws with: a core-profile context
// on a hidden window of its own, made on first use and kept for the life of
// the process. It draws only into framebuffer objects, so the game's window
// and its surface are never touched by GL.
#pragma once

#include <string>

#include "engine/core/types.h"

// Makes the context current, creating it the first time; false when the
// machine has no OpenGL (then it is not tried again).
bool PLglMakeCurrent();
// The renderer string of the context ("" without one).
const std::string& PLglRenderer();
// Whether the context has the extension.
bool PLglHasExtension(const char* name);

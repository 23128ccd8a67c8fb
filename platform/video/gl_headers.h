// OpenGL declarations for the modules of the platform layer that draw with
// GL (a 3.3 core context; the library exports the entry points).
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

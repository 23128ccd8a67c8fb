// The shader program that reproduces Direct3D 7's fixed-function pixel
// pipeline for transformed and lit vertices: two texture stages with their
// colour and alpha operations, the specular add, vertex fog (the specular
// colour's alpha is the fog factor), flat or gouraud shading and the alpha
// test. Blending and the depth test stay GL state.
#pragma once

#include "engine/core/types.h"
#include "platform/gl_headers.h"

struct PLglProgram {
  GLuint program = 0;
  GLint targetSize = -1;
  GLint colourOp = -1;  // ivec3[2]: operation, argument 1, argument 2
  GLint alphaOp = -1;
  GLint flatShade = -1;
  GLint specular = -1;
  GLint fog = -1;
  GLint fogColour = -1;
  GLint alphaTest = -1;  // 0 off, else the compare function
  GLint alphaRef = -1;   // the reference alpha byte (0..255, fractions allowed)
};

// Compiles and links the program in the current context; false (with a
// trace line) when GL refuses it.
bool PLglBuildProgram(PLglProgram* out);

// Vertex attribute locations.
constexpr GLuint PLglAttribPosition = 0;
constexpr GLuint PLglAttribDiffuse = 1;
constexpr GLuint PLglAttribSpecular = 2;
constexpr GLuint PLglAttribTexCoord = 3;

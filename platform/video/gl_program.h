// The shader program that reproduces Direct3D 7's fixed-function pixel
// pipeline for transformed and lit vertices: two texture stages with their
// colour and alpha operations, the specular add, vertex fog (the specular
// colour's alpha is the fog factor), flat or gouraud shading and the alpha
// test. Blending and the depth test stay GL state.
#pragma once

#include "base/types.h"
#include "platform/video/gl_headers.h"

// The pixel pipeline's settings a program is built for. The stages'
// operations stay uniforms; what is fixed is what each drawing either does
// or skips whole, so that a program does no work for a part switched off and
// one without the alpha test never discards (the depth test can then come
// before shading).
struct PLglPipeline {
  i32 stages = 0;  // the stages before the first disabled one (0..2)
  bool flatShade = false;
  bool specular = false;
  bool fog = false;
  i32 alphaTest = 0;  // 0 off, else the compare function

  bool operator==(const PLglPipeline&) const = default;
};

struct PLglProgram {
  GLuint program = 0;
  GLint targetSize = -1;
  GLint colourOp = -1;  // ivec3[2]: operation, argument 1, argument 2
  GLint alphaOp = -1;
  GLint fogColour = -1;
  GLint alphaRef = -1;  // the reference alpha byte (0..255, fractions allowed)
};

// Compiles and links the program for those settings in the current context;
// false (with a trace line) when GL refuses it.
bool PLglBuildProgram(const PLglPipeline& pipeline, PLglProgram* out);

// Vertex attribute locations.
constexpr GLuint PLglAttribPosition = 0;
constexpr GLuint PLglAttribDiffuse = 1;
constexpr GLuint PLglAttribSpecular = 2;
constexpr GLuint PLglAttribTexCoord = 3;

/*
 * Builds the GL program for one set of pipeline settings. The settings become constants in front
 * of the fragment source, so the GLSL compiler can drop the branches they switch off, while the
 * stage operations, fog colour and alpha reference stay uniforms to be set per draw.
 * PLglBuildProgram joins the source, compiles and links it, then hands back the program and its
 * uniform locations. It needs a current GL context and leaves the new program in use.
 */
#include "platform/video/gl_program.h"

#include <cstdio>
#include <string>

namespace {

// Screen-space vertices: pixel centres on whole coordinates as in Direct3D;
// the framebuffer's row 0 is the screen's top row, so y is not flipped. The
// clip-space w is 1 / rhw, which makes texturing perspective-correct.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 diffuse;
layout(location = 2) in vec4 specular;
layout(location = 3) in vec2 texCoord;
uniform vec2 targetSize;
out vec4 smoothDiffuse;
out vec4 smoothSpecular;
flat out vec4 flatDiffuse;
flat out vec4 flatSpecular;
out vec2 uv;
void main() {
  float w = position.w > 0.0 ? 1.0 / position.w : 1.0;
  vec2 ndc = (position.xy + 0.5) / targetSize * 2.0 - 1.0;
  gl_Position = vec4(ndc * w, (position.z * 2.0 - 1.0) * w, w);
  smoothDiffuse = diffuse;
  smoothSpecular = specular;
  flatDiffuse = diffuse;
  flatSpecular = specular;
  uv = texCoord;
}
)";

// The fragment program follows its settings' constants, put before it.
const char* kFragmentVersion = "#version 330 core\n";
// An argument code holds a source in its low four bits, then modifiers applied in order: 0x10
// inverts and 0x20 spreads the alpha over all channels. Code 0x32 thus takes the texel (2),
// inverts it and yields 1 - texel.a in every channel. Alpha operation 1 keeps the alpha of the
// previous stage. The alpha test compares whole bytes, so an alpha of 0.5 becomes floor(128.0) =
// 128 before it meets alphaRef.
const char* kFragment = R"(in vec4 smoothDiffuse;
in vec4 smoothSpecular;
flat in vec4 flatDiffuse;
flat in vec4 flatSpecular;
in vec2 uv;
uniform sampler2D stage0;
uniform sampler2D stage1;
uniform ivec3 colourOp[2];
uniform ivec3 alphaOp[2];
uniform vec3 fogColour;
uniform float alphaRef;
out vec4 result;

vec4 argument(int a, vec4 diffuse, vec4 current, vec4 texel, vec4 spec) {
  int which = a & 15;
  vec4 v = which == 0 ? diffuse : which == 1 ? current : which == 2 ? texel : which == 4 ? spec : vec4(1.0);
  if ((a & 0x10) != 0) v = vec4(1.0) - v;
  if ((a & 0x20) != 0) v = vec4(v.a);
  return v;
}

vec4 operation(int op, vec4 a, vec4 b) {
  if (op == 2) return a;
  if (op == 3) return b;
  if (op == 4) return a * b;
  if (op == 5) return clamp(a * b * 2.0, 0.0, 1.0);
  if (op == 6) return clamp(a * b * 4.0, 0.0, 1.0);
  if (op == 7) return clamp(a + b, 0.0, 1.0);
  if (op == 8) return clamp(a + b - 0.5, 0.0, 1.0);
  if (op == 10) return clamp(a - b, 0.0, 1.0);
  return a;
}

bool passes(int compare, float a, float reference) {
  if (compare == 1) return false;
  if (compare == 2) return a < reference;
  if (compare == 3) return a == reference;
  if (compare == 4) return a <= reference;
  if (compare == 5) return a > reference;
  if (compare == 6) return a != reference;
  if (compare == 7) return a >= reference;
  return true;
}

void main() {
  vec4 diffuse = flatShade ? flatDiffuse : smoothDiffuse;
  vec4 spec = flatShade ? flatSpecular : smoothSpecular;
  vec4 current = diffuse;
  for (int s = 0; s < stages; ++s) {
    vec4 texel = s == 0 ? texture(stage0, uv) : texture(stage1, uv);
    vec3 c = operation(colourOp[s].x, argument(colourOp[s].y, diffuse, current, texel, spec),
                       argument(colourOp[s].z, diffuse, current, texel, spec)).rgb;
    float a = current.a;
    if (alphaOp[s].x != 1)
      a = operation(alphaOp[s].x, argument(alphaOp[s].y, diffuse, current, texel, spec),
                    argument(alphaOp[s].z, diffuse, current, texel, spec)).a;
    current = vec4(c, a);
  }
  if (specular) current.rgb = min(current.rgb + spec.rgb, vec3(1.0));
  if (alphaTest != 0 && !passes(alphaTest, floor(current.a * 255.0 + 0.5), alphaRef)) discard;
  if (fog) current.rgb = mix(fogColour, current.rgb, smoothSpecular.a);
  result = current;
}
)";

// Returns 0 on failure, after printing the log and deleting the shader, so a caller has nothing to
// free. The zeroed buffer keeps the log terminated; longer logs are cut at 1023 characters.
GLuint compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "$$$ GL shader: %s\n", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The settings as the fragment program's constants.
std::string constantsOf(const PLglPipeline& p) {
  // Single-digit numbers and three "false" values make 130 characters; even two integers of eleven
  // characters would reach only 150. Recheck the size when adding a setting, since snprintf cuts
  // the text silently.
  char text[200];
  std::snprintf(text, sizeof text,
                "const int stages = %d;\nconst bool flatShade = %s;\nconst bool specular = %s;\n"
                "const bool fog = %s;\nconst int alphaTest = %d;\n",
                p.stages, p.flatShade ? "true" : "false", p.specular ? "true" : "false", p.fog ? "true" : "false",
                p.alphaTest);
  return text;
}

}  // namespace

bool PLglBuildProgram(const PLglPipeline& pipeline, PLglProgram* out) {
  // One vertex shader serves every program (the context lasts as long as the process).
  static const GLuint vs = compile(GL_VERTEX_SHADER, kVertex);
  // The order matters: GLSL wants #version first, and the constants must be declared before the
  // body that uses them.
  const std::string fragment = kFragmentVersion + constantsOf(pipeline) + kFragment;
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment.c_str()) : 0;
  if (fs == 0) return false;
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // The shared vertex shader is detached so that it is free for the next program. The fragment
  // shader is still attached, so deleting it only marks it, and GL frees it along with the
  // program.
  glDetachShader(p, vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(p);
    return false;
  }
  // Written only once linking has succeeded, so a failed build leaves the caller's struct as it
  // was.
  out->program = p;
  // A uniform the linker dropped has location -1, such as fogColour in a program without fog; GL
  // ignores writes to -1.
  out->targetSize = glGetUniformLocation(p, "targetSize");
  out->colourOp = glGetUniformLocation(p, "colourOp");
  out->alphaOp = glGetUniformLocation(p, "alphaOp");
  out->fogColour = glGetUniformLocation(p, "fogColour");
  out->alphaRef = glGetUniformLocation(p, "alphaRef");
  // glUniform1i writes to the program in use, hence this call first. The sampler units stay stored
  // in the program, so they need setting only once.
  glUseProgram(p);
  glUniform1i(glGetUniformLocation(p, "stage0"), 0);
  glUniform1i(glGetUniformLocation(p, "stage1"), 1);
  return true;
}

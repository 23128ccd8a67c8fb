// The adapters and devices of the Direct3D layer: one adapter, the primary
// display, with one hardware device whose capabilities come from GL.

#include <cstring>

#include "platform/video/direct3d.h"
#include "platform/video/gl_context.h"
#include "platform/video/gl_headers.h"
#include "platform/video/pixel_formats.h"

namespace {

constexpr u32 kDepths16To32 = 0x400 | 0x200 | 0x100;

}  // namespace

void PLddEnumAdapters(PLddAdapterCallback callback, void* context) {
  callback(nullptr, "Primary Display Driver", "display", context);
}

void PLddDeviceIdentifier(const PLadapterId*, char* out, u32 size) {
  if (size == 0) return;
  const std::string& renderer = PLglRenderer();
  const size_t n = std::min<size_t>(renderer.size(), size - 1);
  std::memcpy(out, renderer.data(), n);
  out[n] = '\0';
}

PLddResult PLd3dEnumDevices(PLd3dDeviceCallback callback, void* context) {
  if (!PLglMakeCurrent()) return PLddOk;  // no OpenGL: no device
  PLd3dDeviceDesc d = {};
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  d.maxTextureWidth = d.maxTextureHeight = static_cast<u32>(maxSide);
  f32 anisotropy = 1.0f;
  if (PLglHasExtension("GL_EXT_texture_filter_anisotropic") || PLglHasExtension("GL_ARB_texture_filter_anisotropic"))
    glGetFloatv(0x84FF, &anisotropy);
  d.maxAnisotropy = static_cast<u32>(anisotropy);
  // Fog, blending, specular and filtering are what the fixed-function
  // program does on any GL; there is no z-buffer-less hidden-surface removal.
  d.triangleCaps.rasterCaps = PLrasterFogVertex | (d.maxAnisotropy > 1 ? PLrasterAnisotropy : 0);
  d.triangleCaps.shadeCaps = PLshadeAlphaGouraudBlend | PLshadeSpecularGouraudRgb;
  d.triangleCaps.textureCaps = PLtexturePerspective | PLtextureAlpha | PLtextureTransparency;
  d.triangleCaps.textureFilterCaps = PLfilterNearest | PLfilterLinear | PLfilterMipNearest | PLfilterMipLinear;
  d.renderBitDepths = kDepths16To32;
  d.zBufferBitDepths = kDepths16To32;
  d.maxTextureBlendStages = PLstageCount;
  d.deviceGuid = PLd3dHalDevice;
  callback("OpenGL hardware device", "OpenGL HAL", d, context);
  return PLddOk;
}

PLddResult PLd3dEnumZBufferFormats(const PLguid& device, PLformatCallback callback, void* context) {
  if (!(device == PLd3dHalDevice)) return PLddInvalidArgument;
  for (u32 bits : {16u, 24u, 32u}) {
    const PLpixelFormat f = {PLpfZBuffer, bits, 0, bits == 16 ? 0xFFFFu : bits == 24 ? 0xFFFFFFu : 0xFFFFFFFFu, 0, 0};
    if (!callback(f, context)) break;
  }
  return PLddOk;
}

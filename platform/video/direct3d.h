// The Direct3D 7 of this platform: one hardware device per display adapter,
// drawing over OpenGL (Mesa's llvmpipe where there is no GPU), with the
// capabilities the GL context reports.
//
// The device draws into a DirectDraw surface (the back buffer) and keeps the
// surface's memory and its own framebuffer in step: a lock, blit or flip of
// the surface first reads the frame back into memory, and memory written by
// the CPU goes back to the framebuffer before the next drawing. Textures are
// DirectDraw surfaces in the formats the device offers (565, 555, 1555, 4444,
// 8888, 8-bit palettised); they are converted when they are uploaded, on
// first use and whenever their memory was written again.
//
// States, operations and arguments use Direct3D 7's numbering.
#pragma once

#include "platform/system/guid.h"
#include "platform/video/direct_draw.h"

// The one kind of device this platform has: a hardware device.
extern const PLguid PLd3dHalDevice;

// Capability bits of a device's triangle capabilities.
constexpr u32 PLrasterFogVertex = 0x80;
constexpr u32 PLrasterFogTable = 0x100;
constexpr u32 PLrasterZBufferlessHsr = 0x8000;
constexpr u32 PLrasterAnisotropy = 0x20000;
constexpr u32 PLshadeSpecularGouraudRgb = 0x200;
constexpr u32 PLshadeAlphaGouraudBlend = 0x4000;
constexpr u32 PLtexturePerspective = 0x1;
constexpr u32 PLtextureAlpha = 0x4;
constexpr u32 PLtextureTransparency = 0x8;
constexpr u32 PLfilterNearest = 0x1;
constexpr u32 PLfilterLinear = 0x2;
constexpr u32 PLfilterMipNearest = 0x4;
constexpr u32 PLfilterMipLinear = 0x8;

struct PLd3dPrimCaps {
  u32 rasterCaps;
  u32 shadeCaps;
  u32 textureCaps;
  u32 textureFilterCaps;
};

struct PLd3dDeviceDesc {
  PLd3dPrimCaps triangleCaps;
  u32 renderBitDepths;   // 0x400 16, 0x200 24, 0x100 32 bits
  u32 zBufferBitDepths;  // the same flags
  u32 maxTextureWidth;
  u32 maxTextureHeight;
  u32 maxAnisotropy;
  u32 maxTextureBlendStages;
  PLguid deviceGuid;
};

// The adapters: (null id for the primary, description, driver name).
using PLddAdapterCallback = bool (*)(const PLadapterId* adapter, const char* description, const char* driverName,
                                     void* context);
void PLddEnumAdapters(PLddAdapterCallback callback, void* context);
// The adapter's identifier text (the GL renderer); empty when there is no GL.
void PLddDeviceIdentifier(const PLadapterId* adapter, char* out, u32 size);

// The devices of an adapter; none where the machine has no OpenGL.
using PLd3dDeviceCallback = bool (*)(const char* description, const char* name, const PLd3dDeviceDesc& desc,
                                     void* context);
PLddResult PLd3dEnumDevices(PLd3dDeviceCallback callback, void* context);
using PLformatCallback = bool (*)(const PLpixelFormat& format, void* context);
PLddResult PLd3dEnumZBufferFormats(const PLguid& device, PLformatCallback callback, void* context);

// Render states.
constexpr u32 PLrsTexturePerspective = 4;
constexpr u32 PLrsZEnable = 7;
constexpr u32 PLrsFillMode = 8;
constexpr u32 PLrsShadeMode = 9;
constexpr u32 PLrsZWriteEnable = 14;
constexpr u32 PLrsAlphaTestEnable = 15;
constexpr u32 PLrsSrcBlend = 19;
constexpr u32 PLrsDestBlend = 20;
constexpr u32 PLrsCullMode = 22;
constexpr u32 PLrsZFunc = 23;
constexpr u32 PLrsAlphaRef = 24;  // 8.8 fixed: the alpha byte times 256
constexpr u32 PLrsAlphaFunc = 25;
constexpr u32 PLrsDitherEnable = 26;
constexpr u32 PLrsAlphaBlendEnable = 27;
constexpr u32 PLrsFogEnable = 28;
constexpr u32 PLrsSpecularEnable = 29;
constexpr u32 PLrsFogColor = 34;
constexpr u32 PLrsColorKeyEnable = 41;
constexpr u32 PLrsClipping = 136;
constexpr u32 PLrsLighting = 137;
constexpr u32 PLrenderStateCount = 256;

constexpr u32 PLfillWireframe = 2;
constexpr u32 PLfillSolid = 3;
constexpr u32 PLshadeFlat = 1;
constexpr u32 PLshadeGouraud = 2;
constexpr u32 PLcullNone = 1;
constexpr u32 PLcullClockwise = 2;

// Texture stage states.
constexpr u32 PLtssColorOp = 1;
constexpr u32 PLtssColorArg1 = 2;
constexpr u32 PLtssColorArg2 = 3;
constexpr u32 PLtssAlphaOp = 4;
constexpr u32 PLtssAlphaArg1 = 5;
constexpr u32 PLtssAlphaArg2 = 6;
constexpr u32 PLtssTexCoordIndex = 11;
constexpr u32 PLtssAddress = 12;
constexpr u32 PLtssMagFilter = 16;
constexpr u32 PLtssMinFilter = 17;
constexpr u32 PLtssMipFilter = 18;
constexpr u32 PLtssMipMapLodBias = 19;
constexpr u32 PLtssMaxMipLevel = 20;
constexpr u32 PLtssMaxAnisotropy = 21;
constexpr u32 PLstageStateCount = 32;
constexpr u32 PLstageCount = 2;

constexpr u32 PLtopDisable = 1;
constexpr u32 PLtopSelectArg1 = 2;
constexpr u32 PLtopSelectArg2 = 3;
constexpr u32 PLtopModulate = 4;
constexpr u32 PLtopModulate2x = 5;
constexpr u32 PLtopModulate4x = 6;
constexpr u32 PLtopAdd = 7;
constexpr u32 PLtopAddSigned = 8;
constexpr u32 PLtopSubtract = 10;
constexpr u32 PLtaDiffuse = 0;
constexpr u32 PLtaCurrent = 1;
constexpr u32 PLtaTexture = 2;
constexpr u32 PLtaSpecular = 4;
constexpr u32 PLtaComplement = 0x10;
constexpr u32 PLtaAlphaReplicate = 0x20;

constexpr u32 PLaddressWrap = 1;
constexpr u32 PLaddressClamp = 3;
// Magnification and minification filters; mip filters.
constexpr u32 PLfilterPoint = 1;
constexpr u32 PLfilterLinearSample = 2;
constexpr u32 PLfilterAnisotropic = 3;  // minification
constexpr u32 PLmagAnisotropic = 5;     // magnification
constexpr u32 PLmipNone = 1;
constexpr u32 PLmipPoint = 2;
constexpr u32 PLmipLinear = 3;

// Clear flags.
constexpr u32 PLclearTarget = 1;
constexpr u32 PLclearZBuffer = 2;

struct PLviewport {
  u32 x, y, width, height;
  f32 minZ, maxZ;
};

// A device: abstract, so that tests can put a recording one in front of it.
class PLd3dDevice {
 public:
  virtual ~PLd3dDevice() = default;
  virtual PLddResult beginScene() = 0;
  virtual PLddResult endScene() = 0;
  virtual PLddResult setRenderState(u32 state, u32 value) = 0;
  virtual PLddResult setTextureStageState(u32 stage, u32 type, u32 value) = 0;
  // The texture of a stage (null: none); the device keeps a reference.
  virtual PLddResult setTexture(u32 stage, PLsurface* texture) = 0;
  virtual PLddResult drawPrimitive(u32 type, u32 vertexFormat, const void* vertices, u32 count, u32 flags) = 0;
  virtual PLddResult drawIndexedPrimitive(u32 type, u32 vertexFormat, const void* vertices, u32 count,
                                          const u16* indices, u32 indexCount, u32 flags) = 0;
  // Rectangles null: the viewport.
  virtual PLddResult clear(u32 count, const PLrect* rects, u32 flags, u32 colour, f32 z, u32 stencil) = 0;
  virtual PLddResult setViewport(const PLviewport& viewport) = 0;
  // Whether the current states can be drawn in one pass.
  virtual PLddResult validateDevice(u32* passes) = 0;
  virtual void enumTextureFormats(PLformatCallback callback, void* context) = 0;
  virtual PLddResult evictManagedTextures() = 0;
};

// A device that draws into the render target (a surface of a DirectDraw
// object) with the z surface's depth (null: no z-buffer).
PLddResult PLd3dCreateDevice(const PLguid& device, PLsurface* renderTarget, PLsurface* zSurface, PLd3dDevice** out);
// Test hook: how many times the devices have read their framebuffer back
// into a surface's memory since the process began.
u32 PLd3dReadBacks();

/*
 * Registers the Direct3D 7 devices of the display adapters as driver records. For an adapter a
 * temporary DirectDraw object is opened, its names and memory sizes go into a context, and the
 * device enumeration runs with that context. The device callback fills the next free record and
 * runs the mode enumeration into it, and the record is counted once at least one mode was stored.
 * The enumeration flags pass through a file variable, because the adapter callback is given a null
 * context.
 */
#include "graphics/d3d7/dx7_enumerate.h"

#include <cstring>

#include "engine/debug/hooks.h"
#include "graphics/d3d7/dx7_backend.h"

namespace {

constexpr u32 kDepthMask = ZXdepth16 | ZXdepth24 | ZXdepth32;
constexpr u32 kMiB = 1u << 20;
constexpr u32 kIdentifierMax = 512;

u32 g_flags = 0;

// 0 marks a depth no driver record knows, such as 8 or 15 bits; ZXdx7ModeCallback drops those
// modes.
u32 depthFlagOf(u32 bits) { return bits == 16 ? ZXdepth16 : bits == 24 ? ZXdepth24 : bits == 32 ? ZXdepth32 : 0; }

}  // namespace

bool ZXdx7Enumerate(u32 flags) {
  // Success is measured as growth of the count, so records registered earlier do not make an empty
  // enumeration look successful.
  const i32 before = ZXrenderDriverCount();
  g_flags = flags;
  PLddEnumAdapters(ZXdx7AdapterCallback, nullptr);
  return ZXrenderDriverCount() > before;
}

bool ZXdx7AdapterCallback(const PLadapterId* adapter, const char* description, const char* driverName, void*) {
  ZXcomHolder dd = {nullptr, ZXkindNone};
  ZXddCreate(&dd, nullptr, 0, adapter, 7);
  if (dd.kind != ZXkindDD7) {
    ZXddRelease(&dd);
    return false;
  }
  ZXdx7AdapterContext context;
  context.adapter = adapter;
  context.description = description ? description : "";
  context.driverName = driverName ? driverName : "";
  // If no identifier is written, the zeroed buffer reads as "" and ZXdx7AddDevice falls back on
  // the other names.
  char identifier[kIdentifierMax + 1] = {};
  PLddDeviceIdentifier(adapter, identifier, sizeof identifier);
  context.identifier = identifier;
  PLddCaps caps = {};
  ZXddGetCaps(&dd, &caps, nullptr);
  context.rawVideoMemory = caps.videoMemoryTotal;
  context.videoMemory = caps.videoMemoryTotal;
  if (PLdirectDraw* object = ZXddObject(&dd)) {
    const PLdisplayMode& m = object->currentMode();
    // Adds the desktop's surface, with the pixel size rounded up to whole bytes: 1024x768 at 32
    // bits adds 3145728 bytes, and 15 bits count as 2 bytes.
    context.videoMemory += (m.format.bitCount + 7) / 8 * m.width * m.height;
  }
  context.flags = g_flags;
  context.dd = &dd;
  PLd3dEnumDevices(ZXdx7AddDevice, &context);
  ZXddRelease(&dd);
  return true;
}

// Applies to a device with 256 texel textures, no deep z-buffer, 16 bit rendering and 4 to 12 MiB
// of raw memory. 8 MiB gives 4 MiB and 6 MiB gives 2 MiB, while 5.5 MiB truncates to 5, matches no
// case and stays as it is.
u32 ZXdx7TextureMemoryRule(const ZXrenderDriver& r, u32 rawTotal, u32 total) {
  if (r.maxTextureSide != 256 || r.deepZBuffer || (r.renderDepths & (ZXdepth24 | ZXdepth32)) ||
      rawTotal < 0x400000 || rawTotal > 0xC00000)
    return total;
  const u32 mib = rawTotal / kMiB;
  ZXtrace("$$$ DX7 enum: 3dfx detected (%iM)\n", static_cast<int>(mib));
  switch (mib) {
    case 4:
    case 8: return rawTotal / 2;
    case 6:
    case 12: return rawTotal / 3;
    default: ZXtrace("$$$ unknown memory configuration\n"); return rawTotal;
  }
}

bool ZXdx7AddDevice(const char* description, const char* name, const PLd3dDeviceDesc& device, void* contextPtr) {
  auto* context = static_cast<ZXdx7AdapterContext*>(contextPtr);
  const PLd3dPrimCaps& tri = device.triangleCaps;
  // Returning true skips the device but lets the enumeration go on; no record has been taken yet.
  if (tri.textureFilterCaps == 0) return true;
  ZXrenderDriver* r = ZXrenderNextRecord();
  if (r == nullptr) return false;
  const bool hardware = device.deviceGuid == PLd3dHalDevice;
  std::string shown = !context->identifier.empty() && hardware ? context->identifier
                      : context->driverName == "display"        ? std::string(description ? description : "")
                                                                : context->description;
  // The record's buffers take what fits; a long renderer text is cut.
  shown += " (DirectX7)";
  const std::string id = context->driverName + "/" + (name ? name : "");
  ZXrenderSetNames(r, shown.c_str(), id.c_str());

  r->textureCaps |= tri.textureCaps;
  r->alphaGouraud = (tri.shadeCaps & PLshadeAlphaGouraudBlend) != 0;
  r->textureAlpha = (tri.textureCaps & PLtextureAlpha) != 0;
  r->tableFog = (tri.rasterCaps & PLrasterFogTable) != 0;
  r->vertexFog = (tri.rasterCaps & PLrasterFogVertex) != 0;
  r->specular = (tri.shadeCaps & PLshadeSpecularGouraudRgb) != 0;
  r->bilinear = (tri.textureFilterCaps & PLfilterLinear) != 0;
  r->noZHiddenSurfaces = (tri.rasterCaps & PLrasterZBufferlessHsr) != 0;
  if (context->adapter) {
    std::memcpy(r->adapterGuidCopy, context->adapter->bytes, 16);
    r->adapterGuid = r->adapterGuidCopy;
  }
  std::memcpy(r->deviceGuid, &device.deviceGuid, 16);

  r->renderDepths = device.renderBitDepths & kDepthMask;
  if (r->renderDepths == 0) return true;
  r->zDepths = device.zBufferBitDepths & kDepthMask;
  r->videoMemory = context->videoMemory;
  r->present = 1;
  r->trueColour = (r->renderDepths & (ZXdepth24 | ZXdepth32)) != 0;
  // Raised to at least 256, so a device that reports 0 gets 256, the value ZXdx7TextureMemoryRule
  // compares with.
  r->maxTextureSide = static_cast<i32>(std::max<u32>(device.maxTextureHeight, 256));
  r->hardware = hardware;
  if (!hardware && !(context->flags & ZXdx7EnumAllDevices)) return true;
  r->zBuffer = 1;
  r->deepZBuffer = (r->zDepths & (ZXdepth24 | ZXdepth32)) != 0;
  r->direct3D7 = 1;
  r->mipmapping = (tri.textureFilterCaps & PLfilterMipNearest) != 0;
  // Must follow the lines that set maxTextureSide, renderDepths and deepZBuffer, because the rule
  // reads them from the record.
  r->videoMemory = ZXdx7TextureMemoryRule(*r, context->rawVideoMemory, r->videoMemory);

  if (context->dd) ZXddEnumModes(context->dd, 0, nullptr, r, ZXdx7ModeCallback);
  if (!r->modes.empty()) {
    ZXdx7FillDriverTable(r->entries);
    ZXrenderCountRecord(r);
  }
  return true;
}

bool ZXdx7ModeCallback(const PLsurfaceDesc* mode, void* recordPtr) {
  auto* r = static_cast<ZXrenderDriver*>(recordPtr);
  const u32 needed = PLsdWidth | PLsdHeight | PLsdPixelFormat;
  if ((mode->flags & needed) != needed || !(mode->format.flags & PLpfRgb)) return true;
  const u32 flag = depthFlagOf(mode->format.bitCount);
  if (flag == 0 || !(r->renderDepths & flag)) return true;
  // A size has one entry that gathers its depths: 640x480 at 16 and then at 32 bits ends as one
  // mode with both flags.
  for (ZXrenderMode& m : r->modes) {
    if (m.width == mode->width && m.height == mode->height) {
      m.depthFlags |= flag;
      return true;
    }
  }
  r->modes.push_back({mode->width, mode->height, flag, 0});
  return true;
}

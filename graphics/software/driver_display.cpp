// The software driver's display: opening full screen and in a window,
// closing and reopening, presenting, the clear request, the screen-size and
// surface queries and the screenshot.
//
// The drawing surface is the surface the rasteriser writes: a separate
// system-memory surface when the flip chain has one back buffer only, else
// the back buffer (in a window the back buffer is itself a system-memory
// surface). Lost surfaces are restored and the operation tried again, a few
// times: a surface that cannot be restored leaves the operation undone.

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/resources/entry_loader.h"
#include "graphics/render/render_table.h"
#include "graphics/software/drawing_surface.h"
#include "graphics/software/pixel_format.h"
#include "graphics/software/polygon_pipeline.h"
#include "graphics/software/rasteriser.h"
#include "graphics/software/software_driver.h"
#include "graphics/software/span_buffer.h"
#include "graphics/software/span_loops.h"
#include "graphics/software/texture_store.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "graphics/surfaces/screenshot.h"
#include "platform/video/pixel_formats.h"

namespace {

constexpr u32 kPrimaryCaps = PLcapsPrimary | PLcapsFlip | PLcapsComplex | PLcaps3DDevice | PLcapsVideoMemory;
constexpr int kBlankingFlips = 6;
constexpr int kRetries = 4;  // restore-and-retry rounds before an operation gives up
constexpr i32 kDirectDrawVersion = 7;
constexpr u32 kDisplayBits = 16;
constexpr i32 kCursorShownCount = 2;

struct Driver {
  ZXcomHolder dd = {nullptr, ZXkindNone};
  ZXcomHolder primary = {nullptr, ZXkindNone};
  ZXcomHolder back = {nullptr, ZXkindNone};
  ZXcomHolder drawing = {nullptr, ZXkindNone};  // the separate system-memory surface
  // The open arguments, for the reactivation.
  PLwindow* window = nullptr;
  i32 driver = 0, mode = -1;
  u32 flags = 0;
  bool windowed = false;
  i32 width = 0, height = 0;  // in drawn lines
  PLrect source = {};         // of the drawing surface
  u8 keepDevice = 0;
  bool formatKnown = false;
  bool exitRegistered = false;
};
Driver g;

PLsurface* surface(const ZXcomHolder& h) { return ZXsurfaceObject(&h); }

void releaseSurface(ZXcomHolder& h) {
  if (PLsurface* s = surface(h)) s->release();
  h = {nullptr, ZXkindNone};
}

void releaseDirectDraw() {
  if (ZXddHolder == &g.dd) ZXsetDirectDraw(nullptr);
  ZXddRelease(&g.dd);
}

void releaseSurfaces() {
  releaseSurface(g.drawing);
  releaseSurface(g.back);
  releaseSurface(g.primary);
}

// At exit: whatever the holders still hold.
void releaseAtExit() {
  releaseSurfaces();
  releaseDirectDraw();
}

PLsurface* drawingSurface() { return surface(g.drawing) ? surface(g.drawing) : surface(g.back); }

void restoreAll() {
  if (PLsurface* p = surface(g.primary)) p->restore();
  if (PLsurface* b = surface(g.back)) b->restore();
  if (PLsurface* d = surface(g.drawing)) d->restore();
}

// ---------------------------------------------------------------- the pipeline's access

bool lockDrawing(ZXswrLockedSurface* out) {
  PLsurface* s = drawingSurface();
  if (s == nullptr) return false;
  PLsurfaceDesc desc;
  for (int i = 0; i < kRetries; ++i) {
    PLddResult r = s->lock(nullptr, &desc, PLlockWait | PLlockNoSysLock);
    if (r == PLddOk) {
      out->pixels = static_cast<u16*>(desc.pixels);
      out->pitchBytes = desc.pitch;
      out->height = static_cast<i32>(desc.height);
      return true;
    }
    if (r != PLddSurfaceLost) return false;
    restoreAll();
  }
  return false;
}

void unlockDrawing() {
  if (PLsurface* s = drawingSurface()) s->unlock();
}

// Black is zero bytes in every format, so the fill clears each line with
// one memset through a lock rather than a colour-fill blit pixel by pixel.
void fillDrawingBlack() {
  PLsurface* s = drawingSurface();
  PLsurfaceDesc desc;
  for (int i = 0; s && i < kRetries; ++i) {
    const PLddResult r = s->lock(nullptr, &desc, PLlockWait | PLlockNoSysLock);
    if (r == PLddOk) {
      const size_t lineBytes = size_t{desc.width} * (desc.format.bitCount / 8);
      for (u32 y = 0; y < desc.height; ++y)
        std::memset(static_cast<u8*>(desc.pixels) + static_cast<size_t>(y) * static_cast<size_t>(desc.pitch), 0,
                    lineBytes);
      s->unlock();
      return;
    }
    if (r != PLddSurfaceLost) return;
    if (PLsurface* b = surface(g.back)) b->restore();
    s->restore();
  }
}

const ZXswrSurfaceAccess kAccess = {lockDrawing, unlockDrawing, fillDrawingBlack};

// ---------------------------------------------------------------- open

// A new surface through the driver's DirectDraw object, held with the
// interface kind that object's version gives.
bool createSurface(const PLsurfaceDesc& desc, ZXcomHolder& into) {
  PLsurface* s = nullptr;
  if (ZXddCreateSurface(&g.dd, desc, &s) != PLddOk) return false;
  into = {s, g.dd.kind == ZXkindDD7 ? ZXkindSurface7 : ZXkindSurface3};
  return true;
}

void ensureDirectDraw(bool windowed) {
  if (g.keepDevice && ZXddObject(&g.dd)) return;
  ZXddCreate(&g.dd, g.window, windowed ? 1 : 0, nullptr, kDirectDrawVersion);
  if (windowed) {
    while (PLcursorShow(true) < kCursorShownCount) {
    }
    PLcursorShow(false);
  } else {
    PLcursorShow(false);
  }
}

// Undoes a failed open: the surfaces, and DirectDraw unless it is kept.
bool refuse() {
  ZXswrClose();
  return false;
}

// The display's format: loaded textures and the texture store follow it.
void takeFormat(const PLpixelFormat& f) {
  ZXbitSetPixelFormat(f.redMask, f.greenMask, f.blueMask, (f.bitCount + 7) / 8);
  ZXswrPixelFormat format = ZXswrAnalyseFormat(f.redMask, f.greenMask, f.blueMask);
  bool same = g.formatKnown && format.red.mask == ZXswrFormat.red.mask &&
              format.green.mask == ZXswrFormat.green.mask && format.blue.mask == ZXswrFormat.blue.mask;
  if (!same) ZXswrFreeTextures();
  ZXswrFormat = format;
  g.formatKnown = true;
}

// What both opens do once the surfaces exist.
void finishOpen(i32 lineMode) {
  if (const ZXrenderDriver* d = ZXrenderGetDriver(g.driver)) ZXrenderCopyCaps(*d);
  if (!(g.flags & ZXrenderOpenZBuffer)) ZXrenderGetCaps()->zBuffer = 0;
  ZXswrResetRenderState();
  ZXrenderSetMipLevels(0, 99);
  ZXrenderResetDebugView();
  ZXswrSetupRasterTables();
  ZXswrInitPools();
  ZXswrBuildColourTables();
  ZXswrScreen = ZXswrScreenState{};
  ZXswrScreen.access = &kAccess;
  ZXswrScreen.width = g.width;
  ZXswrScreen.height = g.height;
  ZXswrScreen.lineMode = lineMode;
  if (!g.exitRegistered) {
    g.exitRegistered = true;
    std::atexit(releaseAtExit);
  }
}

bool describes16Bits(PLsurface* s, u32 width, u32 height) {
  PLsurfaceDesc desc;
  return s && s->describe(&desc) == PLddOk && desc.format.bitCount == kDisplayBits &&
         !(desc.format.flags & PLpfPalette8) && desc.width >= width && desc.height >= height;
}

}  // namespace

bool ZXswrOpenFullscreen(PLwindow* window, i32 driver, i32 mode, u32 flags) {
  if (surface(g.primary)) ZXswrClose();
  const ZXrenderDriver* d = ZXrenderGetDriver(driver);
  if (d == nullptr || mode < 0 || static_cast<size_t>(mode) >= d->modes.size()) return false;
  const ZXrenderMode m = d->modes[static_cast<size_t>(mode)];
  g.window = window, g.driver = driver, g.mode = mode, g.flags = flags, g.windowed = false;
  ensureDirectDraw(false);

  const bool halfHeight = m.lineMode != 0;
  const u32 displayHeight = halfHeight ? 2 * m.height : m.height;
  // A mode that cannot be set is refused rather than drawn past a smaller surface.
  if (ZXddSetDisplayMode(&g.dd, m.width, displayHeight, kDisplayBits, 0, 0) != PLddOk) return refuse();
  PLsurfaceDesc chain = {};
  chain.flags = PLsdCaps | PLsdBackBufferCount;
  chain.caps = kPrimaryCaps;
  chain.backBufferCount = 2;
  if (!createSurface(chain, g.primary)) {
    chain.backBufferCount = 1;
    if (!createSurface(chain, g.primary)) return refuse();
  }
  PLsurface* primary = surface(g.primary);
  // Blank every buffer of the chain.
  for (int i = 0; i < kBlankingFlips; ++i) {
    for (int r = 0; r < kRetries && primary->blt(nullptr, nullptr, nullptr, PLbltColourFill | PLbltWait, 0) ==
                                        PLddSurfaceLost;
         ++r)
      primary->restore();
    primary->flip(0);
  }
  if (chain.backBufferCount == 1) {
    PLsurfaceDesc separate = {};
    separate.flags = PLsdCaps | PLsdWidth | PLsdHeight;
    separate.caps = PLcapsSystemMemory;
    separate.width = m.width;
    separate.height = displayHeight;
    if (!createSurface(separate, g.drawing)) return refuse();
  }
  PLsurfaceDesc desc;
  primary->describe(&desc);
  PLsurface* back = nullptr;
  if (primary->getAttachedSurface(PLcapsBackBuffer, &back) != PLddOk) return refuse();
  g.back = {back, g.primary.kind};
  if (!describes16Bits(primary, m.width, displayHeight) || !describes16Bits(drawingSurface(), m.width, displayHeight))
    return refuse();
  takeFormat(desc.format);

  g.width = static_cast<i32>(m.width);
  g.height = static_cast<i32>(m.height);
  g.source = {0, 0, g.width, static_cast<i32>(displayHeight)};
  finishOpen(halfHeight ? ZXswrLineModeAlternate : ZXswrLineModeAll);
  return true;
}

bool ZXswrOpenWindowed(PLwindow* window, i32 driver, i32 width, i32 height, u32 flags) {
  if (surface(g.primary)) ZXswrClose();
  // The span buffer's per-line lists and sentinels hold no more.
  if (width <= 0 || height <= 0 || width > ZXswrMaxColumns || height > ZXswrMaxLines) return false;
  if (ZXrenderGetDriver(driver) == nullptr) return false;
  g.window = window, g.driver = driver, g.mode = -1, g.flags = flags, g.windowed = true;
  g.width = width, g.height = height;
  ensureDirectDraw(true);

  PLsurfaceDesc primaryDesc = {};
  primaryDesc.flags = PLsdCaps | PLsdPixelFormat;
  primaryDesc.caps = PLcapsPrimary;
  primaryDesc.format = PLformat565();
  if (!createSurface(primaryDesc, g.primary)) return refuse();
  PLsurfaceDesc desc;
  surface(g.primary)->describe(&desc);
  // A palette-indexed desktop, or one deeper than 16 bits, is refused.
  if ((desc.format.flags & PLpfPalette8) || desc.format.bitCount > kDisplayBits) return refuse();
  takeFormat(desc.format);
  PLsurfaceDesc drawing = {};
  drawing.flags = PLsdCaps | PLsdWidth | PLsdHeight | PLsdPixelFormat;
  drawing.caps = PLcapsSystemMemory;
  drawing.width = static_cast<u32>(width);
  drawing.height = static_cast<u32>(height);
  drawing.format = desc.format;
  if (!createSurface(drawing, g.back)) return refuse();
  g.source = {0, 0, width, height};
  finishOpen(ZXswrLineModeAll);
  return true;
}

void ZXswrClose() {
  if (ZXswrFrameOpen()) ZXswrEndFrame();
  ZXswrScreen = ZXswrScreenState{};
  releaseSurfaces();
  if (!g.keepDevice) releaseDirectDraw();
}

void ZXswrReactivate() {
  ZXswrClose();
  if (g.windowed) ZXswrOpenWindowed(g.window, g.driver, g.width, g.height, g.flags);
  else ZXswrOpenFullscreen(g.window, g.driver, g.mode, g.flags);
}

// ---------------------------------------------------------------- frames on the screen

void ZXswrPresent(i32 x, i32 y) {
  PLsurface* primary = surface(g.primary);
  PLsurface* back = surface(g.back);
  if (primary == nullptr || back == nullptr) return;
  if (PLsurface* separate = surface(g.drawing)) back->bltFast(0, 0, separate, &g.source, PLbltFastWait);
  for (int i = 0; i < kRetries; ++i) {
    PLddResult r;
    if (g.windowed) {
      const PLrect at = {x, y, x + g.width, y + g.height};
      r = primary->blt(&at, back, &g.source, PLbltWait, 0);
      if (r == PLddSurfaceBusy) continue;  // still drawing: again
    } else {
      r = primary->flip(0);
    }
    if (r != PLddSurfaceLost) return;
    primary->restore();
    back->restore();
    if (!g.windowed) ZXswrSetTexture(0, 0);
  }
}

void ZXswrClear(u8 zOnly) {
  // There is no z-buffer: a depth-only clear has nothing to do.
  if (zOnly == 0) ZXswrScreen.clearRequested = true;
}

void ZXswrGetSize(i32* width, i32* height) {
  *width = g.width;
  *height = ZXswrScreen.lineMode == ZXswrLineModeAlternate ? 2 * g.height : g.height;
}

void ZXswrScreenshot() {
  PLsurface* primary = surface(g.primary);
  if (primary == nullptr) return;
  PLsurfaceDesc desc;
  if (primary->lock(nullptr, &desc, PLlockWait | PLlockNoSysLock) != PLddOk) return;
  ZXpixelFormat format;
  const u32 masks[3] = {desc.format.redMask, desc.format.greenMask, desc.format.blueMask};
  for (int c = 0; c < 3; ++c) {
    if (masks[c] != 0) format.setChannel(c, masks[c]);
  }
  format.bytesPerPixel = static_cast<i32>((desc.format.bitCount + 7) / 8);
  ZXwriteTga(static_cast<const u8*>(desc.pixels), static_cast<i32>(desc.width), static_cast<i32>(desc.height),
             desc.pitch, format, nullptr);
  primary->unlock();
}

CXbuf* ZXswrGetScreenBuffer() {
  const ZXcomHolder* holder = &g.drawing;
  if (surface(g.drawing) == nullptr) {
    PLsurface* back = surface(g.back);
    if (back == nullptr) return nullptr;
    if (back->isLost()) {
      if (PLsurface* p = surface(g.primary)) p->restore();
      back->restore();
      ZXswrSetTexture(0, 0);
    }
    holder = &g.back;
  }
  auto* buffer = new (std::nothrow) CXbuf;
  if (buffer) buffer->fromHolder(*holder);
  return buffer;
}

ZXcomHolder* ZXswrGetFrontBuffer() { return &g.primary; }

void ZXswrSetKeepDevice(u8 keep) { g.keepDevice = keep; }

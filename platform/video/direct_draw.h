// The DirectDraw of this platform: surfaces in memory with a pixel format,
// locked with a pitch, copied, filled and flipped, and a primary surface that
// is shown through the game's SDL window.
//
// Full screen (exclusive level) the window stays a desktop-sized borderless
// window and shows the front surface of the primary's flip chain scaled, its
// aspect kept, on black. Windowed (normal level) the primary has the window's
// size and is shown one to one. The display modes are the classic ones that
// fit the desktop (design: a modern desktop does not switch modes), each at
// 16 (565), 24 and 32 bits. Objects are counted references as in COM: every
// create hands out one reference, Release drops it.
//
// Tests make surfaces lost with PLddLoseSurfaces, as a mode switch of another
// program would: every operation on a lost surface answers PLddSurfaceLost
// until the surface is restored (its pixels are then cleared).
#pragma once

#include <vector>

#include "base/types.h"
#include "platform/video/window.h"

// Results; 0 is success, anything else a failure.
using PLddResult = u32;
constexpr PLddResult PLddOk = 0;
constexpr PLddResult PLddFailed = 0x80000000;  // the generic failure
constexpr PLddResult PLddInvalidArgument = 0x80070057;
constexpr PLddResult PLddOutOfMemory = 0x8007000E;
constexpr PLddResult PLddSurfaceLost = 0x80000101;
constexpr PLddResult PLddSurfaceBusy = 0x80000102;
constexpr PLddResult PLddNotLocked = 0x80000103;
constexpr PLddResult PLddOutOfVideoMemory = 0x80000104;
constexpr PLddResult PLddInvalidMode = 0x80000105;
constexpr PLddResult PLddTooBigSize = 0x80000106;
constexpr PLddResult PLddNoExclusiveMode = 0x80000107;
constexpr PLddResult PLddNotFound = 0x80000108;
constexpr PLddResult PLddNoFlipChain = 0x80000109;
constexpr PLddResult PLddIncompatibleFormats = 0x8000010A;

// Pixel-format flags (the bit values DirectDraw gives them).
constexpr u32 PLpfAlphaPixels = 0x1;  // the alpha mask is valid
constexpr u32 PLpfAlpha = 0x2;        // an alpha-only surface
constexpr u32 PLpfFourCC = 0x4;
constexpr u32 PLpfPalette4 = 0x8;
constexpr u32 PLpfPaletteTo8 = 0x10;
constexpr u32 PLpfPalette8 = 0x20;
constexpr u32 PLpfRgb = 0x40;
constexpr u32 PLpfCompressed = 0x80;
constexpr u32 PLpfYuv = 0x200;
constexpr u32 PLpfZBuffer = 0x400;
constexpr u32 PLpfPalette1 = 0x800;
constexpr u32 PLpfPalette2 = 0x1000;
constexpr u32 PLpfZPixels = 0x2000;

struct PLpixelFormat {
  u32 flags;
  u32 bitCount;  // bits per pixel (a z-buffer: its depth)
  u32 redMask;
  u32 greenMask;
  u32 blueMask;
  u32 alphaMask;
};

// Surface capabilities.
constexpr u32 PLcapsBackBuffer = 0x4;
constexpr u32 PLcapsComplex = 0x8;
constexpr u32 PLcapsFlip = 0x10;
constexpr u32 PLcapsFrontBuffer = 0x20;
constexpr u32 PLcapsOffscreenPlain = 0x40;
constexpr u32 PLcapsPrimary = 0x200;
constexpr u32 PLcapsSystemMemory = 0x800;
constexpr u32 PLcapsTexture = 0x1000;
constexpr u32 PLcaps3DDevice = 0x2000;
constexpr u32 PLcapsVideoMemory = 0x4000;
constexpr u32 PLcapsZBuffer = 0x20000;
constexpr u32 PLcapsMipMap = 0x400000;
// Second capability word of textures.
constexpr u32 PLcaps2HintStatic = 0x4;
constexpr u32 PLcaps2TextureManage = 0x10;
constexpr u32 PLcaps2Opaque = 0x80;
constexpr u32 PLcaps2DoNotPersist = 0x1000000;

// Which fields of a surface description are given.
constexpr u32 PLsdCaps = 0x1;
constexpr u32 PLsdHeight = 0x2;
constexpr u32 PLsdWidth = 0x4;
constexpr u32 PLsdPitch = 0x8;
constexpr u32 PLsdBackBufferCount = 0x20;
constexpr u32 PLsdPixelFormat = 0x1000;
constexpr u32 PLsdMipMapCount = 0x20000;

struct PLsurfaceDesc {
  u32 flags;  // PLsd* bits of the given fields
  u32 width;
  u32 height;
  i32 pitch;             // bytes per line (filled by lock and describe)
  u32 backBufferCount;   // a primary's flip chain
  u32 mipMapCount;       // a texture's levels, this one included
  u32 caps;
  u32 caps2;
  PLpixelFormat format;
  void* pixels;  // filled by lock
};

struct PLrect {
  i32 left;
  i32 top;
  i32 right;   // exclusive
  i32 bottom;  // exclusive
};

struct PLpaletteEntry {
  u8 red;
  u8 green;
  u8 blue;
  u8 flags;
};

struct PLdisplayMode {
  u32 width;
  u32 height;
  PLpixelFormat format;
};

// Capabilities of the DirectDraw object.
struct PLddCaps {
  u32 videoMemoryTotal;  // bytes
  u32 videoMemoryFree;   // total less what the live surfaces hold
};

// An adapter is named by a 16-byte id; null is the primary display.
struct PLadapterId {
  u8 bytes[16];
};

// Cooperative levels.
constexpr u32 PLcoopNormal = 0x8;
constexpr u32 PLcoopFullscreen = 0x1;
constexpr u32 PLcoopExclusive = 0x10;
constexpr u32 PLcoopFpuSetup = 0x200;

// Lock flags (waiting is what this platform always does).
constexpr u32 PLlockWait = 0x1;
constexpr u32 PLlockNoSysLock = 0x800;

// Blt flags.
constexpr u32 PLbltColourFill = 0x400;
constexpr u32 PLbltKeySource = 0x8000;
constexpr u32 PLbltWait = 0x1000000;
// BltFast flags.
constexpr u32 PLbltFastSourceColourKey = 0x1;
constexpr u32 PLbltFastWait = 0x10;

class PLsurface;
class PLpalette;

// Where a surface's pixels are also held elsewhere (the render target of a
// 3D device): pull brings them into the surface's memory before it is read,
// pushed says that the memory was written and is now the newer copy.
class PLsurfaceBacking {
 public:
  virtual void pull(PLsurface& surface) = 0;
  virtual void pushed(PLsurface& surface) = 0;
  // A flip exchanged the memory: it no longer holds what the copy elsewhere
  // holds, and the copy elsewhere is the one to keep.
  virtual void replaced(PLsurface& surface) = 0;
  // The surface is being destroyed.
  virtual void gone(PLsurface& surface) = 0;
  // Shows the surface's pixels from the copy elsewhere in the window as
  // `shown` (a primary of its size and format) now holds them, without
  // bringing them into memory: the copy elsewhere becomes `shown`'s backing
  // too, and its memory is filled when it is read. False (nothing done)
  // when that cannot be done.
  virtual bool show(PLsurface&, PLsurface& /*shown*/, PLwindow*, bool /*fullscreen*/) { return false; }

 protected:
  ~PLsurfaceBacking() = default;
};

class PLdirectDraw {
 public:
  u32 addRef();
  u32 release();

  PLddResult setCooperativeLevel(PLwindow* window, u32 flags);
  // The classic modes that fit the desktop, at 16, 24 and 32 bits.
  std::vector<PLdisplayMode> displayModes() const;
  // Only in exclusive full-screen level; the mode must be one of displayModes.
  PLddResult setDisplayMode(u32 width, u32 height, u32 bitsPerPixel, u32 refreshRate, u32 flags);
  PLddResult restoreDisplayMode();
  PLddResult getCaps(PLddCaps* driver, PLddCaps* emulation) const;
  PLddResult createSurface(const PLsurfaceDesc& desc, PLsurface** out);
  PLddResult createPalette(u32 flags, const PLpaletteEntry* colours, PLpalette** out);
  // Makes the desktop's own surface the one shown, so that a message box
  // can be seen; here the message boxes are windows of their own, so there
  // is nothing to do.
  PLddResult flipToDesktop();
  PLddResult restoreAllSurfaces();

  // The mode set by setDisplayMode (zero without one).
  const PLdisplayMode& currentMode() const { return mode_; }
  PLwindow* window() const { return window_; }
  bool exclusive() const { return (level_ & PLcoopExclusive) != 0; }


 private:
  friend class PLsurface;
  friend PLddResult PLddCreate(const PLadapterId* adapter, PLdirectDraw** out);
  friend void PLddLoseSurfaces(PLdirectDraw* dd);
  PLdirectDraw() = default;
  ~PLdirectDraw() = default;

  u32 refs_ = 1;
  PLwindow* window_ = nullptr;
  u32 level_ = 0;
  PLdisplayMode mode_ = {};
  std::vector<PLsurface*> surfaces_;  // every live surface, for loss and memory figures
};

// Creates a DirectDraw object for the adapter (null: the primary display).
// Fails when the platform has no video.
PLddResult PLddCreate(const PLadapterId* adapter, PLdirectDraw** out);
// Test injection: every surface of the object becomes lost.
void PLddLoseSurfaces(PLdirectDraw* dd);
// Test injection for every object: a flip chain of more back buffers than
// `count` is refused for want of video memory, as by a display without room
// for them (0: no limit).
void PLddLimitBackBuffers(u32 count);
// Test injection for every object: the nth surface creation from now on
// (1: the next) fails with `result`; 0 switches it off.
void PLddFailCreation(u32 nth, PLddResult result);
// The video memory the layer reports: enough for every mode it offers.
u32 PLddVideoMemory();

class PLpalette {
 public:
  u32 addRef();
  u32 release();
  PLddResult getEntries(u32 first, u32 count, PLpaletteEntry* out) const;
  PLddResult setEntries(u32 first, u32 count, const PLpaletteEntry* colours);
  const PLpaletteEntry* entries() const { return entries_; }

 private:
  friend class PLdirectDraw;
  PLpalette() = default;
  u32 refs_ = 1;
  PLpaletteEntry entries_[256] = {};
};

class PLsurface {
 public:
  u32 addRef();
  u32 release();

  PLddResult describe(PLsurfaceDesc* out) const;
  // Locks the rectangle (null: all); out receives pixels and pitch.
  PLddResult lock(const PLrect* rect, PLsurfaceDesc* out, u32 flags);
  PLddResult unlock();
  bool isLost() const { return lost_; }
  PLddResult restore();
  // Copies (stretching when the sizes differ) or, with PLbltColourFill,
  // fills the destination rectangle (null: all) with the fill value.
  PLddResult blt(const PLrect* destination, PLsurface* source, const PLrect* sourceRect, u32 flags, u32 fillValue);
  // Copies the source rectangle to (x, y) without stretching.
  PLddResult bltFast(i32 x, i32 y, PLsurface* source, const PLrect* sourceRect, u32 flags);
  // Front surface of a flip chain: the next buffer becomes the front and is shown.
  PLddResult flip(u32 flags);
  // The attached surface with the caps: a flip chain's back buffer, a texture's next level.
  // The caller receives a reference.
  PLddResult getAttachedSurface(u32 caps, PLsurface** out);
  PLddResult setPalette(PLpalette* palette);
  // The surface's palette; a level of a mip chain without one of its own uses
  // the palette of the chain's first level, which is the one a texture sets.
  PLpalette* palette() const {
    if (palette_ == nullptr && (caps_ & PLcapsMipMap) && chainHead_ != nullptr) return chainHead_->palette_;
    return palette_;
  }
  // The source colour key: pixels from low to high are not copied by keyed blits.
  PLddResult setColourKey(u32 low, u32 high);
  // The copy elsewhere of this surface's pixels (null: none).
  void setBacking(PLsurfaceBacking* backing) { backing_ = backing; }
  PLsurfaceBacking* backing() const { return backing_; }
  // Bumped whenever the memory is written: lets a copy elsewhere see that it is old.
  u32 generation() const { return generation_; }

  u32 width() const { return width_; }
  u32 height() const { return height_; }
  const PLpixelFormat& format() const { return format_; }
  u32 caps() const { return caps_; }
  // A read of the pixels as they are now (tests and the present).
  const u8* pixelsForReading() const { return pixels_.data(); }
  // The memory itself, for the copy elsewhere that fills it in its pull.
  u8* pixelsForBacking() { return pixels_.data(); }
  i32 pitch() const { return pitch_; }

 private:
  friend class PLdirectDraw;
  friend void PLddLoseSurfaces(PLdirectDraw* dd);
  PLsurface() = default;
  ~PLsurface();
  bool visible() const;
  void showIfVisible();
  PLddResult copyFrom(const PLrect& destination, PLsurface* source, const PLrect& sourceRect, bool keyed);

  u32 refs_ = 1;
  PLdirectDraw* owner_ = nullptr;  // a counted reference
  u32 width_ = 0;
  u32 height_ = 0;
  i32 pitch_ = 0;
  PLpixelFormat format_ = {};
  u32 caps_ = 0;
  u32 caps2_ = 0;
  // The pixel memory; a flip exchanges it between the buffers of a chain.
  std::vector<u8> pixels_;
  bool locked_ = false;
  bool lost_ = false;
  bool hasColourKey_ = false;
  u32 keyLow_ = 0;
  u32 keyHigh_ = 0;
  PLpalette* palette_ = nullptr;
  PLsurfaceBacking* backing_ = nullptr;
  u32 generation_ = 0;
  void pullBacking() {
    if (backing_) backing_->pull(*this);
  }
  void written() {
    ++generation_;
    if (backing_) backing_->pushed(*this);
  }
  // Flip chain (front and back buffers) or mip chain: the next surface, and
  // the chain's first surface, which owns the references of the others.
  PLsurface* next_ = nullptr;
  PLsurface* chainHead_ = nullptr;
};

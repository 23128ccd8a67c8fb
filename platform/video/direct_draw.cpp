/*
 * Makes DirectDraw objects, surfaces and palettes, and works out the display modes and memory
 * figures that requests are checked against, both from the desktop's size. The cooperative level
 * comes first: a mode can be set just in exclusive level, and a primary surface takes its size
 * from the mode or, windowed, from the window. Each surface made holds a counted reference to its
 * PLdirectDraw and stands in surfaces_, which the memory figures, the loss of surfaces and their
 * restoring walk through.
 */
#include "platform/video/direct_draw.h"

#include <algorithm>

#include "platform/video/dd_present.h"
#include "platform/video/pixel_formats.h"
#include "platform/video/window_sdl.h"

namespace {

constexpr u32 kMaxSide = 16384;
constexpr u32 kMaxBackBuffers = 3;
constexpr u32 kMinVideoMemory = 64u << 20;
constexpr u32 kVideoBytesPerPixel = 32;  // room for every buffer of the largest mode

struct Size {
  u32 width;
  u32 height;
};
constexpr Size kClassicSizes[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
constexpr u32 kDepths[] = {16, 24, 32};

Size desktopSize() {
  SDL_DisplayMode desktop{};
  // Without video or a desktop mode the smallest classic size stands in, so the mode list and
  // memory figures still have something to work with.
  if (!PLvideoInit() || SDL_GetDesktopDisplayMode(0, &desktop) != 0) return {640, 480};
  return {static_cast<u32>(desktop.w), static_cast<u32>(desktop.h)};
}

std::vector<Size> offeredSizes() {
  const Size desktop = desktopSize();
  std::vector<Size> sizes;
  for (Size s : kClassicSizes)
    if (s.width <= desktop.width && s.height <= desktop.height) sizes.push_back(s);
  // The desktop's own size is added unless it is a classic one, so the list is never empty. On
  // 1366x768 the first three classic sizes fit, 1280x1024 is too tall, and 1366x768 comes last.
  bool listed = std::any_of(sizes.begin(), sizes.end(),
                            [&](Size s) { return s.width == desktop.width && s.height == desktop.height; });
  if (!listed) sizes.push_back(desktop);
  return sizes;
}

i32 pitchOf(u32 width, const PLpixelFormat& format) {
  // Lines start on four-byte boundaries, as display memory's do.
  u32 bytes = width * PLbytesPerPixel(format);
  // Rounds up to a multiple of four: 5 pixels at 24 bits are 15 bytes and get a pitch of 16.
  return static_cast<i32>((bytes + 3) & ~3u);
}

}  // namespace

u32 PLddVideoMemory() {
  u64 largest = 0;
  for (Size s : offeredSizes()) largest = std::max<u64>(largest, u64{s.width} * s.height);
  // For 1920x1080 the product is 66,355,200 bytes, just under the 64 MiB minimum, so the minimum
  // is reported. The upper bound keeps the figure within 32 bits.
  return static_cast<u32>(std::clamp<u64>(largest * kVideoBytesPerPixel, kMinVideoMemory, 0xFFF00000u));
}

// The adapter id is not looked at: each one gets the same kind of object.
PLddResult PLddCreate(const PLadapterId*, PLdirectDraw** out) {
  *out = nullptr;
  if (!PLvideoInit()) return PLddFailed;
  *out = new PLdirectDraw;
  return PLddOk;
}

void PLddLoseSurfaces(PLdirectDraw* dd) {
  if (dd == nullptr) return;
  // Just the mark is set; the pixels stay until restore clears them.
  for (PLsurface* s : dd->surfaces_) s->lost_ = true;
}

namespace {
u32 g_backBufferLimit = 0;   // injected: 0 none
u32 g_failingCreation = 0;   // injected: creations until the one that fails, 0 none
PLddResult g_failure = PLddOk;
}  // namespace

void PLddLimitBackBuffers(u32 count) { g_backBufferLimit = count; }

void PLddFailCreation(u32 nth, PLddResult result) {
  g_failingCreation = nth;
  g_failure = result;
}

u32 PLdirectDraw::addRef() { return ++refs_; }

u32 PLdirectDraw::release() {
  u32 left = --refs_;
  if (left == 0) delete this;
  return left;
}

PLddResult PLdirectDraw::setCooperativeLevel(PLwindow* window, u32 flags) {
  const bool exclusive = (flags & PLcoopExclusive) != 0;
  // Exclusive and full screen are accepted just as a pair. A refused call leaves the former window
  // and level in force.
  if (exclusive != ((flags & PLcoopFullscreen) != 0)) return PLddInvalidArgument;
  if (exclusive && window == nullptr) return PLddInvalidArgument;
  window_ = window;
  level_ = flags;
  return PLddOk;
}

std::vector<PLdisplayMode> PLdirectDraw::displayModes() const {
  std::vector<PLdisplayMode> modes;
  for (Size s : offeredSizes())
    for (u32 depth : kDepths) modes.push_back({s.width, s.height, PLformatOfDepth(depth)});
  return modes;
}

PLddResult PLdirectDraw::setDisplayMode(u32 width, u32 height, u32 bitsPerPixel, u32, u32) {
  // The refresh rate and flags are ignored. A new mode affects surfaces created afterwards; those
  // already made keep their size and format.
  if (!exclusive()) return PLddNoExclusiveMode;
  for (const PLdisplayMode& m : displayModes()) {
    if (m.width == width && m.height == height && m.format.bitCount == bitsPerPixel) {
      mode_ = m;
      return PLddOk;
    }
  }
  return PLddInvalidMode;
}

PLddResult PLdirectDraw::restoreDisplayMode() {
  // A width of zero is the sign for "no mode set" that createSurface tests.
  mode_ = {};
  return PLddOk;
}

PLddResult PLdirectDraw::getCaps(PLddCaps* driver, PLddCaps* emulation) const {
  u64 used = 0;
  for (const PLsurface* s : surfaces_) used += s->pixels_.size();
  PLddCaps caps{PLddVideoMemory(), 0};
  // Compared before subtracting, since the unsigned difference would wrap to a huge free figure if
  // the surfaces held more than the total.
  caps.videoMemoryFree = used >= caps.videoMemoryTotal ? 0 : caps.videoMemoryTotal - static_cast<u32>(used);
  if (driver) *driver = caps;
  if (emulation) *emulation = caps;
  return PLddOk;
}

// Settles size, format and the number of extra surfaces, checks the memory, and only then builds
// the chain. Each refusal comes before the first surface is made, so there is nothing to undo.
PLddResult PLdirectDraw::createSurface(const PLsurfaceDesc& desc, PLsurface** out) {
  *out = nullptr;
  // Each call counts, even one that would be refused further down. A count of 3 lets two through
  // and fails the third; at zero the injection is off again.
  if (g_failingCreation != 0 && --g_failingCreation == 0) return g_failure;
  const u32 caps = (desc.flags & PLsdCaps) ? desc.caps : 0;
  u32 width, height, extra = 0;
  PLpixelFormat format;
  if (caps & PLcapsPrimary) {
    if (exclusive()) {
      // The desktop mode chosen here is kept in mode_, so later surfaces that name no format get
      // the primary's.
      if (mode_.width == 0) {
        Size d = desktopSize();
        mode_ = {d.width, d.height, PLformatXrgb32()};
      }
      width = mode_.width, height = mode_.height, format = mode_.format;
      if ((caps & PLcapsFlip) && (desc.flags & PLsdBackBufferCount)) extra = desc.backBufferCount;
      if (extra > kMaxBackBuffers) return PLddInvalidArgument;
      if (g_backBufferLimit != 0 && extra > g_backBufferLimit) return PLddOutOfVideoMemory;
    } else {
      if (caps & PLcapsFlip) return PLddNoExclusiveMode;
      i32 w = 0, h = 0;
      if (window_) PLwindowSize(window_, &w, &h);
      // Reached with zeros when there is no window, or when the window reports no area.
      if (w <= 0 || h <= 0) {
        Size d = desktopSize();
        w = static_cast<i32>(d.width), h = static_cast<i32>(d.height);
      }
      width = static_cast<u32>(w), height = static_cast<u32>(h);
      // A windowed primary has the depth that its user asks for.
      format = (desc.flags & PLsdPixelFormat) ? desc.format : PLformatXrgb32();
    }
  } else {
    if (!(desc.flags & PLsdWidth) || !(desc.flags & PLsdHeight) || desc.width == 0 || desc.height == 0)
      return PLddInvalidArgument;
    if (desc.width > kMaxSide || desc.height > kMaxSide) return PLddTooBigSize;
    width = desc.width, height = desc.height;
    if (desc.flags & PLsdPixelFormat) format = desc.format;
    else format = mode_.width ? mode_.format : PLformatXrgb32();
    // The count includes the first level: 4 asks for three extra surfaces, while 0 or 1 asks for
    // none.
    if ((caps & PLcapsMipMap) && (desc.flags & PLsdMipMapCount) && desc.mipMapCount > 1) extra = desc.mipMapCount - 1;
  }
  if (PLbytesPerPixel(format) == 0 || PLbytesPerPixel(format) > 4) return PLddInvalidArgument;

  // The memory the chain needs must fit what the layer reports.
  u64 need = 0;
  for (u32 i = 0, w = width, h = height; i <= extra; ++i) {
    need += u64{static_cast<u32>(pitchOf(w, format))} * h;
    // Sides halve, rounded down, but stop at 1: 16x4 is followed by 8x2, 4x1, 2x1 and 1x1. The
    // building loop below must step in the same way, or the memory checked would not be the memory
    // taken.
    if (caps & PLcapsMipMap) w = std::max(1u, w / 2), h = std::max(1u, h / 2);
  }
  PLddCaps memory;
  getCaps(&memory, nullptr);
  if (need > memory.videoMemoryFree) return PLddOutOfVideoMemory;

  PLsurface* head = nullptr;
  PLsurface* last = nullptr;
  for (u32 i = 0, w = width, h = height; i <= extra; ++i) {
    auto* s = new PLsurface;
    s->owner_ = this;
    // Dropped in the surface's destructor, so the object outlives its creator's release while a
    // surface remains.
    addRef();
    s->width_ = w;
    s->height_ = h;
    s->format_ = format;
    s->pitch_ = pitchOf(w, format);
    s->pixels_.assign(static_cast<size_t>(s->pitch_) * h, 0);
    s->caps_ = caps;
    s->caps2_ = desc.caps2;
    if (caps & PLcapsPrimary) {
      // Just the first buffer keeps PLcapsPrimary, which visible() tests; drawing into a back
      // buffer therefore shows nothing until a flip.
      s->caps_ = i == 0 ? caps | (extra ? PLcapsFrontBuffer : 0)
                        : ((caps & ~(PLcapsPrimary | PLcapsFrontBuffer)) | PLcapsBackBuffer);
    }
    if (caps & PLcapsMipMap) w = std::max(1u, w / 2), h = std::max(1u, h / 2);
    surfaces_.push_back(s);
    if (head == nullptr) head = s;
    else last->next_ = s;
    // A single surface becomes its own head. The caller gets the head's first reference; those of
    // the others belong to the chain and are dropped when the head goes.
    s->chainHead_ = head;
    last = s;
  }
  *out = head;
  return PLddOk;
}

PLddResult PLdirectDraw::createPalette(u32, const PLpaletteEntry* colours, PLpalette** out) {
  *out = new PLpalette;
  // Given colours must number 256; with null the entries stay zero.
  if (colours) std::copy(colours, colours + 256, (*out)->entries_);
  return PLddOk;
}

PLddResult PLdirectDraw::flipToDesktop() { return PLddOk; }

PLddResult PLdirectDraw::restoreAllSurfaces() {
  // Restoring a chain's head clears the mark on its other members too, so the loop then passes
  // over them.
  for (PLsurface* s : surfaces_)
    if (s->lost_) s->restore();
  return PLddOk;
}

// ---------------------------------------------------------------- palettes

u32 PLpalette::addRef() { return ++refs_; }

u32 PLpalette::release() {
  u32 left = --refs_;
  if (left == 0) delete this;
  return left;
}

PLddResult PLpalette::getEntries(u32 first, u32 count, PLpaletteEntry* out) const {
  // Written as a subtraction because first + count could wrap. From 250, 6 entries pass and 7 are
  // refused; 256 with a count of 0 is valid and copies nothing.
  if (first > 256 || count > 256 - first) return PLddInvalidArgument;
  std::copy(entries_ + first, entries_ + first + count, out);
  return PLddOk;
}

PLddResult PLpalette::setEntries(u32 first, u32 count, const PLpaletteEntry* colours) {
  if (first > 256 || count > 256 - first) return PLddInvalidArgument;
  // Surfaces refer to the palette itself, so their next conversion uses the new colours. No
  // surface is shown again and no generation rises here.
  std::copy(colours, colours + count, entries_ + first);
  return PLddOk;
}

/*
 * Gives direct access to the pixels of a surface, and fills and copies surfaces. A buffer gets its
 * surface from a constructor or from fromSurface or fromHolder, which also decode the format; lock
 * then makes pixels and pitch valid until unlock. Locked buffers are kept in one shared list,
 * which lets the crash callback unlock them without knowing their owners.
 */
#include "graphics/surfaces/pixel_buffer.h"

#include "engine/debug/hooks.h"

namespace {

// The first g_lockedCount entries are in use, in no fixed order. They are plain pointers, so a
// buffer must leave the list before it dies.
CXbuf* g_locked[ZXbufLockMax];
int g_lockedCount = 0;
bool g_unlockAllRegistered = false;
// A restore that does not help must not keep the lock retrying for ever.
constexpr int kLockTries = 8;

void registerUnlockAll() {
  if (g_unlockAllRegistered) return;
  g_unlockAllRegistered = true;
  ZXdebugHooks.addCrash(CXbuf::unlockAll, "CXbuf", true);
}

// Removes the buffer, the last entry taking its place; false when it is not listed.
bool unlist(CXbuf* buffer) {
  for (int i = 0; i < g_lockedCount; ++i) {
    if (g_locked[i] != buffer) continue;
    g_locked[i] = g_locked[--g_lockedCount];
    return true;
  }
  return false;
}

}  // namespace

CXbuf::CXbuf(i32 width_, i32 height_, u32 caps) {
  registerUnlockAll();
  PLsurfaceDesc desc = {};
  desc.flags = PLsdWidth | PLsdHeight;
  desc.width = width_ > 0 ? static_cast<u32>(width_) : 0;
  desc.height = height_ > 0 ? static_cast<u32>(height_) : 0;
  if (caps != 0) desc.flags |= PLsdCaps, desc.caps = caps;
  PLsurface* created = nullptr;
  // On failure the members keep their defaults, so later calls find no valid kind and do nothing
  // to a surface.
  if (ZXddCreateSurface(ZXddHolder, desc, &created) != PLddOk || created == nullptr) return;
  surface = created;
  // Every DirectDraw interface version gives a surface that is used as the
  // highest one that version offers.
  kind = ZXddHolder->kind == ZXkindDD7 ? ZXkindSurface7 : ZXkindSurface3;
  // Provisional: readFormat replaces both with the size the surface reports.
  width = width_;
  height = height_;
  readFormat();
}

// Takes a buffer that is still locked off the list first; otherwise unlockAll would follow a
// pointer to a destroyed object. The release balances the creation or the addRef.
CXbuf::~CXbuf() {
  if (listed_) {
    if (surface) surface->unlock();
    if (!unlist(this)) ZXfatal("unlock unknown");
    listed_ = false;
  }
  if (ZXsurfaceKindValid(kind) && surface) surface->release();
  surface = nullptr;
  kind = ZXkindNone;
}

void CXbuf::fromSurface(PLsurface* s) {
  if (s == nullptr) return;
  s->addRef();
  surface = s;
  kind = ZXkindSurface7;
  readFormat();
}

void CXbuf::fromHolder(const ZXcomHolder& holder) {
  PLsurface* s = ZXsurfaceObject(&holder);
  if (s == nullptr) return;
  s->addRef();
  surface = s;
  kind = holder.kind;
  readFormat();
}

// Must not run between lock and unlock: it clears pixels, and unlock would then leave the surface
// locked.
void CXbuf::readFormat() {
  pixels = nullptr;
  pitch = 0;
  if (!ZXsurfaceKindValid(kind) || surface == nullptr) return;
  PLsurfaceDesc desc;
  surface->describe(&desc);
  readFormatOf(desc);
}

void CXbuf::readFormatOf(const PLsurfaceDesc& desc) {
  width = static_cast<i32>(desc.width);
  height = static_cast<i32>(desc.height);
  const PLpixelFormat& f = desc.format;
  if (f.flags & PLpfPalette8) {
    for (int c = 0; c < 4; ++c) shift[c] = 0, loss[c] = 0;
    bytesPerPixel = 1;
    return;
  }
  // A format without alpha gets an empty mask, hence shift 0 and loss 8.
  setChannel(ZXchannelAlpha, (f.flags & PLpfAlphaPixels) ? f.alphaMask : 0);
  setChannel(ZXchannelRed, f.redMask);
  setChannel(ZXchannelGreen, f.greenMask);
  setChannel(ZXchannelBlue, f.blueMask);
  bytesPerPixel = static_cast<i32>((f.bitCount + 7) / 8);
}

bool CXbuf::lock() {
  // Checked before the surface is touched, so the store into g_locked below has room.
  if (g_lockedCount >= ZXbufLockMax) ZXfatal("buf lock exceeded");
  bool restored = false;
  PLsurfaceDesc desc = {};
  PLddResult result = PLddFailed;
  if (ZXsurfaceKindValid(kind) && surface) {
    const u32 flags = kind == ZXkindSurface2 ? PLlockWait : PLlockWait | PLlockNoSysLock;
    result = surface->lock(nullptr, &desc, flags);
    // Counts the first attempt too: at most eight locks with seven restores between them.
    for (int tries = 1; result == PLddSurfaceLost && tries < kLockTries; ++tries) {
      if (surface->restore() != PLddOk) break;
      restored = true;
      result = surface->lock(nullptr, &desc, flags);
    }
  }
  if (result == PLddOk) {
    pixels = static_cast<u8*>(desc.pixels);
    pitch = desc.pitch;
  } else {
    pixels = nullptr;
    pitch = 0;
  }
  g_locked[g_lockedCount++] = this;
  listed_ = true;
  // Tells the caller that the surface was lost, so its old contents have to be drawn again.
  return restored;
}

void CXbuf::unlock() {
  // Null pixels mean that the lock failed, so there is nothing to undo on the surface; the list
  // entry is still removed.
  if (ZXsurfaceKindValid(kind) && surface && pixels) surface->unlock();
  pixels = nullptr;
  if (!unlist(this)) ZXfatal("unlock unknown");
  listed_ = false;
}

void CXbuf::blit(ZXpoint destination, const CXbuf& source, const PLrect& sourceRect, u8 colourKey) {
  if (!ZXsurfaceKindValid(kind) || surface == nullptr || source.surface == nullptr) return;
  const u32 flags = PLbltFastWait | (colourKey ? PLbltFastSourceColourKey : 0);
  surface->bltFast(destination.x, destination.y, source.surface, &sourceRect, flags);
}

void CXbuf::fill(const PLrect* rect, u32 pixel) {
  if (!ZXsurfaceKindValid(kind) || surface == nullptr) return;
  const u32 flags = PLbltColourFill | PLbltWait;
  // Restoring brings back the memory but not the contents, so the fill has to be repeated.
  if (surface->blt(rect, nullptr, nullptr, flags, pixel) == PLddSurfaceLost && surface->restore() == PLddOk)
    surface->blt(rect, nullptr, nullptr, flags, pixel);
}

void CXbuf::unlockAll() {
  for (int i = 0; i < g_lockedCount; ++i) {
    CXbuf* b = g_locked[i];
    if (b->surface && b->pixels) b->surface->unlock();
    b->pixels = nullptr;
    // Cleared so that the destructor does not look for the buffer in the emptied list and end in
    // ZXfatal.
    b->listed_ = false;
  }
  g_lockedCount = 0;
}

int CXbuf::lockedCount() { return g_lockedCount; }

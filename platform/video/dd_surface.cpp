// Surface operations of the DirectDraw layer: lock, copy, fill, flip, loss.

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/video/dd_present.h"
#include "platform/video/direct_draw.h"
#include "platform/video/pixel_formats.h"

namespace {

PLrect wholeOf(const PLsurface& s) { return {0, 0, static_cast<i32>(s.width()), static_cast<i32>(s.height())}; }

bool empty(const PLrect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool same(const PLrect& a, const PLrect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Rectangles that do not meet give an inverted result, not zeros: 0 to 10 against 20 to 30 yields
// left 20, right 10. Both empty() and a loop from left to right treat that as nothing.
PLrect intersect(const PLrect& a, const PLrect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

// The backing hears first, while the pixels and format still exist. The owner is released last:
// the list edited here lives in it, and this may be the reference that keeps it alive.
PLsurface::~PLsurface() {
  if (backing_) backing_->gone(*this);
  if (palette_) palette_->release();
  auto& list = owner_->surfaces_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  owner_->release();
}

u32 PLsurface::addRef() { return ++refs_; }

u32 PLsurface::release() {
  u32 left = --refs_;
  if (left != 0) return left;
  // The first surface of a chain holds the others' first references.
  if (chainHead_ == this) {
    // The next link is saved first because release may delete s. With both links cleared, a buffer
    // that a caller still holds lives on as a single surface, which answers flip with
    // PLddNoFlipChain.
    for (PLsurface* s = next_; s;) {
      PLsurface* following = s->next_;
      s->chainHead_ = nullptr;
      s->next_ = nullptr;
      s->release();
      s = following;
    }
  }
  delete this;
  return 0;
}

PLddResult PLsurface::describe(PLsurfaceDesc* out) const {
  *out = {};
  out->flags = PLsdCaps | PLsdWidth | PLsdHeight | PLsdPitch | PLsdPixelFormat;
  out->width = width_;
  out->height = height_;
  out->pitch = pitch_;
  out->caps = caps_;
  out->caps2 = caps2_;
  out->format = format_;
  u32 levels = 1, buffers = 0;
  // Counting starts behind this surface, so the answer depends on where it is asked: the first of
  // four mip levels reports 4, the second 3.
  for (const PLsurface* s = next_; s; s = s->next_) (caps_ & PLcapsMipMap) ? ++levels : ++buffers;
  if (caps_ & PLcapsMipMap) out->flags |= PLsdMipMapCount, out->mipMapCount = levels;
  if (buffers) out->flags |= PLsdBackBufferCount, out->backBufferCount = buffers;
  return PLddOk;
}

PLddResult PLsurface::lock(const PLrect* rect, PLsurfaceDesc* out, u32) {
  if (lost_) return PLddSurfaceLost;
  if (locked_) return PLddSurfaceBusy;
  PLrect r = rect ? *rect : wholeOf(*this);
  // Unlike a blit, a lock is not clipped: a rectangle that is empty or reaches past an edge is
  // refused, since the caller writes through a bare pointer.
  if (empty(r) || r.left < 0 || r.top < 0 || r.right > static_cast<i32>(width_) || r.bottom > static_cast<i32>(height_))
    return PLddInvalidArgument;
  // The caller may read the pixels or change just some of them, and unlock then declares the whole
  // memory the newer copy. Without this pull the untouched pixels would be stale.
  pullBacking();
  describe(out);
  // At 16 bits and a pitch of 1280, a rectangle from left 10, top 2 starts at byte 2 * 1280 + 10 *
  // 2 = 2580. Further lines are reached with the full pitch, not the rectangle's width.
  out->pixels = pixels_.data() + static_cast<size_t>(r.top) * pitch_ + static_cast<size_t>(r.left) * PLbytesPerPixel(format_);
  locked_ = true;
  return PLddOk;
}

PLddResult PLsurface::unlock() {
  if (!locked_) return PLddNotLocked;
  locked_ = false;
  // Nothing tells whether the caller wrote or just read, so each unlock counts as a write.
  written();
  showIfVisible();
  return PLddOk;
}

PLddResult PLsurface::restore() {
  // Restoring the first surface of a chain restores the whole chain. The
  // contents of a lost surface are gone.
  PLsurface* end = chainHead_ == this ? nullptr : next_;
  // Asked of a later member of a chain, end is its own next_, so that surface alone is restored. A
  // single surface is its own head and ends the loop at null.
  for (PLsurface* s = this; s != end; s = s->next_) {
    if (s->lost_) {
      std::fill(s->pixels_.begin(), s->pixels_.end(), u8{0});
      s->lost_ = false;
      s->written();
    }
  }
  return PLddOk;
}

bool PLsurface::visible() const { return (caps_ & PLcapsPrimary) != 0 && owner_->window() != nullptr; }

void PLsurface::showIfVisible() {
  if (visible()) PLddShow(owner_->window(), *this, owner_->exclusive());
}

PLddResult PLsurface::copyFrom(const PLrect& destination, PLsurface* source, const PLrect& sourceRect, bool keyed) {
  if (source->lost_) return PLddSurfaceLost;
  if (source->locked_) return PLddSurfaceBusy;
  PLpixelConverter convert(source->format_, format_, source->palette_ ? source->palette_->entries() : nullptr);
  // Refused before anything is pulled or written, so a failed copy leaves both surfaces as they
  // were.
  if (!convert.possible()) return PLddIncompatibleFormats;
  source->pullBacking();
  if (source != this) pullBacking();  // the parts not copied over stay as they are
  const i32 dw = destination.right - destination.left, dh = destination.bottom - destination.top;
  const i32 sw = sourceRect.right - sourceRect.left, sh = sourceRect.bottom - sourceRect.top;
  const PLrect clipped = intersect(destination, wholeOf(*this));
  // A destination wholly outside, or a source without area, succeeds without writing. Past this
  // line dw and dh are above zero, because the clipped part lies inside the destination; the
  // divisions below depend on it.
  if (empty(clipped) || sw <= 0 || sh <= 0) return PLddOk;
  const u32 sb = PLbytesPerPixel(source->format_), db = PLbytesPerPixel(format_);
  // Copying within one surface: read from a copy, so overlapping rectangles come out whole.
  std::vector<u8> own;
  const u8* src = source->pixels_.data();
  if (source == this) own = pixels_, src = own.data();
  // One to one between alike formats without a key: whole rows of bytes.
  if (sw == dw && sh == dh && convert.same() && !(keyed && source->hasColourKey_)) {
    // The first column whose source column is not negative: with the source rectangle at -5 and
    // the destination at 10, copying starts at 15. The right end is bounded likewise by the
    // source's width, so the copy never reads outside a source row.
    const i32 left = std::max(clipped.left, destination.left - sourceRect.left);
    const i32 right = std::min(clipped.right, destination.left - sourceRect.left + static_cast<i32>(source->width_));
    for (i32 y = clipped.top; y < clipped.bottom && left < right; ++y) {
      const i32 sy = sourceRect.top + (y - destination.top);
      if (sy < 0 || sy >= static_cast<i32>(source->height_)) continue;
      const i32 sx = sourceRect.left + (left - destination.left);
      std::memcpy(pixels_.data() + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(left) * db,
                  src + static_cast<size_t>(sy) * source->pitch_ + static_cast<size_t>(sx) * sb,
                  static_cast<size_t>(right - left) * db);
    }
    written();
    return PLddOk;
  }
  for (i32 y = clipped.top; y < clipped.bottom; ++y) {
    // Nearest sampling, rounded down: from 100 rows to 200, offsets 100 and 101 both read source
    // row 50. The product is taken in 64 bits so that large rectangles do not overflow. Rows that
    // fall outside the source leave the destination as it is.
    i32 sy = sourceRect.top + static_cast<i32>(static_cast<i64>(y - destination.top) * sh / dh);
    if (sy < 0 || sy >= static_cast<i32>(source->height_)) continue;
    u8* row = pixels_.data() + static_cast<size_t>(y) * pitch_;
    const u8* srow = src + static_cast<size_t>(sy) * source->pitch_;
    for (i32 x = clipped.left; x < clipped.right; ++x) {
      i32 sx = sourceRect.left + static_cast<i32>(static_cast<i64>(x - destination.left) * sw / dw);
      if (sx < 0 || sx >= static_cast<i32>(source->width_)) continue;
      u32 v = PLreadPixel(srow + static_cast<size_t>(sx) * sb, sb);
      // The key is compared with the raw source value, before conversion, and both ends count as
      // keyed. A skipped pixel keeps what the destination held.
      if (keyed && source->hasColourKey_ && v >= source->keyLow_ && v <= source->keyHigh_) continue;
      PLwritePixel(row + static_cast<size_t>(x) * db, db, convert.convert(v));
    }
  }
  written();
  return PLddOk;
}

PLddResult PLsurface::blt(const PLrect* destination, PLsurface* source, const PLrect* sourceRect, u32 flags,
                          u32 fillValue) {
  if (lost_) return PLddSurfaceLost;
  if (locked_) return PLddSurfaceBusy;
  const PLrect dest = destination ? *destination : wholeOf(*this);
  PLddResult result = PLddOk;
  // A fill ignores the source. The value is written as it stands, so it must already be in this
  // surface's pixel format.
  if (flags & PLbltColourFill) {
    const PLrect r = intersect(dest, wholeOf(*this));
    if (!same(r, wholeOf(*this))) pullBacking();  // the pixels not filled stay as they are
    const u32 bytes = PLbytesPerPixel(format_);
    for (i32 y = r.top; y < r.bottom; ++y) {
      u8* p = pixels_.data() + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(r.left) * bytes;
      for (i32 x = r.left; x < r.right; ++x, p += bytes) PLwritePixel(p, bytes, fillValue);
    }
    written();
  } else {
    if (source == nullptr) return PLddInvalidArgument;
    const PLrect from = sourceRect ? *sourceRect : wholeOf(*source);
    // The whole of a surface drawn elsewhere (by a 3D device) onto the whole
    // of a shown one: shown from there, its pixels not read.
    if (!(flags & PLbltKeySource) && source != this && !source->lost_ && !source->locked_ && source->backing_ &&
        visible() && same(dest, wholeOf(*this)) && same(from, wholeOf(*source)) &&
        source->backing_->show(*source, *this, owner_->window(), owner_->exclusive())) {
      // The generation rises without written(): that would announce this memory as the newer copy,
      // while the current picture is in the backing that show has just attached.
      ++generation_;
      return PLddOk;
    }
    result = copyFrom(dest, source, from, (flags & PLbltKeySource) != 0);
  }
  // A copy that was clipped away entirely also counts as success and shows the surface again.
  if (result == PLddOk) showIfVisible();
  return result;
}

PLddResult PLsurface::bltFast(i32 x, i32 y, PLsurface* source, const PLrect* sourceRect, u32 flags) {
  if (lost_) return PLddSurfaceLost;
  if (locked_) return PLddSurfaceBusy;
  if (source == nullptr) return PLddInvalidArgument;
  PLrect from = sourceRect ? intersect(*sourceRect, wholeOf(*source)) : wholeOf(*source);
  // What is cut off the source's left and top moves the target by as much: a source left of -4
  // drawn at x 10 becomes 0 drawn at 14. The target then has the clipped size, so copyFrom never
  // stretches here.
  if (sourceRect) x += from.left - sourceRect->left, y += from.top - sourceRect->top;
  const PLrect to = {x, y, x + (from.right - from.left), y + (from.bottom - from.top)};
  PLddResult result = copyFrom(to, source, from, (flags & PLbltFastSourceColourKey) != 0);
  if (result == PLddOk) showIfVisible();
  return result;
}

// The surface objects keep their places and their memories move, so a caller's pointer to the
// front stays the front. With memories A, B, C from front to back, the swaps leave B, C, A.
PLddResult PLsurface::flip(u32) {
  if (next_ == nullptr || (caps_ & PLcapsMipMap) || chainHead_ != this) return PLddNoFlipChain;
  // The whole chain is checked before anything changes, so a refused flip leaves every buffer in
  // place.
  for (PLsurface* s = this; s; s = s->next_) {
    if (s->lost_) return PLddSurfaceLost;
    if (s->locked_) return PLddSurfaceBusy;
  }
  // A front and one back buffer drawn elsewhere (by a 3D device): the frame
  // is shown from there and the memories exchanged unread.
  PLsurface* back = next_;
  if (back->next_ == nullptr && back->backing_ && visible() &&
      back->backing_->show(*back, *this, owner_->window(), owner_->exclusive())) {
    // The front now has the copy elsewhere as its backing and gets its pixels when it is read. The
    // back receives the front's former memory, and replaced tells its backing that this memory
    // does not match what it holds.
    std::swap(pixels_, back->pixels_);
    ++generation_;
    ++back->generation_;
    back->backing_->replaced(*back);
    return PLddOk;
  }
  // Each backing stays with its surface while the memory moves on. A pull left until after the
  // swaps would put a frame into another buffer's memory.
  for (PLsurface* s = this; s; s = s->next_) s->pullBacking();
  // The back buffer's memory becomes the front's; the front's goes to the end of the chain.
  for (PLsurface* s = this; s->next_; s = s->next_) std::swap(s->pixels_, s->next_->pixels_);
  for (PLsurface* s = this; s; s = s->next_) {
    // Counted by hand because written() would call pushed, which means the opposite of replaced:
    // that the memory, not the copy elsewhere, is the one to keep.
    ++s->generation_;
    if (s->backing_) s->backing_->replaced(*s);
  }
  showIfVisible();
  return PLddOk;
}

PLddResult PLsurface::getAttachedSurface(u32 caps, PLsurface** out) {
  *out = nullptr;
  // Just the next surface is looked at, and it must have all the bits asked for. Deeper buffers or
  // levels are reached by asking each surface in turn.
  if (next_ == nullptr || (next_->caps_ & caps) != caps) return PLddNotFound;
  *out = next_;
  next_->addRef();
  return PLddOk;
}

PLddResult PLsurface::setPalette(PLpalette* palette) {
  // The new palette is counted before the old one is dropped, so setting the same palette again
  // cannot delete it in between.
  if (palette) palette->addRef();
  if (palette_) palette_->release();
  palette_ = palette;
  return PLddOk;
}

PLddResult PLsurface::setColourKey(u32 low, u32 high) {
  hasColourKey_ = true;
  keyLow_ = low;
  // A high end below the low one shrinks the key to a single value: 5 and 0 give 5 to 5.
  keyHigh_ = std::max(low, high);
  return PLddOk;
}

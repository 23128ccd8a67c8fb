// CXbuf, the engine's pixel buffer: a surface with its pixel format decoded,
// which can be locked, filled, copied and written on with the built-in font.
//
// Every locked buffer is in the locked-buffer list (at most 100): a lock
// beyond that ends the program with "buf lock exceeded", unlocking a buffer
// that is not in the list with "unlock unknown". A crash unlocks every listed
// buffer first, so nothing stays locked under the crash box.
#pragma once

#include "base/types.h"
#include "graphics/surfaces/com_holder.h"
#include "graphics/surfaces/pixel_format.h"

struct ZXpoint {
  i32 x;
  i32 y;
};

constexpr int ZXbufLockMax = 100;

class CXbuf : public ZXpixelFormat {
 public:
  CXbuf() = default;
  // A new surface of that size through ZXddHolder (caps 0 lets DirectDraw
  // choose). Out of video memory, or without DirectDraw, the buffer has no
  // surface (kind 0) and its pixels stay null.
  CXbuf(i32 width, i32 height, u32 caps);
  ~CXbuf();
  CXbuf(const CXbuf&) = delete;
  CXbuf& operator=(const CXbuf&) = delete;

  // Takes a counted reference to the surface (kind 7) and reads its format.
  void fromSurface(PLsurface* surface);
  // Takes a counted reference to the holder's surface with its kind.
  void fromHolder(const ZXcomHolder& holder);
  void readFormat();

  // Locks the whole surface, restoring it while it is lost; true when a
  // restore happened. A lock that fails leaves pixels null (the buffer is
  // listed all the same, so that unlock pairs with it).
  bool lock();
  void unlock();
  bool isLocked() const { return listed_; }
  // BltFast of the source rectangle to the point, keyed by the source's colour key when asked.
  void blit(ZXpoint destination, const CXbuf& source, const PLrect& sourceRect, u8 colourKey);
  // Colour fill of the rectangle (null: all), restoring a lost surface once.
  void fill(const PLrect* rect, u32 pixel);

  // Crash callback "CXbuf": unlocks every listed buffer and empties the list.
  static void unlockAll();
  static int lockedCount();

  i32 width = 0;
  i32 height = 0;
  u8* pixels = nullptr;  // while locked
  PLsurface* surface = nullptr;
  i32 kind = ZXkindNone;
  i32 pitch = 0;  // bytes per line, while locked

 private:
  void readFormatOf(const PLsurfaceDesc& desc);
  bool listed_ = false;
};

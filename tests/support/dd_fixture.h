// A DirectDraw object without a window as the holder in use, for tests of
// pixel buffers and surfaces.
#pragma once

#include "graphics/surfaces/com_holder.h"
#include "platform/video/direct_draw.h"

struct DirectDrawFixture {
  ZXcomHolder holder = {nullptr, 0};
  ZXcomHolder* previous = ZXddHolder;

  DirectDrawFixture() {
    ZXddCreate(&holder, nullptr, 1, nullptr, 7);
    ZXsetDirectDraw(&holder);
  }
  ~DirectDrawFixture() {
    ZXsetDirectDraw(previous);
    ZXddRelease(&holder);
  }
  PLdirectDraw* dd() const { return ZXddObject(&holder); }
  // A surface of the format; the caller releases it.
  PLsurface* surface(u32 width, u32 height, const PLpixelFormat& format) const {
    PLsurfaceDesc desc = {};
    desc.flags = PLsdWidth | PLsdHeight | PLsdPixelFormat;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    PLsurface* s = nullptr;
    dd()->createSurface(desc, &s);
    return s;
  }
};

// The Direct3D 7 back end opened for real on this machine's OpenGL (llvmpipe
// headless): the driver registered by the enumeration, a window, the device
// at 640 x 480; a recording device that stands in front of the real one; the
// back buffer read as 8-bit colours; vertices made short.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/memory/cache.h"
#include "engine/resources/archives.h"
#include "graphics/d3d7/dx7_backend.h"
#include "graphics/d3d7/dx7_enumerate.h"
#include "graphics/render/render_driver.h"
#include "graphics/surfaces/texture_surface.h"
#include "platform/video/messages.h"
#include "platform/video/pixel_formats.h"
#include "tests/support/resource_test_env.h"

namespace kftest {

// Every call to the device, recorded, then passed on to the real one.
struct RecordingDevice final : PLd3dDevice {
  struct Call {
    std::string what;  // "rs", "tss", "texture", "draw", "drawIndexed", ...
    u32 a = 0, b = 0, c = 0;
    std::vector<f32> z;  // the vertices' z of a drawing
    u32 count = 0;       // vertices of a drawing
    u32 indexCount = 0;
  };
  PLd3dDevice* real;
  std::vector<Call> calls;
  explicit RecordingDevice(PLd3dDevice* d) : real(d) {}
  Call& note(const char* what, u32 a = 0, u32 b = 0, u32 c = 0) {
    Call call;
    call.what = what, call.a = a, call.b = b, call.c = c;
    return calls.emplace_back(std::move(call));
  }

  std::vector<Call> of(const std::string& what) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.what == what) out.push_back(c);
    return out;
  }
  int renderStates(u32 state) const {
    int n = 0;
    for (const Call& c : calls) n += c.what == "rs" && c.a == state;
    return n;
  }
  // The value last sent for the state, or -1.
  i64 lastRenderState(u32 state) const {
    i64 v = -1;
    for (const Call& c : calls)
      if (c.what == "rs" && c.a == state) v = c.b;
    return v;
  }

  static std::vector<f32> zOf(const void* vertices, u32 count, u32 fvf) {
    std::vector<f32> z;
    const u32 words = (fvf == ZXrenderVertexFormat) ? 8 : 0;
    for (u32 i = 0; words && i < count; ++i) z.push_back(static_cast<const f32*>(vertices)[i * words + 2]);
    return z;
  }

  PLddResult beginScene() override { return note("begin"), real->beginScene(); }
  PLddResult endScene() override { return note("end"), real->endScene(); }
  PLddResult setRenderState(u32 s, u32 v) override { return note("rs", s, v), real->setRenderState(s, v); }
  PLddResult setTextureStageState(u32 stage, u32 t, u32 v) override {
    return note("tss", stage, t, v), real->setTextureStageState(stage, t, v);
  }
  PLddResult setTexture(u32 stage, PLsurface* t) override {
    return note("texture", stage, t != nullptr), real->setTexture(stage, t);
  }
  PLddResult drawPrimitive(u32 type, u32 fvf, const void* v, u32 n, u32 f) override {
    Call& c = note("draw", type, fvf);
    c.z = zOf(v, n, fvf), c.count = n;
    return real->drawPrimitive(type, fvf, v, n, f);
  }
  PLddResult drawIndexedPrimitive(u32 type, u32 fvf, const void* v, u32 n, const u16* i, u32 ni, u32 f) override {
    Call& c = note("drawIndexed", type, fvf);
    c.count = n, c.indexCount = ni;
    return real->drawIndexedPrimitive(type, fvf, v, n, i, ni, f);
  }
  PLddResult clear(u32 n, const PLrect* r, u32 flags, u32 colour, f32 z, u32 s) override {
    return note("clear", flags, colour), real->clear(n, r, flags, colour, z, s);
  }
  PLddResult setViewport(const PLviewport& v) override { return real->setViewport(v); }
  PLddResult validateDevice(u32* passes) override { return note("validate"), real->validateDevice(passes); }
  void enumTextureFormats(PLformatCallback cb, void* ctx) override { real->enumTextureFormats(cb, ctx); }
  PLddResult evictManagedTextures() override { return note("evict"), real->evictManagedTextures(); }
};

inline ZXrenderVertex vertex(f32 x, f32 y, f32 z, u32 diffuse, u32 specular = 0xFF000000, f32 u = 0, f32 v = 0) {
  return {x, y, z, 1.0f / (1.0f + z), diffuse, specular, u, v};
}

// The back end open on the OpenGL device.
class Dx7Test : public testing::Test {
 protected:
  void SetUp() override { open(); }
  void TearDown() override { close(); }

  // Entries the test's archive holds besides palette 0 (a grey ramp).
  virtual void addEntries(bitpack::Archive&) {}

  void open(u32 flags = ZXrenderOpenZBuffer, i32 mode = -1) {
    ZXbitReset();
    ZXmemInit(8u << 20);
    bitpack::Archive archive;
    bitpack::Entry palette;
    palette.id = ZXpaletteEntryBase;
    palette.type = 1;
    for (int i = 0; i < 256; ++i) palette.data.insert(palette.data.end(), {u8(i), u8(i), u8(i)});
    archive.entries.push_back(palette);
    addEntries(archive);
    if (!folder) folder = std::make_unique<ArchiveFolder>();
    folder->writeArchive("dx7.bit", archive);
    ZXbitScan("*.bit");
    ZXrenderDriversFree();
    ASSERT_TRUE(ZXdx7Enumerate(1)) << "OpenGL gives a hardware device";
    driver = 0;
    const ZXrenderDriver* d = ZXrenderGetDriver(driver);
    if (mode < 0) {
      for (size_t i = 0; i < d->modes.size(); ++i)
        if (d->modes[i].width == 640 && d->modes[i].height == 480) mode = static_cast<i32>(i);
    }
    ASSERT_GE(mode, 0);
    window = PLwindowCreate("dx7 test", PLdefWindowProc);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ZXrenderSetMode(window, driver, mode, flags));
  }
  void close() {
    unrecord();
    ZXrenderShutdown();
    if (window) PLwindowDestroy(window);
    window = nullptr;
    ZXdx7.keepDevice = 0;
    ZXrenderDriversFree();
    ZXbitReset();
  }
  // Puts a recording device in front of the real one.
  RecordingDevice& record() {
    if (!recording) {
      recording = std::make_unique<RecordingDevice>(ZXdx7.device);
      ZXdx7.device = recording.get();
    }
    return *recording;
  }
  void unrecord() {
    if (recording && ZXdx7.device == recording.get()) ZXdx7.device = recording->real;
    recording.reset();
  }
  // The back buffer as 0xRRGGBB (8 bits per channel, widened from 565).
  std::vector<u32> backBuffer() { return pixelsOf(ZXdx7.backBuffer); }
  // A surface's pixels so, read through a lock.
  std::vector<u32> pixelsOf(PLsurface* s) {
    PLsurfaceDesc d = {};
    EXPECT_EQ(s->lock(nullptr, &d, PLlockWait), PLddOk);
    std::vector<u32> out(size_t{d.width} * d.height);
    PLpixelConverter convert(d.format, PLformatXrgb32(), nullptr);
    const u32 bytes = PLbytesPerPixel(d.format);
    for (u32 y = 0; y < d.height; ++y)
      for (u32 x = 0; x < d.width; ++x)
        out[size_t{y} * d.width + x] =
            convert.convert(PLreadPixel(static_cast<const u8*>(d.pixels) + y * d.pitch + x * bytes, bytes)) & 0xFFFFFF;
    s->unlock();
    return out;
  }
  u32 pixel(const std::vector<u32>& image, int x, int y) const { return image[static_cast<size_t>(y) * 640 + x]; }

  std::unique_ptr<ArchiveFolder> folder;
  PLwindow* window = nullptr;
  i32 driver = -1;
  std::unique_ptr<RecordingDevice> recording;
};

}  // namespace kftest

// The Direct3D 7 back end's batching and deferral, and its texture cache,
// through a recording in front of the real OpenGL device.

#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/d3d7/dx7_batch.h"
#include "graphics/d3d7/dx7_texture_cache.h"
#include "graphics/render/render_table.h"
#include "engine/script/engine_vars.h"
#include "tests/support/dx7_fixture.h"

namespace {

using kftest::Dx7Test;
using kftest::vertex;

// Draws through the public render calls and then inspects a recording of the device calls, the
// count of deferred records and the texture cache. Opaque triangles gather in a batch that reaches
// the device as an indexed draw, while translucent ones wait as records until the end of the frame
// and go out as plain draws. Because of that delay the tests flush or end the frame before they
// look at results. The small builders here make the vertices and the archive textures, and the
// fixture puts those textures where the back end can find them by id.
std::vector<ZXrenderVertex> triangles(u32 count, f32 z = 0.5f) {
  std::vector<ZXrenderVertex> v;
  for (u32 i = 0; i < count; ++i) {
    // The position repeats after 60 triangles, which keeps x at 599 or less however many are asked
    // for.
    const f32 x = static_cast<f32>(i % 60) * 10;
    v.push_back(vertex(x, 0, z, 0xFF00FF00));
    v.push_back(vertex(x + 9, 0, z, 0xFF00FF00));
    v.push_back(vertex(x, 9, z, 0xFF00FF00));
  }
  return v;
}

// A texture entry of one level: class by flags, texels of 2 bytes (class 3) or palette indices.
bitpack::Entry texture(u32 id, u32 side, u32 flags, u8 fill) {
  bitpack::Entry e;
  e.id = id;
  e.type = 4;
  e.version = 12;
  e.palette = 0;
  const u32 bytes = flags & 0x10000 ? 2 : 1;
  // Header fields are 16-bit values, low byte first; the seven written below make up its 14 bytes.
  auto put16 = [&](u32 v) { e.typeHeader.push_back(u8(v)), e.typeHeader.push_back(u8(v >> 8)); };
  put16(side), put16(side), put16(1);
  put16(flags & 0xFFFF), put16(flags >> 16);
  put16(14), put16(0);  // the texels follow the 14-byte header
  // Both bytes of a 16-bit texel get the same fill, so fill 9 reads back as 0x0909 and shows which
  // entry was loaded.
  e.data.assign(size_t{side} * side * bytes, fill);
  return e;
}

class Dx7BatchTest : public Dx7Test {
 protected:
  void addEntries(bitpack::Archive& a) override {
    // Ids 0x101 to 0x104, each of 64 x 64 x 2 = 8,192 bytes, so evicting one makes room for
    // exactly one other.
    for (u32 i = 1; i <= 4; ++i) a.entries.push_back(texture(0x100 + i, 64, 0x10000, u8(i)));
    a.entries.push_back(texture(0x200, 32, 0x10000, 7));
    a.entries.push_back(texture(0x200 + 0x2000000, 32, 0x10000, 9));  // its 16-bit variant
    a.entries.push_back(texture(0x300, 32, 0x10000, 7));
    a.entries.push_back(texture(0x300 + 0x2000000, 16, 0x10000, 9));
    a.entries.back().typeHeader[0] = 32;  // 32 x 16: not square, not used
    a.entries.push_back(texture(0x400, 16, 0, 3));  // palettised
    bitpack::Entry wide = texture(0x500, 1, 0, 5);  // palettised, one level of 20000 x 1: never created
    // Replaces the width: 20000 is 0x4E20, so 0x20 is written first and 0x4E second. The data has
    // to grow with it, at one byte per texel.
    wide.typeHeader[0] = u8(20000 & 0xFF), wide.typeHeader[1] = u8(20000 >> 8);
    wide.data.assign(20000, 5);
    a.entries.push_back(wide);
  }
};

}  // namespace

TEST_F(Dx7BatchTest, TheOpaqueBatchFlushesWhenFullAndOnAFormatChange) {
  ZXrenderBeginFrame();
  ZXrenderSetTransMode(0);
  ZXrenderDraw2D(ZXprimTriangleList, triangles(1).data(), 3);  // apply states first
  auto& rec = record();
  // A fan of two vertices adds vertices but no indices, which shows that the room is judged by
  // vertices.
  const std::vector<ZXrenderVertex> two = {vertex(0, 0, 0.5f, 0xFF0000FF), vertex(5, 0, 0.5f, 0xFF0000FF)};
  ZXrenderDraw2D(ZXprimTriangleFan, two.data(), 2);  // no triangle, but two vertices queued
  const auto many = triangles(341);
  ZXrenderDraw2D(ZXprimTriangleList, many.data(), 1023);
  ASSERT_EQ(rec.of("drawIndexed").size(), 1u) << "1 + 2 + 1023 vertices do not fit: flushed first";
  // The 3 vertices of the first triangle and the 2 of the fan. The 1023 new ones are not part of
  // this draw; they start the next batch.
  EXPECT_EQ(rec.of("drawIndexed")[0].count, 5u);
  rec.calls.clear();
  // The same vertices in another format: the batch is drawn although it has room.
  ZXrenderBatch2D(ZXprimTriangleList, ZXrenderVertexFormat & ~0x80u, many.data(), 0);
  ZXrenderBatch2D(ZXprimTriangleList, 0x144, triangles(1).data(), 3);
  // One draw for the two calls above: the 1023 older vertices went out, and the three new ones
  // wait for the end of the frame.
  ASSERT_EQ(rec.of("drawIndexed").size(), 1u);
  EXPECT_EQ(rec.of("drawIndexed")[0].count, 1023u);
  EXPECT_EQ(rec.of("drawIndexed")[0].indexCount, 1023u);
  ZXrenderEndFrame();
  EXPECT_EQ(rec.of("drawIndexed").size(), 2u) << "the end of the frame draws the rest";
}

TEST_F(Dx7BatchTest, TranslucentRecordsAreDrawnFarToNearAtTheEndOfTheFrame) {
  ZXrenderBeginFrame();
  auto& rec = record();
  ZXrenderSetTransMode(2);
  ZXrenderSetBlend(ZXblendSrcAlpha, ZXblendInvSrcAlpha);
  for (f32 z : {0.3f, 0.9f, 0.1f, 0.6f}) ZXrenderDraw2D(ZXprimTriangleList, triangles(1, z).data(), 3);
  // The sort key is the mean depth of a record: (0.2 + 0.4 + 0.6 + 0.8) / 4 = 0.5, which places
  // the fan between the triangles at 0.6 and 0.3.
  const std::vector<ZXrenderVertex> fan = {vertex(0, 0, 0.2f, 0x80FFFFFF), vertex(9, 0, 0.4f, 0x80FFFFFF),
                                           vertex(9, 9, 0.6f, 0x80FFFFFF), vertex(0, 9, 0.8f, 0x80FFFFFF)};
  ZXrenderDraw2D(ZXprimTriangleFan, fan.data(), 4);  // one record, key 0.5
  EXPECT_EQ(ZXdx7DeferredCount(2), 5u);
  EXPECT_TRUE(rec.of("draw").empty()) << "nothing drawn before the end of the frame";
  // One and zero replace what is on the screen, so this draw counts as opaque and is batched
  // although the transparency mode is still 2.
  ZXrenderSetBlend(ZXblendOne, ZXblendZero);
  ZXrenderDraw2D(ZXprimTriangleList, triangles(1, 0.5f).data(), 3);  // opaque: batched
  ZXrenderEndFrame();
  std::vector<f32> keys;
  for (const auto& d : rec.of("draw")) {
    // Recomputes each key from the recorded depths, so the expected order is 0.9, 0.6, 0.5, 0.3,
    // 0.1.
    f32 sum = 0;
    for (f32 z : d.z) sum += z;
    keys.push_back(sum / static_cast<f32>(d.z.size()));
  }
  ASSERT_EQ(keys.size(), 5u);
  // Walking backwards and ascending is the same as descending from the front.
  EXPECT_TRUE(std::is_sorted(keys.rbegin(), keys.rend())) << "farthest first";
  EXPECT_FLOAT_EQ(keys[0], 0.9f);
  EXPECT_EQ(ZXdx7DeferredCount(2), 0u) << "emptied";
  // The opaque batch went before the translucent records.
  const auto first = std::find_if(rec.calls.begin(), rec.calls.end(), [](auto& c) { return c.what == "drawIndexed"; });
  const auto firstDeferred = std::find_if(rec.calls.begin(), rec.calls.end(), [](auto& c) { return c.what == "draw"; });
  EXPECT_LT(first, firstDeferred);
}

TEST_F(Dx7BatchTest, TexturesByIdAndVariant) {
  ZXrenderBeginFrame();
  ZXvarSet("render_tex_bits", 1);
  ZXrenderSetTransMode(0);
  for (u32 id : {0x200u, 0x300u}) {
    ZXrenderSetTexture(id, 0);
    ZXrenderDraw2D(ZXprimTriangleList, triangles(1).data(), 3);
  }
  // Opaque draws may still be waiting in the batch, so it is flushed before the cache is examined.
  ZXrenderFlush();
  ASSERT_NE(ZXdx7FindCached(0x200, 0), nullptr);
  // The variant is cached under the plain id. Both entries for 0x200 are 32 wide, so only the
  // texel read below tells them apart.
  EXPECT_EQ(ZXdx7FindCached(0x200, 0)->width, 32u) << "the 16-bit variant";
  u16 texel = 0;
  PLsurfaceDesc d = {};
  PLsurface* s = ZXdx7FindCached(0x200, 0)->surface;
  ASSERT_EQ(s->lock(nullptr, &d, PLlockWait), PLddOk);
  texel = *static_cast<u16*>(d.pixels);
  s->unlock();
  EXPECT_EQ(texel, 0x0909) << "its texels";
  s = ZXdx7FindCached(0x300, 0)->surface;
  ASSERT_EQ(s->lock(nullptr, &d, PLlockWait), PLddOk);
  texel = *static_cast<u16*>(d.pixels);
  s->unlock();
  EXPECT_EQ(texel, 0x0707) << "a variant that is not square is not used";

  ZXrenderSetTexture(0x400, 0);
  ZXrenderDraw2D(ZXprimTriangleList, triangles(1).data(), 3);
  ZXrenderFlush();
  ASSERT_NE(ZXdx7FindCached(0x400, 0), nullptr);
  EXPECT_EQ(ZXdx7FindCached(0x400, 0)->textureClass, 0u);
  ZXrenderReleaseTexture(0x400, 0);
  EXPECT_EQ(ZXdx7FindCached(0x400, 0), nullptr);
  ZXrenderSetTexture(0, 0);
  EXPECT_EQ(ZXdx7GetTexture(0, 0, nullptr), nullptr) << "id 0 with variant 0: no texture";
  ZXrenderEndFrame();
  // Script variables are shared state, so the setting is put back for whatever runs next.
  ZXvarSet("render_tex_bits", 0);
}

TEST_F(Dx7BatchTest, ATextureThatCannotBeCreatedEvictsNothing) {
  ZXrenderSetTransMode(0);
  // The impossible texture is asked for twice, the second time with three others cached, so a
  // repeated failure must spare them as well.
  for (u32 id : {0x101u, 0x102u, 0x500u, 0x103u, 0x500u}) {
    ZXrenderBeginFrame();
    ZXrenderSetTexture(id, 0);
    ZXrenderDraw2D(ZXprimTriangleList, triangles(1).data(), 3);
    ZXrenderEndFrame();
  }
  EXPECT_EQ(ZXdx7TextureCacheCount(), 3u);
  EXPECT_NE(ZXdx7FindCached(0x101, 0), nullptr);
  EXPECT_EQ(ZXdx7FindCached(0x500, 0), nullptr);
}

TEST_F(Dx7BatchTest, OutOfMemoryEvictsTheLeastRecentlyUsedAndThenGoesWithoutTexture) {
  ZXrenderSetTransMode(0);
  // One frame for each texture gives them distinct ages: 0x101 is the oldest and 0x103 the newest.
  for (u32 i = 1; i <= 3; ++i) {
    ZXrenderBeginFrame();
    ZXrenderSetTexture(0x100 + i, 0);
    ZXrenderDraw2D(ZXprimTriangleList, triangles(1).data(), 3);
    ZXrenderEndFrame();
  }
  EXPECT_EQ(ZXdx7TextureCacheCount(), 3u);
  // Fill the video memory so that one more 64 x 64 texture does not fit.
  PLddCaps caps = {};
  ZXddGetCaps(&ZXdx7.dd, &caps, nullptr);
  PLsurfaceDesc desc = {};
  desc.flags = PLsdWidth | PLsdHeight | PLsdPixelFormat;
  desc.format = PLformat565();
  desc.width = 4096;
  // A row of the filler takes 8,192 bytes, as much as one texture. With 100,000 bytes free the
  // height is 91,808 / 8,192 + 1 = 12, which uses 98,304 and leaves 1,696.
  desc.height = (caps.videoMemoryFree - 64 * 64 * 2) / (4096 * 2) + 1;  // less than a texture left
  PLsurface* filler = nullptr;
  ASSERT_EQ(ZXddCreateSurface(&ZXdx7.dd, desc, &filler), PLddOk);
  kftest::TraceCapture trace;
  ZXrenderBeginFrame();
  ZXrenderSetTexture(0x104, 0);
  ZXrenderDraw2D(ZXprimTriangleList, triangles(1).data(), 3);
  ZXrenderEndFrame();
  EXPECT_EQ(ZXdx7FindCached(0x101, 0), nullptr) << "the least recently used went";
  EXPECT_NE(ZXdx7FindCached(0x103, 0), nullptr);
  EXPECT_NE(ZXdx7FindCached(0x104, 0), nullptr);
  filler->release();

  // Nothing to evict and no memory: drawn without a texture, not retried for ever.
  ZXrenderEvictTextures();
  // Releasing the filler and the textures changed the free memory, so the figure is read again
  // before the second filler is sized.
  ZXddGetCaps(&ZXdx7.dd, &caps, nullptr);
  desc.height = caps.videoMemoryFree / (4096 * 2);
  ASSERT_EQ(ZXddCreateSurface(&ZXdx7.dd, desc, &filler), PLddOk);
  ZXrenderBeginFrame();
  ZXrenderSetTexture(0x101, 0);
  ZXrenderDraw2D(ZXprimTriangleList, triangles(1).data(), 3);
  ZXrenderEndFrame();
  // The frame still has to end normally, with no cache entry left behind for the failed texture.
  EXPECT_EQ(ZXdx7TextureCacheCount(), 0u);
  EXPECT_TRUE(trace.has("$$$ DX7: no memory for texture 00000101/0\n"));
  filler->release();
}

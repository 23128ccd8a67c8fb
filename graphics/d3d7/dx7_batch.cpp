// Batching of the Direct3D 7 back end: opaque geometry goes into one indexed
// triangle batch, drawn when the format or the render state changes, when it
// is full and at the end of the frame; translucent geometry is copied with
// the render state of the moment into deferred records, drawn farthest first
// at the end of the frame.

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/debug/hooks.h"
#include "graphics/d3d7/dx7_backend.h"
#include "graphics/d3d7/dx7_batch.h"
#include "graphics/surfaces/fvf_sizes.h"

namespace {

constexpr u32 kVertexBytes = 40960;
constexpr u32 kIndexCount = 3072;
constexpr u32 kMaxVertices = 1024;
constexpr u32 kListCount = 3;
constexpr u32 kRecordsPerList = 8192;
constexpr u32 kRecordsPerBlock = 256;
constexpr u32 kPoolWords = 655360;
constexpr u32 kPoolBlockWords = 2560;

// A run of triangles sharing one vertex format, with indices counted from the batch's first
// vertex. It keeps no render state, so the state must be settled before geometry is added.
struct Batch {
  std::unique_ptr<u32[]> vertices;  // kVertexBytes
  std::unique_ptr<u16[]> indices;   // kIndexCount
  u32 format = 0;
  u32 words = 0;
  u32 vertexCount = 0;
  u32 indexCount = 0;
} g_batch;

struct List {
  std::vector<std::unique_ptr<ZXdx7TransRecord[]>> blocks;  // kept from frame to frame
  u32 count = 0;
  // Record 300 is slot 44 of block 1. Growing the list adds blocks without moving the records, so
  // pointers to them stay valid.
  ZXdx7TransRecord& at(u32 i) { return blocks[i / kRecordsPerBlock][i % kRecordsPerBlock]; }
};
List g_lists[kListCount];

// The vertex pool: blocks of kPoolBlockWords (a larger record gets a block
// of its own size), kept from frame to frame.
struct Pool {
  std::vector<std::vector<u32>> blocks;
  u32 block = 0;  // the block being filled
  u32 used = 0;   // words used in it
  u32 total = 0;  // words reserved this frame
} g_pool;

bool debugView() { return ZXrenderGetDebugView() != ZXdebugViewNormal; }

[[noreturn]] void limitReached(u32 index, u32 limit, const void* a, const void* b) {
  ZXfatal("%i/%i/%x/%x", static_cast<int>(index), static_cast<int>(limit),
          static_cast<unsigned>(reinterpret_cast<uintptr_t>(a)), static_cast<unsigned>(reinterpret_cast<uintptr_t>(b)));
}

// Reserves the words of one record's vertices; passing the frame's limit ends in ZXfatal. A block
// is not resized once made, so earlier pointers hold while the pool grows. With 2500 of 2560 words
// used, a request for 96 leaves the last 60 unused and starts the next block that is large enough.
u32* reserve(u32 words) {
  if (g_pool.total + words > kPoolWords) limitReached(g_pool.total + words, kPoolWords, nullptr, nullptr);
  g_pool.total += words;
  auto fits = [&](u32 b) { return b < g_pool.blocks.size() && g_pool.blocks[b].size() - (b == g_pool.block ? g_pool.used : 0) >= words; };
  if (!fits(g_pool.block)) {
    // The next block, or a new one; a record never straddles two.
    u32 next = g_pool.blocks.empty() ? 0 : g_pool.block + 1;
    while (next < g_pool.blocks.size() && g_pool.blocks[next].size() < words) ++next;
    if (next >= g_pool.blocks.size()) {
      g_pool.blocks.emplace_back(std::max(words, kPoolBlockWords));
      next = static_cast<u32>(g_pool.blocks.size() - 1);
    }
    g_pool.block = next;
    g_pool.used = 0;
  }
  u32* at = g_pool.blocks[g_pool.block].data() + g_pool.used;
  g_pool.used += words;
  return at;
}

ZXdx7TransRecord& nextRecord(u32 list) {
  List& l = g_lists[list];
  if (l.count >= kRecordsPerList)
    limitReached(l.count, kRecordsPerList, &l.at(l.count - 2), &l.at(l.count - 1));
  if (l.count / kRecordsPerBlock >= l.blocks.size())
    l.blocks.push_back(std::make_unique<ZXdx7TransRecord[]>(kRecordsPerBlock));
  return l.at(l.count++);
}

// Geometry counts as translucent only when neither blend factor is zero, so a plain copy with a
// zero destination factor stays on the opaque path. A z-buffer is required because
// ZXdx7DrawDeferred draws nothing without one, and debug views send everything through the opaque
// path.
bool deferring() {
  const ZXdx7RenderState& w = ZXdx7.wanted;
  return ZXdx7.transMode != 0 && ZXrenderGetCaps()->zBuffer && !debugView() &&
         w.srcBlend != static_cast<u32>(ZXblendZero) && w.destBlend != static_cast<u32>(ZXblendZero);
}

u32 listOfMode() { return ZXdx7.transMode == 3 ? 3 : 2; }

// One record of the vertices (already in their drawing order).
template <class VertexAt>
void defer(i32 type, u32 format, u32 count, VertexAt&& vertexAt) {
  const u32 words = ZXfvfVertexWords(format);
  ZXdx7TransRecord& r = nextRecord(listOfMode() - 1);
  r.state = ZXdx7.wanted;
  r.primitive = static_cast<u32>(type);
  r.format = format;
  r.count = count;
  r.vertices = reserve(count * words);
  // Copying through vertexAt lets the caller reuse its array before the end of the frame. It also
  // flattens indexed geometry, since the record is drawn without indices.
  for (u32 i = 0; i < count; ++i) std::memcpy(r.vertices + i * words, vertexAt(i), words * 4);
  r.key = ZXdx7RecordKey(r.vertices, count, words);
}

bool batchable(i32 type) { return type == ZXprimTriangleList || type == ZXprimTriangleStrip || type == ZXprimTriangleFan; }

// Vertices of 8 words would fit 1280 times and are held to 1024; vertices of 16 words fit 640
// times. The word count must not be 0.
u32 capacityOf(u32 words) { return std::min(kMaxVertices, kVertexBytes / (words * 4)); }

// Room for the vertices and indices in a batch of this format, flushing first when needed.
bool makeRoom(u32 format, u32 vertices, u32 indices) {
  const u32 words = ZXfvfVertexWords(format);
  // False tells addOpaque to draw directly. The test for 0 words comes first because capacityOf
  // divides by it.
  if (words == 0 || vertices > capacityOf(words) || indices > kIndexCount) return false;
  if (format != g_batch.format || g_batch.vertexCount + vertices > capacityOf(words) ||
      g_batch.indexCount + indices > kIndexCount) {
    // The flush comes before the new format is stored, because it draws the waiting vertices with
    // the old one.
    ZXdx7FlushBatch();
    g_batch.format = format;
    g_batch.words = words;
  }
  return true;
}

// Must match the number of indices that triangles() emits, since makeRoom checks the space with
// it: 7 list positions give 6 indices, a strip of 5 gives 9.
u32 triangleIndices(i32 type, u32 n) { return n < 3 ? 0 : type == ZXprimTriangleList ? n / 3 * 3 : (n - 2) * 3; }

// The triangles of a list, strip or fan over the positions 0..n-1, as
// positions. Every strip triangle keeps the winding of the first.
template <class Emit>
void triangles(i32 type, u32 n, Emit&& emit) {
  if (type == ZXprimTriangleList) {
    for (u32 i = 0; i + 2 < n; i += 3) emit(i, i + 1, i + 2);
  } else if (type == ZXprimTriangleStrip) {
    // Odd triangles swap their first two corners: a strip of four gives 0 1 2 and then 2 1 3.
    for (u32 i = 0; i + 2 < n; ++i) (i & 1) ? emit(i + 1, i, i + 2) : emit(i, i + 1, i + 2);
  } else {
    for (u32 i = 0; i + 2 < n; ++i) emit(0, i + 1, i + 2);
  }
}

void addOpaque(i32 type, u32 format, const void* vertices, u32 n, const u16* indices, u32 indexCount) {
  const u32 positions = indices ? indexCount : n;
  if (!batchable(type) || !makeRoom(format, n, triangleIndices(type, positions))) {
    // Not a triangle type, or more than a batch holds: drawn at once.
    ZXdx7FlushBatch();
    if (indices) ZXdx7.device->drawIndexedPrimitive(type, format, vertices, n, indices, indexCount, 0);
    else ZXdx7.device->drawPrimitive(type, format, vertices, n, 0);
    return;
  }
  const u32 words = g_batch.words;
  // Read after makeRoom, which may have emptied the batch. With 100 vertices waiting, the caller's
  // index 2 becomes 102; the sums fit 16 bits because a batch holds at most 1024 vertices.
  const u32 b = g_batch.vertexCount;
  std::memcpy(g_batch.vertices.get() + b * words, vertices, size_t{n} * words * 4);
  g_batch.vertexCount += n;
  u16* out = g_batch.indices.get() + g_batch.indexCount;
  auto vertexOf = [&](u32 position) { return static_cast<u16>(b + (indices ? indices[position] : position)); };
  triangles(type, positions, [&](u32 i, u32 j, u32 k) {
    *out++ = vertexOf(i), *out++ = vertexOf(j), *out++ = vertexOf(k);
  });
  g_batch.indexCount = static_cast<u32>(out - g_batch.indices.get());
}

// One index out of range refuses the whole call, because the deferred path reads the caller's
// vertices through these indices.
bool indicesValid(const u16* indices, i32 indexCount, i32 count) {
  for (i32 i = 0; i < indexCount; ++i)
    if (indices[i] >= count) {
      ZXtrace("$$$ DX7: index %i beyond the %i vertices\n", static_cast<int>(indices[i]), static_cast<int>(count));
      return false;
    }
  return true;
}

}  // namespace

// Averages the third word of each vertex, so the format must keep z there as a float. Depths of
// 0.25, 0.5 and 0.75 give the key 0.5.
f32 ZXdx7RecordKey(const u32* vertices, u32 count, u32 words) {
  if (count == 0) return 0.0f;
  f32 sum = 0.0f;
  for (u32 i = 0; i < count; ++i) {
    f32 z;
    std::memcpy(&z, vertices + i * words + 2, 4);
    sum += z;
  }
  return sum / static_cast<f32>(count);
}

void ZXdx7AllocateBatch() {
  if (g_batch.vertices) return;
  g_batch.vertices = std::make_unique<u32[]>(kVertexBytes / 4);
  g_batch.indices = std::make_unique<u16[]>(kIndexCount);
}

// The counts are reset even without a device, which drops what was waiting. Format and word size
// stay, so more geometry of the same format needs no further flush to set them.
void ZXdx7FlushBatch() {
  if (g_batch.indexCount && ZXdx7.device) {
    ZXdx7.device->drawIndexedPrimitive(ZXprimTriangleList, g_batch.format, g_batch.vertices.get(),
                                       g_batch.vertexCount, g_batch.indices.get(), g_batch.indexCount, 0);
    ZXdx7CountTriangles(g_batch.indexCount / 3);
  }
  g_batch.vertexCount = 0;
  g_batch.indexCount = 0;
}

void ZXdx7Batch2D(i32 type, u32 format, const void* vertices, i32 count) {
  if (count <= 0 || vertices == nullptr || ZXdx7.device == nullptr) return;
  const u32 n = static_cast<u32>(count);
  const u32 words = ZXfvfVertexWords(format);
  const auto* v = static_cast<const u32*>(vertices);
  if (deferring()) {
    if (type == ZXprimTriangleList) {
      // A list becomes one record per triangle, so each sorts by its own depth, while a strip or
      // fan has one key for the whole. Seven vertices give two records and the leftover vertex is
      // dropped.
      for (u32 t = 0; t + 2 < n; t += 3) defer(type, format, 3, [&](u32 i) { return v + (t + i) * words; });
    } else {
      defer(type, format, n, [&](u32 i) { return v + i * words; });
    }
    return;
  }
  if (ZXdx7.dirty) ZXdx7ApplyStates(ZXdx7.wanted);
  addOpaque(type, format, vertices, n, nullptr, 0);
}

void ZXdx7Batch3D(i32 type, u32 format, const void* vertices, i32 count, const u16* indices, i32 indexCount) {
  if (count <= 0 || indexCount <= 0 || vertices == nullptr || indices == nullptr || ZXdx7.device == nullptr) return;
  if (!indicesValid(indices, indexCount, count)) return;
  const u32 words = ZXfvfVertexWords(format);
  const auto* v = static_cast<const u32*>(vertices);
  if (deferring()) {
    const u32 ni = static_cast<u32>(indexCount);
    if (type == ZXprimTriangleList) {
      for (u32 t = 0; t + 2 < ni; t += 3)
        defer(type, format, 3, [&](u32 i) { return v + indices[t + i] * words; });
    } else {
      // The record's count is the index count: a vertex named by several indices is copied once
      // for each.
      defer(type, format, ni, [&](u32 i) { return v + indices[i] * words; });
    }
    return;
  }
  if (ZXdx7.dirty) ZXdx7ApplyStates(ZXdx7.wanted);
  addOpaque(type, format, vertices, static_cast<u32>(count), indices, static_cast<u32>(indexCount));
}

void ZXdx7Draw2D(i32 type, const ZXrenderVertex* vertices, i32 count) {
  ZXdx7Batch2D(type, ZXrenderVertexFormat, vertices, count);
}

void ZXdx7Draw3D(i32 type, const ZXrenderVertex* vertices, i32 count, const u16* indices, i32 indexCount) {
  ZXdx7Batch3D(type, ZXrenderVertexFormat, vertices, count, indices, indexCount);
}

void ZXdx7DrawDeferred() {
  List& translucent = g_lists[1];
  if (ZXrenderGetCaps()->zBuffer && translucent.count && ZXdx7.device) {
    std::vector<ZXdx7TransRecord*> order(translucent.count);
    for (u32 i = 0; i < translucent.count; ++i) order[i] = &translucent.at(i);
    // Larger keys are farther and go first. The sort is stable, so records of equal depth keep the
    // order in which they were submitted.
    std::stable_sort(order.begin(), order.end(),
                     [](const ZXdx7TransRecord* a, const ZXdx7TransRecord* b) { return a->key > b->key; });
    for (ZXdx7TransRecord* r : order) {
      // Comparing with what the device already holds lets neighbouring records of equal state draw
      // without sending it again.
      if (std::memcmp(&r->state, &ZXdx7.deviceState, sizeof r->state) != 0) ZXdx7ApplyStates(r->state);
      ZXdx7.device->drawPrimitive(r->primitive, r->format, r->vertices, r->count, 0);
      ZXdx7CountTriangles(r->count / 3);
    }
  }
  // Lists and pool are emptied together because the records point into the pool. This happens even
  // when nothing was drawn, so the next frame starts from zero, with the blocks kept for reuse.
  for (List& l : g_lists) l.count = 0;
  g_pool.block = g_pool.used = g_pool.total = 0;
}

// Lists are numbered from 1 here, as in listOfMode; a number out of range gives 0, and so does
// every list right after ZXdx7DrawDeferred.
u32 ZXdx7DeferredCount(u32 list) { return list >= 1 && list <= kListCount ? g_lists[list - 1].count : 0; }

// One frame of 2,000 textured perspective triangles at 640 x 480 through the
// Direct3D 7 back end on OpenGL (llvmpipe headless): begin, clear, the
// triangles in calls of 20, end and present, the frame read back from GL.
// scripts/bench runs it with LP_NUM_THREADS=1 and with llvmpipe's default.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "engine/memory/cache.h"
#include "engine/resources/archives.h"
#include "graphics/d3d7/dx7_enumerate.h"
#include "graphics/render/render_driver.h"
#include "graphics/surfaces/texture_surface.h"
#include "platform/messages.h"
#include "tools/bitpack/bitpack.h"

namespace {

constexpr int kTriangles = 2000;
constexpr int kPerCall = 20;
constexpr u32 kTexture = 0x00B00001;

// A 64 x 64 texture of 565 texels in a checker of four colours.
bitpack::Entry checkerTexture() {
  bitpack::Entry e;
  e.id = kTexture;
  e.type = 4;
  e.version = 12;
  const u16 side = 64;
  const u8 header[14] = {side, 0, side, 0, 1, 0, 0, 0, 1, 0, 14, 0, 0, 0};  // flags 0x10000: R5G6B5
  e.typeHeader.assign(header, header + 14);
  const u16 colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFE0};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const u16 c = colours[((x / 8) + (y / 8)) % 4];
      e.data.push_back(static_cast<u8>(c)), e.data.push_back(static_cast<u8>(c >> 8));
    }
  return e;
}

// Triangles leaning back in depth across the screen, each about 30 pixels a
// side, with w growing from 1 to 4 from the bottom to the top.
std::vector<ZXrenderVertex> scene() {
  std::vector<ZXrenderVertex> v;
  for (int i = 0; i < kTriangles; ++i) {
    const f32 x = static_cast<f32>((i * 37) % 610), y = static_cast<f32>((i * 53) % 450);
    auto at = [&](f32 dx, f32 dy, f32 u, f32 t) {
      const f32 w = 1.0f + 3.0f * (1.0f - (y + dy) / 480.0f);
      return ZXrenderVertex{x + dx, y + dy, 0.2f + 0.6f * (y + dy) / 480.0f, 1.0f / w, 0xFFFFFFFF, 0xFF000000, u, t};
    };
    v.push_back(at(0, 0, 0, 0));
    v.push_back(at(30, 0, 1, 0));
    v.push_back(at(0, 30, 0, 1));
  }
  return v;
}

void BM_Dx7Scene(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path before = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / ("kf_dx7_bench_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::current_path(folder);
  ZXbitReset();
  ZXmemInit(16u << 20);
  bitpack::Archive archive;
  archive.entries.push_back(checkerTexture());
  bitpack::writeFile((folder / "bench.bit").string(), bitpack::buildArchive(archive));
  ZXbitScan("*.bit");
  ZXrenderDriversFree();
  if (!ZXdx7Enumerate(1)) {
    state.SkipWithError("no OpenGL device");
    return;
  }
  const ZXrenderDriver* d = ZXrenderGetDriver(0);
  i32 mode = -1;
  for (size_t i = 0; i < d->modes.size(); ++i)
    if (d->modes[i].width == 640 && d->modes[i].height == 480) mode = static_cast<i32>(i);
  PLwindow* window = PLwindowCreate("bench", PLdefWindowProc);
  if (window == nullptr || mode < 0 || !ZXrenderSetMode(window, 0, mode, ZXrenderOpenZBuffer)) {
    state.SkipWithError("the device cannot be opened");
    return;
  }
  const std::vector<ZXrenderVertex> v = scene();
  for (auto _ : state) {
    ZXrenderBeginFrame();
    ZXrenderClear(0);
    ZXrenderSetTexture(kTexture, 0);
    for (int i = 0; i < kTriangles; i += kPerCall) ZXrenderDraw2D(ZXprimTriangleList, &v[size_t(i) * 3], kPerCall * 3);
    ZXrenderEndFrame();
    ZXrenderPresent(0, 0);
  }
  state.counters["triangles/s"] = benchmark::Counter(kTriangles, benchmark::Counter::kIsIterationInvariantRate);
  ZXrenderShutdown();
  PLwindowDestroy(window);
  ZXrenderDriversFree();
  fs::current_path(before);
  fs::remove_all(folder);
}
BENCHMARK(BM_Dx7Scene)->Unit(benchmark::kMillisecond);

}  // namespace

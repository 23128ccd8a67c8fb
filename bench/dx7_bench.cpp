// The Direct3D 7 back end on OpenGL (llvmpipe headless) on the fixed
// textured scene (textured_scene.h): 2,000 perspective triangles at
// 640 x 480 through the render table (at full size and shrunk to cover about
// each pixel once), the frame read back from GL at each present; the rate is
// frames per second. scripts/bench runs it with llvmpipe's default threads
// and, in a second process, with LP_NUM_THREADS=1.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/textured_scene.h"
#include "engine/memory/cache.h"
#include "engine/resources/archives.h"
#include "engine/script/engine_vars.h"
#include "graphics/d3d7/dx7_enumerate.h"
#include "graphics/render/render_driver.h"
#include "platform/video/messages.h"
#include "platform/video/window.h"

namespace {

void Dx7TexturedScene(benchmark::State& state, f32 scale) {
  std::string folder = (std::filesystem::temp_directory_path() / "kf-bench-dx7-XXXXXX").string();
  if (!mkdtemp(folder.data())) return state.SkipWithError("no scratch folder");
  bitpack::writeFile(folder + "/scene.bit", bitpack::buildArchive(kfbench::sceneArchive()));
  ZXmemInit(32u << 20);
  ZXbitReset();
  ZXbitScan((folder + "/*.bit").c_str());

  PLwindow* window = PLwindowCreate("dx7 bench", PLdefWindowProc);
  ZXrenderDriversFree();
  if (window == nullptr || !ZXdx7Enumerate(1)) return state.SkipWithError("no OpenGL device");
  i32 mode = -1;
  const ZXrenderDriver* d = ZXrenderGetDriver(0);
  for (size_t i = 0; i < d->modes.size(); ++i)
    if (d->modes[i].width == kfbench::kSceneWidth && d->modes[i].height == kfbench::kSceneHeight)
      mode = static_cast<i32>(i);
  if (mode < 0 || !ZXrenderSetMode(window, 0, mode, ZXrenderOpenZBuffer))
    return state.SkipWithError("640 x 480 could not be opened");
  ZXvarSet("render_tex_size", 2);  // full-size textures, as for the software driver

  const std::vector<ZXrenderVertex> scene = kfbench::sceneTriangles(scale);
  kfbench::drawScene(scene);  // makes and uploads the texture once
  for (auto _ : state) kfbench::drawScene(scene);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);

  ZXrenderShutdown();
  PLwindowDestroy(window);
  ZXbitReset();
  std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(Dx7TexturedScene, overdrawn, kfbench::kOverdrawn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Dx7TexturedScene, once_per_pixel, kfbench::kOncePerPixel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

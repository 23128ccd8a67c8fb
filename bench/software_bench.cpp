// The software driver on the fixed textured scene (textured_scene.h):
// 2,000 perspective triangles at 640 x 480 through the render table, at full
// size and shrunk to cover about each pixel once; the rate is frames per
// second.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/textured_scene.h"
#include "engine/memory/cache.h"
#include "engine/resources/archives.h"
#include "engine/script/engine_vars.h"
#include "graphics/render/render_driver.h"
#include "graphics/software/software_driver.h"
#include "platform/video/messages.h"
#include "platform/video/window.h"

namespace {

// Opens the software driver on a scratch archive and a new window, then times whole frames of the
// scene, presenting included. The archive must be scanned before the first drawing, which needs
// its texture. The driver table is emptied before the driver registers, and the driver is then
// taken from the table's end. One frame is drawn ahead of the loop, so that the texture's
// conversion stays out of the timing.
void SoftwareTexturedScene(benchmark::State& state, f32 scale) {
  std::string folder = (std::filesystem::temp_directory_path() / "kf-bench-software-XXXXXX").string();
  if (!mkdtemp(folder.data())) return state.SkipWithError("no scratch folder");
  bitpack::writeFile(folder + "/scene.bit", bitpack::buildArchive(kfbench::sceneArchive()));
  ZXmemInit(32u << 20);
  ZXbitReset();
  ZXbitScan((folder + "/*.bit").c_str());
  ZXvarSet("render_tex_size", 2);  // full-size textures

  PLwindow* window = PLwindowCreate("software bench", PLdefWindowProc);
  ZXrenderDriversFree();
  if (window == nullptr || !ZXswrRegister()) return state.SkipWithError("no display for the software driver");
  const i32 driver = ZXrenderDriverCount() - 1;
  // Stays -1 when no mode has the scene's size with line mode 0; the test below then ends the
  // benchmark with an error.
  i32 mode = -1;
  const ZXrenderDriver* d = ZXrenderGetDriver(driver);
  for (size_t i = 0; i < d->modes.size(); ++i)
    if (d->modes[i].width == kfbench::kSceneWidth && d->modes[i].height == kfbench::kSceneHeight &&
        d->modes[i].lineMode == 0)
      mode = static_cast<i32>(i);
  if (mode < 0 || !ZXrenderSetMode(window, driver, mode, ZXrenderOpenZBuffer))
    return state.SkipWithError("640 x 480 could not be opened");

  const std::vector<ZXrenderVertex> scene = kfbench::sceneTriangles(scale);
  kfbench::drawScene(scene);  // converts the texture once
  for (auto _ : state) kfbench::drawScene(scene);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);

  // The driver is shut down while the window it was opened on still exists.
  ZXrenderShutdown();
  PLwindowDestroy(window);
  ZXbitReset();
  std::filesystem::remove_all(folder);
}
// Timed by the wall clock, so that fps also counts the time in which the main thread waits or
// other threads work.
BENCHMARK_CAPTURE(SoftwareTexturedScene, overdrawn, kfbench::kOverdrawn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SoftwareTexturedScene, once_per_pixel, kfbench::kOncePerPixel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// One whole game frame: a local round for eight players on a shipped 21 x 21
// arena of the first world (mp-3.txt, set up as the game sets it up, with
// its blocks), ten monsters, the figures walking and laying bombs, whose
// flames follow. A frame is what the frame loop does: the scene pass drawn
// by the driver and shown, the physics step, then every object's logic. Both
// drivers draw at 640 x 480 and 1024 x 768 (the software driver's largest
// mode), the OpenGL device also at 1280 x 1024; the names say the size. The
// rates are frames per second, logic_ms, physics_ms and drawing_ms the
// milliseconds of each part per frame, and main_cpu_ms the main thread's
// processor time per frame (the rest of a frame's wall time it waits or
// other threads work). The measured frames begin when the
// first bombs go off (170 frames into the round); after 240 of them (about
// four seconds of play) the round is set up anew, outside the measured time,
// so that the figures keep walking and the flames keep coming.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/random.h"
#include "engine/input/poll.h"
#include "engine/memory/cache.h"
#include "engine/physics/physics_step.h"
#include "engine/resources/archives.h"
#include "engine/script/engine_vars.h"
#include "engine/script/objects.h"
#include "engine/stats/clock.h"
#include "game/arena/arena.h"
#include "game/world/input_actions.h"
#include "graphics/d3d7/dx7_enumerate.h"
#include "graphics/render/render_driver.h"
#include "graphics/scene/scene_pass.h"
#include "graphics/software/software_driver.h"
#include "graphics/sprites/spr3_init.h"
#include "platform/video/messages.h"
#include "platform/video/window.h"
#include "program/shell.h"
#include "tests/support/game_world.h"

namespace {

constexpr i32 kFigures = 8;
constexpr i32 kMonsters = 10;
constexpr i32 kWarmUpFrames = 170;  // the first flames
constexpr i32 kFramesPerRound = kWarmUpFrames + 240;
constexpr i32 kFrameMs = 16;
constexpr f32 kFrame = 0.016f;
constexpr const char* kArenaFile = "mp-3.txt";  // world 1, 21 x 21

using Clock = std::chrono::steady_clock;
f64 msSince(Clock::time_point t) { return std::chrono::duration<f64, std::milli>(Clock::now() - t).count(); }

// The calling thread's processor time in milliseconds.
f64 threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<f64>(t.tv_sec) * 1e3 + static_cast<f64>(t.tv_nsec) / 1e6;
}

// The round: the world, the arena from its file, the monsters on free cells
// away from the figures, the camera on every figure, the world's light.
struct Round {
  i32 timeMs = 0;
  i32 frames = 0;

  void begin() {
    ZXrandomSeed(2024);
    g_gameWorldPlan = GameWorldPlan{};
    g_gameWorldPlan.players = kFigures;
    g_gameWorldPlan.gameType = world_gameLocal;
    world* w = gameWorldBegin();
    w->mpMode = 1;
    auto* a = static_cast<arena*>(arena_create(kArenaFile));
    ZS_objref_assign(&w->arena, a);
    furnishRound(w, a, kMonsters);
    timeMs = 0;
    frames = 0;
    f64 unmeasured = 0;
    while (frames < kWarmUpFrames) frame(&unmeasured, &unmeasured, &unmeasured);
  }
  void end() { gameWorldEnd(); }

  // Each figure walks a direction of its own, turning every second, and
  // lays a bomb now and then.
  void steer() {
    f32* axes = ZXinputAxes();
    for (i32 p = 0; p < kFigures; ++p) {
      const i32 turn = (frames / 60 + p) % 4;
      axes[inputAction(p, inputOffsetX)] = turn == 0 ? 1.0f : turn == 2 ? -1.0f : 0.0f;
      axes[inputAction(p, inputOffsetY)] = turn == 1 ? 1.0f : turn == 3 ? -1.0f : 0.0f;
      axes[inputAction(p, inputOffsetBomb)] = (frames + 13 * p) % 90 == 0 ? 1.0f : 0.0f;
    }
  }

  // One frame in the frame loop's order, the parts' times added up.
  void frame(f64* drawing, f64* physics, f64* logic) {
    steer();
    timeMs += kFrameMs;
    ++frames;
    // The drawing reads the game time as the frame loop gives it (the clock
    // less the game time base): it is the round's own time, so that the
    // texture animation and the objects the drawing steps follow the round,
    // not the real clock, and a seed gives the same pictures every run.
    ZXgameTimeBase = ZXtimeMs() - static_cast<u32>(timeMs);
    Clock::time_point t = Clock::now();
    ZXrenderFrame();
    ZXrenderPresent(0, 0);
    *drawing += msSince(t);
    t = Clock::now();
    ZXphysicsStep(timeMs, kFrame);
    *physics += msSince(t);
    t = Clock::now();
    ZS_run_levels(timeMs, 1, 6);
    *logic += msSince(t);
  }
};

// The driver's mode of that size (line mode 0), or -1.
i32 modeOf(i32 driver, i32 width, i32 height) {
  const ZXrenderDriver* d = ZXrenderGetDriver(driver);
  for (size_t i = 0; d && i < d->modes.size(); ++i)
    if (d->modes[i].width == width && d->modes[i].height == height && d->modes[i].lineMode == 0)
      return static_cast<i32>(i);
  return -1;
}

void GameFrame(benchmark::State& state, bool software, i32 width, i32 height) {
  std::string folder = (std::filesystem::temp_directory_path() / "kf-bench-frame-XXXXXX").string();
  if (!mkdtemp(folder.data())) return state.SkipWithError("no scratch folder");
  std::filesystem::copy_file(std::string(KF_BINARY_DIR "/") + kArenaFile, folder + "/" + kArenaFile);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);  // options.txt and the arena file live here
  ZXmemInit(128u << 20);
  ZXbitReset();
  ZXspr3Init();
  ZXbitScan(KF_BINARY_DIR "/knallfix.bit");

  PLwindow* window = PLwindowCreate("game frame bench", PLdefWindowProc);
  ZXrenderDriversFree();
  const bool registered = window != nullptr && (software ? ZXswrRegister() : ZXdx7Enumerate(1));
  const i32 driver = software ? ZXrenderDriverCount() - 1 : 0;
  // Full screen where the display offers the size, else in a window of it
  // (the headless display offers 1024 x 768 at most).
  const i32 mode = registered ? modeOf(driver, width, height) : -1;
  const bool open = registered && (mode >= 0 ? ZXrenderSetMode(window, driver, mode, ZXrenderOpenZBuffer)
                                             : ZXrenderSetModeWindowed(window, driver, width, height, ZXrenderOpenZBuffer));
  if (!open) {
    state.SkipWithError("the driver's mode could not be opened");
  } else {
    ZXvarSet("render_tex_size", 2);
    Round round;
    round.begin();
    f64 drawing = 0, physics = 0, logic = 0, cpu = 0;
    for (auto _ : state) {
      if (round.frames == kFramesPerRound) {
        state.PauseTiming();
        round.end();
        round.begin();
        state.ResumeTiming();
      }
      const f64 cpuBefore = threadCpuMs();
      round.frame(&drawing, &physics, &logic);
      cpu += threadCpuMs() - cpuBefore;
    }
    round.end();
    const f64 frames = static_cast<f64>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["drawing_ms"] = drawing / frames;
    state.counters["physics_ms"] = physics / frames;
    state.counters["logic_ms"] = logic / frames;
    state.counters["main_cpu_ms"] = cpu / frames;
  }
  ZXrenderShutdown();
  if (window) PLwindowDestroy(window);
  ZXbitReset();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}

// SoftwareGameFrame/640x480 and the like, one of each driver at each size.
struct Size {
  bool software;
  i32 width;
  i32 height;
};
constexpr Size kSizes[] = {{true, 640, 480}, {true, 1024, 768}, {false, 640, 480}, {false, 1024, 768}, {false, 1280, 1024}};
struct Sizes {
  Sizes() {
    for (const Size& s : kSizes) {
      const std::string name = std::string(s.software ? "SoftwareGameFrame/" : "Dx7GameFrame/") +
                               std::to_string(s.width) + "x" + std::to_string(s.height);
      benchmark::RegisterBenchmark(name.c_str(), GameFrame, s.software, s.width, s.height)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MinTime(2.0);
    }
  }
} g_sizes;

}  // namespace

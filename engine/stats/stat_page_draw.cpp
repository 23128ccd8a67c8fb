/*
 * Turns the time since the last draw and the shell's section times into counter values, then
 * prints the page when it is shown. The counters are static objects that join the counter list
 * before the first frame. ZXstatsDraw has to run every frame even with the page hidden, because it
 * measures from its own previous call and resets the section times.
 */
#include "engine/stats/stat_page_draw.h"

#include "engine/shell/shell_state.h"
#include "engine/stats/clock.h"
#include "engine/stats/counters.h"
#include "graphics/render/render_table.h"
#include "graphics/surfaces/buf_text.h"

namespace {

CStatCounter g_fps("FPS", 0.0f, 50.0f, 100);
CStatCounter g_misc("Time: misc [ms]", 0.0f, 1000.0f, 100);
CStatCounter g_render("Time: render [ms]", 0.0f, 1000.0f, 100);
CStatCounter g_swap("Time: swap [ms]", 0.0f, 1000.0f, 100);
CStatCounter g_physics("Time: physics [ms]", 0.0f, 1000.0f, 100);
CStatCounter g_input("Time: input [ms]", 0.0f, 1000.0f, 100);
CStatCounter g_sound("Time: repeat sound [ms]", 0.0f, 1000.0f, 100);
CStatCounter g_logic("Time: logic [ms]", 0.0f, 1000.0f, 100);
CStatCounter g_total("Time: total [ms]", 0.0f, 1000.0f, 100);

u32 g_previousT = 0;

constexpr i32 kPageX = 10;
constexpr i32 kPageY = 10;
constexpr i32 kLineHeight = 8;

}  // namespace

void ZXstatsDraw() {
  const u32 t = ZXtimeMs() - ZXgameTimeBase;
  // Signed, so a clock that steps back gives a small negative time instead of a huge one, and FPS
  // then shows 0.
  const f32 dt = static_cast<f32>(static_cast<i32>(t - g_previousT));
  g_previousT = t;
  // Two draws within one millisecond have no rate to show.
  g_fps.set(dt > 0.0f ? 1000.0f / dt : 0.0f);
  g_total.set(dt);
  ZXframeTimes& times = ZXshell.frameTimes;
  // The swap time is the previous frame's: this drawing is part of the current swap.
  g_misc.set(dt - (times.render + times.physics + times.logic + times.swap + times.input + times.sound));
  g_render.set(times.render);
  g_physics.set(times.physics);
  g_logic.set(times.logic);
  g_swap.set(times.swap);
  g_input.set(times.input);
  g_sound.set(times.sound);
  times = {};
  if (!ZXstatsPageShown()) return;
  CXbuf* screen = ZXrenderGetScreenBuffer();
  if (screen == nullptr) return;
  screen->lock();
  ZXstatPagePrint(screen);
  screen->unlock();
  // The surface object returned above belongs to this function, so it is deleted after unlocking.
  delete screen;
}

void ZXstatPagePrint(CXbuf* buffer) {
  i32 y = kPageY;
  for (const std::string& line : ZXstatPageLines()) {
    ZXbufDrawText(buffer, {kPageX, y}, line.c_str(), 0, 0xFFFFFFFFu);
    y += kLineHeight;
  }
}

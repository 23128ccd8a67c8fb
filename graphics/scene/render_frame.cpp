// The frame: the texture-animation clock, the grid of camera viewports, a
// scene pass per camera, the overlay pass over the whole screen, and the
// version caption of the first ten seconds.

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/script/classes/camera.h"
#include "engine/script/objects.h"
#include "engine/shell/shell_state.h"
#include "engine/stats/clock.h"
#include "graphics/render/render_table.h"
#include "graphics/scene/scene_pass.h"
#include "graphics/sprites/sprite_draw.h"
#include "graphics/surfaces/buf_text.h"
#include "graphics/surfaces/pixel_buffer.h"

namespace {

constexpr u32 captionShownMs = 10000;
constexpr char captionFormat[] = "Knallfix Version %s";
constexpr char captionVersion[] = "1.00 release [build 27]";
constexpr i32 captionCharWidth = 4;
constexpr i32 captionLineHeight = 8;

struct FrameClock {
  u32 nowMs = 0;          // game time of the frame
  u32 captionStart = 0;   // game time of the first frame; 0 until then
  bool captionStarted = false;
};
FrameClock g_clock;

void setViewport(ZXviewRecord& view, i32 x0, i32 x1, i32 y0, i32 y1) {
  view.halfWidth = static_cast<f32>(x1 - x0) * 0.5f;
  view.centreX = static_cast<f32>(x0) + view.halfWidth;
  view.halfHeight = static_cast<f32>(y1 - y0) * 0.5f;
  view.centreY = static_cast<f32>(y0) + view.halfHeight;
  view.aspect = y1 > y0 ? static_cast<f32>(x1 - x0) / static_cast<f32>(y1 - y0) : 1.0f;
}

void drawCaption() {
  if (!g_clock.captionStarted) {
    g_clock.captionStarted = true;
    g_clock.captionStart = g_clock.nowMs;
  }
  if (g_clock.nowMs - g_clock.captionStart >= captionShownMs) return;
  std::unique_ptr<CXbuf> buffer(ZXrenderGetScreenBuffer());
  if (!buffer) return;
  char text[64];
  std::snprintf(text, sizeof text, captionFormat, captionVersion);
  buffer->lock();
  const i32 length = static_cast<i32>(std::strlen(text));
  ZXbufDrawText(buffer.get(), {buffer->width - captionCharWidth * length, buffer->height - captionLineHeight}, text,
                0, 0xFFFFFFFFu);
  buffer->unlock();
}

}  // namespace

void ZXrenderFrame() {
  g_clock.nowMs = ZXtimeMs() - ZXgameTimeBase;
  ZXtexAnimUpdate(g_clock.nowMs / 100);
  ZS_object* world = ZS_obj_by_index(1);
  if (!world || !ZS_obj_isa_name(world, "world")) return;
  // Lights are collected by this frame's camera passes; none are left from
  // an earlier frame, whose lights may be gone.
  ZXsceneLightList.count = 0;

  std::vector<const ZS_object*> cameras;
  const u32 cameraId = camera_class().id();
  for (i32 i = 0; i < ZS_obj_count(); ++i) {
    const ZS_object* o = ZS_obj_by_index(i);
    if (o && ZS_obj_isa(o, cameraId) && !(static_cast<const camera*>(o)->halfWidth < 0)) cameras.push_back(o);
  }
  // Columns: the smallest k with k * k >= n; rows: k / 2 when they hold n, else k.
  const i32 n = static_cast<i32>(cameras.size());
  i32 columns = 1;
  while (columns * columns < n) ++columns;
  const i32 rows = (columns / 2) * columns >= n && columns / 2 > 0 ? columns / 2 : columns;

  // Objects stepped in the passes may delete cameras, lights and particle lists.
  ZXsceneWatchBegin(&cameras);
  ZXrenderClear(0);
  ZXrenderBeginFrame();
  ZXrenderSetCull(0);
  i32 width = 0, height = 0;
  ZXrenderGetSize(&width, &height);
  if (!ZXshell.physicsHold1) {
    for (i32 i = 0; i < n; ++i) {
      const i32 c = i % columns, r = i / columns;
      setViewport(ZXsceneView, width * c / columns, width * (c + 1) / columns, height * r / rows,
                  height * (r + 1) / rows);
      if (cameras[static_cast<size_t>(i)] == nullptr) continue;  // deleted by an object of an earlier pass
      if (i > 0) ZXrenderFlush();
      ZXrenderScene(cameras[static_cast<size_t>(i)]);
    }
  }
  ZXrenderFlush();
  setViewport(ZXsceneView, 0, width, 0, height);
  ZXrenderScene(nullptr);
  ZXsceneWatchEnd();
  ZXrenderEndFrame();
  drawCaption();
}

// Each picture is decoded and scaled into a sample surface of the target's
// size and format, then copied onto the target, which shows it. A picture is
// shown when its time has come, counted from the first one on the process
// clock, while the sound track plays from the same moment.

#include "graphics/video/video_playback.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/debug/hooks.h"
#include "engine/input/poll.h"
#include "graphics/render/render_table.h"
#include "platform/clock.h"
#include "platform/video.h"

namespace {

constexpr u32 kNameMax = 255;
// The longest sleep while a picture is not yet due: the sound is fed meanwhile.
constexpr f64 kWaitStepMs = 10.0;

// A surface of the target's size and pixel format for the decoded pictures.
PLsurface* createSample(PLdirectDraw* dd, PLsurface* target) {
  PLsurfaceDesc desc = {};
  desc.flags = PLsdCaps | PLsdWidth | PLsdHeight | PLsdPixelFormat;
  desc.caps = PLcapsOffscreenPlain | PLcapsSystemMemory;
  desc.width = target->width();
  desc.height = target->height();
  desc.format = target->format();
  PLsurface* sample = nullptr;
  return dd->createSurface(desc, &sample) == PLddOk ? sample : nullptr;
}

bool drawPicture(PLvideo* video, PLsurface* sample) {
  PLsurfaceDesc locked = {};
  if (sample->lock(nullptr, &locked, PLlockWait) != PLddOk) return false;
  const bool drawn = PLvideoDrawFrame(video, static_cast<u8*>(locked.pixels), locked.pitch, sample->width(),
                                      sample->height(), sample->format());
  sample->unlock();
  return drawn;
}

// Copies the picture onto the whole target; a lost target is restored once.
void show(PLsurface* target, PLsurface* sample, const PLrect& whole) {
  if (target->blt(nullptr, sample, &whole, PLbltWait, 0) == PLddSurfaceLost && target->restore() == PLddOk)
    target->blt(nullptr, sample, &whole, PLbltWait, 0);
}

void waitUntil(f64 dueMs, PLvideoSound* sound) {
  for (f64 now = PLclockMsFine(); now < dueMs; now = PLclockMsFine()) {
    PLvideoSoundUpdate(sound);
    const f64 step = std::min(dueMs - now, kWaitStepMs);
    std::this_thread::sleep_for(std::chrono::duration<f64, std::milli>(step));
  }
}

}  // namespace

bool ZXvideoKeyPressed() {
  ZXinputPoll();
  return ZXinputKeys()[0] != 0;
}

bool ZXplayVideo(const ZS_string* name) {
  char text[kNameMax + 1] = {};
  const u32 length = std::min<u32>(name ? name->length : 0, kNameMax);
  std::copy_n(name ? name->chars() : text, length, text);
  return ZXvideoPlay(ZXrenderGetFrontBuffer(), text, ZXvideoKeyPressed);
}

bool ZXvideoPlay(const ZXcomHolder* target, const char* name, ZXvideoStopTest stop) {
  PLsurface* front = ZXsurfaceObject(target);
  PLdirectDraw* dd = ZXddHolder ? ZXddObject(ZXddHolder) : nullptr;
  if (!front || !dd) {
    ZXtrace("$$$ ZXvideoPlay: no %s to play %s on", front ? "DirectDraw object" : "target surface", name);
    return false;
  }
  PLvideo* video = PLvideoOpen(name);
  if (!video) {
    ZXtrace("$$$ ZXvideoPlay: %s: %s", name, PLvideoError());
    return false;
  }
  f64 timeMs = 0.0;
  const bool hasPicture = PLvideoNextFrame(video, &timeMs);
  PLsurface* sample = hasPicture ? createSample(dd, front) : nullptr;
  if (!sample) {
    ZXtrace("$$$ ZXvideoPlay: %s: %s", name, hasPicture ? "no surface for its pictures" : "no picture in it");
    PLvideoClose(video);
    return false;
  }
  const PLrect whole = {0, 0, static_cast<i32>(sample->width()), static_cast<i32>(sample->height())};
  PLvideoSound* sound = PLvideoSoundStart(name);
  const f64 startMs = PLclockMsFine();
  bool toTheEnd = true;
  do {
    waitUntil(startMs + timeMs, sound);
    if (drawPicture(video, sample)) show(front, sample, whole);
    PLvideoSoundUpdate(sound);
    if (stop && stop()) {
      toTheEnd = false;
      break;
    }
  } while (PLvideoNextFrame(video, &timeMs));
  PLvideoSoundStop(sound);
  sample->release();
  PLvideoClose(video);
  return toTheEnd;
}

// Each picture is decoded and scaled straight into the locked target surface,
// which shows it when it is unlocked. A picture is shown when its time has
// come, counted from the first one on the process clock, while the sound track
// plays from the same moment.

#include "graphics/video/video_playback.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/debug/hooks.h"
#include "engine/input/poll.h"
#include "graphics/render/render_table.h"
#include "platform/media/video.h"
#include "platform/system/clock.h"

namespace {

constexpr u32 kNameMax = 255;
// The longest sleep while a picture is not yet due: the sound is fed meanwhile.
constexpr f64 kWaitStepMs = 10.0;

// Scales the picture onto the whole target; a lost target is restored once.
void show(PLvideo* video, PLsurface* target) {
  PLsurfaceDesc locked = {};
  PLddResult r = target->lock(nullptr, &locked, PLlockWait);
  if (r == PLddSurfaceLost && target->restore() == PLddOk) r = target->lock(nullptr, &locked, PLlockWait);
  if (r != PLddOk) return;
  PLvideoDrawFrame(video, static_cast<u8*>(locked.pixels), locked.pitch, target->width(), target->height(),
                   target->format());
  target->unlock();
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
  if (!PLvideoNextFrame(video, &timeMs)) {
    ZXtrace("$$$ ZXvideoPlay: %s: no picture in it", name);
    PLvideoClose(video);
    return false;
  }
  PLvideoSound* sound = PLvideoSoundStart(name);
  const f64 startMs = PLclockMsFine();
  bool toTheEnd = true;
  do {
    waitUntil(startMs + timeMs, sound);
    show(video, front);
    PLvideoSoundUpdate(sound);
    if (stop && stop()) {
      toTheEnd = false;
      break;
    }
  } while (PLvideoNextFrame(video, &timeMs));
  if (toTheEnd && !PLvideoWasWhole(video)) {
    ZXtrace("$$$ ZXvideoPlay: %s: cut off or damaged, not played to its end", name);
    toTheEnd = false;
  }
  PLvideoSoundStop(sound);
  PLvideoClose(video);
  return toTheEnd;
}

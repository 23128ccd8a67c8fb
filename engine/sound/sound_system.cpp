// Start, per-frame update and end of sound output.

#include <cstdlib>
#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/shell/progress_dialog.h"
#include "engine/sound/music_stream.h"
#include "engine/sound/sample_cache.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_lock.h"
#include "engine/sound/sound_worker.h"
#include "engine/sound/voices.h"
#include "engine/text/system_messages.h"
#include "platform/dialog/message_box.h"
#include "platform/sound/cd_device.h"
#include "platform/sound/sound_device.h"

namespace {

// Played once at start: no archive holds it, so it plays the silent placeholder.
constexpr u32 kStartupSoundId = 0xFFFFFFFE;
constexpr f32 kStartupDopplerScale = 0.25f;

struct SoundState {
  bool on = false;
  void* window = nullptr;
  ZXsoundVolumeCallback volumeCallback = nullptr;
};
SoundState g_sound;

// Plain substring search, so the word also matches inside a longer one; with ZXOPTIONS unset the
// result is false.
bool optionSet(const char* word) {
  const char* options = std::getenv("ZXOPTIONS");
  return options && std::strstr(options, word);
}

const char* statusLine(const PLsoundCaps& hw) {
  if (hw.flags & PLsoundCapsHardware3d) return "Sound system: Aureal A3d";
  if (hw.max3dBuffers) return "Sound system: DirectSound 3d";
  if (hw.max2dBuffers) return "Sound system: DirectSound 2d";
  return "Sound system: Wave out";
}

void traceCaps(const char* kind, const PLsoundCaps& c) {
  ZXtrace("%s fl:%08x oc:%i mins:%i maxs:%i max2:%i max3:%i\n", kind, c.flags,
          static_cast<i32>(c.outputChannels), static_cast<i32>(c.minRate),
          static_cast<i32>(c.maxRate), static_cast<i32>(c.max2dBuffers),
          static_cast<i32>(c.max3dBuffers));
}

}  // namespace

// True means sound is on. A repeated call while it is on changes nothing: the window and callback
// of the first call stay. Each failing path leaves the state off, so a later call can try again.
bool ZXsoundInit(void* mainWindow, ZXsoundVolumeCallback callback) {
  if (g_sound.on) return true;
  if (optionSet("nosound")) {
    ZXprogressPrint("Sound system: skipped");
    return false;
  }
  if (!PLsoundOpen(mainWindow)) {
    ZXprogressPrint("Sound system: fail");
    PLmessageBox(ZXsysMessage(ZXtextSoundFailed), ZXsysMessage(ZXtextWarning), PLboxIcon::stop);
    return false;
  }
  const PLsoundCaps hw = PLsoundHardwareCaps();
  const PLsoundCaps sw = PLsoundSoftwareCaps();
  ZXprogressPrint("%s", statusLine(hw));

  PLsoundSetDopplerScale(kStartupDopplerScale);
  g_sound.window = mainWindow;
  g_sound.volumeCallback = callback;
  PLsoundFrameBegin();
  // Has to be set before the startup sound below, since ZXsoundPlay returns at once while
  // ZXsoundAvailable is false.
  g_sound.on = true;
  ZXsoundWorkerStart();

  ZXtrace("A3D sound module active\n");
  traceCaps("HW", hw);
  traceCaps("SW", sw);
  ZXtrace("Fallback %i\n", static_cast<i32>(PLsoundFallbackSources()));

  static bool exitRegistered = false;
  // Sound can be shut down and started again, so the static flag keeps the exit handler from being
  // registered twice; a failed registration is tried again at the next start.
  if (!exitRegistered) exitRegistered = std::atexit(ZXsoundShutdown) == 0;

  ZXsoundPlay(kStartupSoundId, 0, 0, 0, 1);
  return true;
}

// Tears down in order of use: the stream and the joined worker first, then the voices, then the
// cache their sources were duplicated from, and the device last. The flag makes a second call,
// such as the one at exit after an explicit shutdown, do nothing.
void ZXsoundShutdown() {
  if (!g_sound.on) return;
  ZXstreamStop();
  ZXsoundWorkerStop();
  ZXsoundReleaseVoices();
  ZXsampleCacheClear();
  g_sound.on = false;
  PLsoundClose();
}

bool ZXsoundAvailable() { return g_sound.on; }

void ZXsoundUpdate() {
  if (!g_sound.on) return;
  ZXstreamRefill();
  PLcdService();  // music played from files streams on
  // Held to the end of the function, because ZXsoundSweepVoices takes no lock of its own.
  ZXsoundLock lock(ZXsoundLockPlaceUpdate);
  // Ends the frame opened by ZXsoundInit or the previous update, then opens the next, so one is
  // open between updates.
  PLsoundFrameEnd();
  PLsoundFrameBegin();
  ZXsoundSweepVoices();
}

void ZXsoundDistanceFactor(f32 factor) {
  if (g_sound.on) PLsoundSetDistanceScale(factor);
}

// The CD music of the settings object: its main state and slots 4 to 8.
// The menus play track 2, the worlds tracks 3 to 6; the current track is
// started again ten seconds after its measured length.
//
// A track without a length (above the disc's last track, or a data track) is
// never started: starting it again every frame would stall a real drive.
#include <algorithm>

#include "engine/core/random.h"
#include "engine/debug/hooks.h"
#include "engine/script/objects.h"
#include "engine/sound/cd_audio.h"
#include "game/world/settings.h"

namespace {

constexpr i32 trackPause = 10;  // seconds after a track's end before it starts again

// The seconds a track plays before it starts again; 0 for a track the table
// does not know.
i32 secondsOf(const settings* self, i32 track) {
  if (track < 1 || track > settings_maxTracks) return 0;
  return self->trackSeconds[track];
}

bool deviceOpen() { return ZXcdInit(); }

}  // namespace

void settings_musicMain(settings* self) {
  if (self->stopped) return;
  self->timeLeft -= ZS_frame_dt;
  if (self->timeLeft > 0) return;
  const i32 seconds = secondsOf(self, self->currentTrack);
  if (seconds == 0) return;  // left alone until the next selectTrack
  self->timeLeft = static_cast<f32>(seconds);
  ZXtrace("$$$ music: track %d again\n", self->currentTrack);
  if (deviceOpen()) ZXcdPlay(static_cast<u32>(self->currentTrack));
}

void settings_readCd(settings* self) {
  if (!deviceOpen() && !ZXcdReopen()) return;
  self->trackCount = static_cast<i32>(std::min<u32>(ZXcdTrackCount(), 0x7fffffff));
  if (self->trackCount <= 2) return;
  self->trackCount = std::min(self->trackCount, settings_maxTracks);
  i32 first = 1;
  for (i32 t = 1; t <= self->trackCount; ++t) {
    if (ZXcdTrackIsAudio(static_cast<u32>(t))) {
      self->trackSeconds[t] = static_cast<i32>(ZXcdTrackLength(static_cast<u32>(t)) / 1000) + trackPause;
    } else if (t == 1) {
      first = 2;
    }
  }
  self->firstTrack = first;
  self->currentTrack = first;
  self->timeLeft = static_cast<f32>(secondsOf(self, first));
}

void settings_playRandomTrack(settings* self) {
  // With fewer than two tracks there is nothing to choose (and no modulus).
  self->currentTrack = self->trackCount < 2 ? self->firstTrack : ZXrandom() % (self->trackCount - 1) + self->firstTrack;
  self->timeLeft = static_cast<f32>(secondsOf(self, self->currentTrack));
}

void settings_stopMusic(settings* self) {
  self->playing = 0;
  if (deviceOpen()) ZXcdStop();
  self->stopped = 1;
  self->timeLeft = static_cast<f32>(secondsOf(self, self->currentTrack));
}

void settings_playMusic(settings* self) {
  if (self->currentTrack > self->trackCount) return;
  const i32 seconds = secondsOf(self, self->currentTrack);
  if (seconds == 0) return;  // a data track
  if (deviceOpen()) ZXcdPlay(static_cast<u32>(self->currentTrack));
  if (self->playing == 0) self->timeLeft = static_cast<f32>(seconds);
  self->playing = 1;
  self->stopped = 0;
}

void settings_selectTrack(settings* self, i32 track) {
  if (self->cd_off != 0) return;
  self->currentTrack = track;
  ZS_slotAs<void(ZS_object*)>(self, settings_slotPlayMusic)(self);
}

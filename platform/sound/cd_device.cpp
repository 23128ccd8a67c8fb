/*
 * Carries out CD commands for numbered devices that all share one drive, built on first use. A
 * device holds just its time format; the disc, the playback and the volume belong to the drive.
 * Status and play read the table of contents anew and convert between the device's format and disc
 * frames. The public functions hold one lock throughout, and the helpers expect it to be held.
 */
#include "platform/sound/cd_device.h"

#include <map>
#include <mutex>

#include "platform/sound/cd_drive.h"
#include "platform/system/system.h"

namespace {

struct Device {
  PLcdTimeFormat format = PLcdTimeFormat::milliseconds;
};

// Not recursive: a public function here that called another would block on its own lock.
std::mutex g_lock;
std::unique_ptr<PLcdDrive> g_drive;
std::map<u32, Device> g_devices;
u32 g_nextDevice = 1;
// The drive's own volume is left alone until the game sets one.
bool g_volumeSet = false;
f32 g_volume = 1.0f;

PLcdDrive& drive() {
  if (!g_drive) {
    g_drive = PLcdFileDrive(PLcdMachineDrive(PLcdDefaultDevicePath),
                            PLprogramDir() + "/" + PLcdMusicFolder);
    // A newly built drive knows nothing of earlier volume calls, so the kept value is applied
    // again.
    if (g_volumeSet) g_drive->setVolume(g_volume);
  }
  return *g_drive;
}

Device* find(u32 device) {
  auto it = g_devices.find(device);
  return it == g_devices.end() ? nullptr : &it->second;
}

u32 readToc(PLcdToc& toc) {
  switch (drive().readToc(toc)) {
    // A ready drive with an empty table counts as having no medium, so after PLcdOk callers may
    // use tracks[0].
    case PLcdDriveStatus::ready: return toc.tracks.empty() ? PLcdErrorNoMedium : PLcdOk;
    case PLcdDriveStatus::busy: return PLcdErrorBusy;
    case PLcdDriveStatus::noMedium: break;
  }
  return PLcdErrorNoMedium;
}

u32 trackEnd(const PLcdToc& toc, u32 track) {
  // Tracks count from 1, so this index is the following track: of three tracks, track 2 ends where
  // tracks[2] starts and track 3 at the lead-out.
  return track < toc.tracks.size() ? toc.tracks[track].start : toc.leadOut;
}

u32 framesToMs(u32 frames) { return static_cast<u32>(u64{frames} * 1000 / PLcdFramesPerSecond); }

u32 framesToMsf(u32 frames) {
  u32 f = frames % PLcdFramesPerSecond, s = frames / PLcdFramesPerSecond;
  // Minutes, seconds and frames from the low byte up: 4580 frames are 61 seconds and 5 frames,
  // giving 0x050101.
  return (s / 60 & 0xFF) | (s % 60) << 8 | f << 16;
}

// A position in the device's time format as a frame of the disc; false when
// it names no track of the disc.
bool toFrame(const PLcdToc& toc, PLcdTimeFormat format, u32 position, u32& frame) {
  if (format == PLcdTimeFormat::milliseconds) {
    frame = toc.tracks[0].start + static_cast<u32>(u64{position} * PLcdFramesPerSecond / 1000);
    return frame <= toc.leadOut;
  }
  u32 track = position & 0xFF;
  if (track < 1 || track > toc.tracks.size()) return false;
  // Track 2 with 1 minute, 30 seconds and 10 frames lies 90 * 75 + 10 = 6760 frames past that
  // track's start. The offset may run into later tracks; only the lead-out bounds it.
  u32 into = ((position >> 8 & 0xFF) * 60 + (position >> 16 & 0xFF)) * PLcdFramesPerSecond +
             (position >> 24 & 0xFF);
  frame = toc.tracks[track - 1].start + into;
  return frame <= toc.leadOut;
}

}  // namespace

void PLcdUseDrive(std::unique_ptr<PLcdDrive> replacement) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_drive = std::move(replacement);
  if (g_drive && g_volumeSet) g_drive->setVolume(g_volume);
}

u32 PLcdOpen(u32* device) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (!device) return PLcdErrorBadDevice;
  drive();
  *device = g_nextDevice++;
  g_devices[*device] = Device{};
  return PLcdOk;
}

u32 PLcdClose(u32 device) {
  std::lock_guard<std::mutex> hold(g_lock);
  // Closing does not stop the drive, so what plays goes on.
  return g_devices.erase(device) ? PLcdOk : PLcdErrorBadDevice;
}

u32 PLcdSetTimeFormat(u32 device, PLcdTimeFormat format) {
  std::lock_guard<std::mutex> hold(g_lock);
  Device* d = find(device);
  if (!d) return PLcdErrorBadDevice;
  d->format = format;
  return PLcdOk;
}

u32 PLcdStatus(u32 device, PLcdItem item, u32 track, u32* value) {
  std::lock_guard<std::mutex> hold(g_lock);
  Device* d = find(device);
  if (!d || !value) return PLcdErrorBadDevice;
  *value = 0;
  PLcdToc toc;
  u32 result = readToc(toc);
  if (item == PLcdItem::mediaPresent) {
    // No disc is a valid answer of 0 here, not an error; a busy drive is still reported as one.
    if (result == PLcdErrorBusy) return result;
    *value = result == PLcdOk;
    return PLcdOk;
  }
  if (result != PLcdOk) return result;
  const u32 count = static_cast<u32>(toc.tracks.size());
  switch (item) {
    case PLcdItem::numberOfTracks:
      *value = count;
      return PLcdOk;
    case PLcdItem::currentTrack:
      *value = drive().currentTrack();
      return PLcdOk;
    case PLcdItem::trackType:
      if (track < 1 || track > count) return PLcdErrorBadTrack;
      *value = toc.tracks[track - 1].audio ? PLcdTrackAudio : PLcdTrackOther;
      return PLcdOk;
    case PLcdItem::length: {
      if (track > count) return PLcdErrorBadTrack;
      u32 frames = track == 0 ? toc.leadOut - toc.tracks[0].start
                              : trackEnd(toc, track) - toc.tracks[track - 1].start;
      *value = d->format == PLcdTimeFormat::milliseconds ? framesToMs(frames) : framesToMsf(frames);
      return PLcdOk;
    }
    case PLcdItem::mediaPresent: break;
  }
  return PLcdErrorBadDevice;
}

u32 PLcdPlay(u32 device, u32 from, u32 to, bool toEnd) {
  std::lock_guard<std::mutex> hold(g_lock);
  Device* d = find(device);
  if (!d) return PLcdErrorBadDevice;
  PLcdToc toc;
  // Has to come before play: the file drive decides in its readToc whether the machine's drive or
  // the files will play.
  if (u32 result = readToc(toc); result != PLcdOk) return result;
  u32 start = 0, end = toc.leadOut;
  if (!toFrame(toc, d->format, from, start)) return PLcdErrorBadTrack;
  if (!toEnd && !toFrame(toc, d->format, to, end)) return PLcdErrorBadTrack;
  // Refuses empty and backward ranges, and a start at the lead-out, which toFrame lets through.
  if (end <= start) return PLcdErrorBadTrack;
  return drive().play(start, end) ? PLcdOk : PLcdErrorDrive;
}

u32 PLcdStop(u32 device) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (!find(device)) return PLcdErrorBadDevice;
  return drive().stop() ? PLcdOk : PLcdErrorDrive;
}

void PLcdService() {
  std::lock_guard<std::mutex> hold(g_lock);
  // Uses g_drive directly, so that the call made each frame does not build a drive nobody has
  // asked for.
  if (g_drive) g_drive->service();
}

void PLcdSetVolume(f32 gain) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_volume = gain < 0.0f ? 0.0f : gain > 1.0f ? 1.0f : gain;
  g_volumeSet = true;
  drive().setVolume(g_volume);
}

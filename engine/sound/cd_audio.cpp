/*
 * Plays disc tracks through one device handle in g_cd, while a poll thread looks whether a disc is
 * in the drive. ZXcdInit or ZXcdReopen opens the device and starts the thread; ZXcdClose ends
 * both. ZXcdTrackCount and ZXcdPlay go by the thread's last answer instead of waiting for a new
 * one, and renew its countdown so that it looks again.
 */
#include "engine/sound/cd_audio.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/script/engine_vars.h"
#include "platform/sound/cd_device.h"
#include "platform/system/thread_priority.h"

namespace {

constexpr i32 kPollsAfterRequest = 2;
constexpr u32 kPollPeriodMs = 1000;

struct CdAudio {
  u32 device = 0;  // 0: not open
  bool openAttempted = false;
  bool openResult = false;
  // Written by the poll thread, read by the main thread.
  std::atomic<bool> mediaPresent{true};
  std::atomic<bool> mediaChanged{true};
  std::atomic<i32> pollCountdown{kPollsAfterRequest};
  bool playing = false;
  bool paused = false;  // nothing sets it
  u32 currentTrack = 0;
  u32 pausedPosition = 0;
  std::thread poll;
  std::atomic<bool> quit{false};
  std::mutex sleepLock;  // only for waking the poll thread at close
  std::condition_variable wake;
};

CdAudio g_cd;

// The engine variable that this module has always registered for the blitter.
const bool g_alphaBlitRegistered = [] {
  ZXvarSetByIndex(ZXvarRegister("alpha_blit"), 1);
  return true;
}();

void pollThread(u32 device) {
  PLthreadSetPriority(PLthreadPriority::lowest);
  while (!g_cd.quit) {
    if (g_cd.pollCountdown > 0) {
      u32 present = 0;
      u32 result = PLcdStatus(device, PLcdItem::mediaPresent, 0, &present);
      // A busy drive counts as one with a disc; after any other error the disc counts as absent.
      if (result != PLcdOk) present = result == PLcdErrorBusy;
      g_cd.mediaPresent = present != 0;
      if (!present) g_cd.mediaChanged = true;
      --g_cd.pollCountdown;
    }
    std::unique_lock<std::mutex> sleep(g_cd.sleepLock);
    // The wait tests quit before it sleeps, so a close that came earlier ends the thread at once,
    // and a stray wake-up does not shorten the pause.
    g_cd.wake.wait_for(sleep, std::chrono::milliseconds(kPollPeriodMs), [] { return g_cd.quit.load(); });
  }
}

void stopPollThread() {
  if (!g_cd.poll.joinable()) return;
  {
    // Without the lock, quit could be set and notified between the thread's test and its sleep;
    // the wake-up would be lost and the join could last the full second.
    std::lock_guard<std::mutex> sleep(g_cd.sleepLock);
    g_cd.quit = true;
  }
  g_cd.wake.notify_all();
  g_cd.poll.join();
}

bool openDevice() {
  // Assigning to a std::thread that is still joinable terminates the program, so a running poll
  // thread has to be joined before the new one is stored.
  ZXcdClose();
  u32 device = 0;
  if (PLcdOpen(&device) != PLcdOk) return false;
  g_cd.device = device;
  static bool exitRegistered = false;
  // Destroying a joinable std::thread terminates the program as well, hence the close at exit. It
  // is registered once, however often the device is opened.
  if (!exitRegistered) exitRegistered = std::atexit(ZXcdClose) == 0;
  // Stopping an earlier thread leaves this true, and the new thread would then leave its loop at
  // once.
  g_cd.quit = false;
  // A device opened again is asked about its disc afresh: what the last
  // one's polls left may be stale.
  g_cd.pollCountdown = kPollsAfterRequest;
  g_cd.poll = std::thread(pollThread, device);
  return true;
}

u32 status(PLcdItem item, u32 track) {
  u32 value = 0;
  return PLcdStatus(g_cd.device, item, track, &value) == PLcdOk ? value : 0;
}

}  // namespace

bool ZXcdInit() {
  if (!g_cd.openAttempted) {
    g_cd.openAttempted = true;
    g_cd.openResult = openDevice();
  }
  return g_cd.openResult;
}

bool ZXcdReopen() { return openDevice(); }

u32 ZXcdTrackCount() {
  g_cd.pollCountdown = kPollsAfterRequest;
  return g_cd.mediaPresent ? status(PLcdItem::numberOfTracks, 0) : 0;
}

u32 ZXcdTrackLength(u32 track) {
  // ZXcdPlay and ZXcdResume set the track format on the same device, so the unit is set anew
  // before the length is asked.
  PLcdSetTimeFormat(g_cd.device, PLcdTimeFormat::milliseconds);
  return status(PLcdItem::length, track);
}

bool ZXcdTrackIsAudio(u32 track) { return status(PLcdItem::trackType, track) == PLcdTrackAudio; }

void ZXcdPlay(u32 track) {
  if (!g_cd.mediaPresent) return;
  PLcdSetTimeFormat(g_cd.device, PLcdTimeFormat::tmsf);
  if (g_cd.playing && status(PLcdItem::currentTrack, 0) == track) return;
  g_cd.pollCountdown = kPollsAfterRequest;
  const u32 tracks = status(PLcdItem::numberOfTracks, 0);
  // With 12 tracks, track 3 plays up to the start of track 4, while track 12 has no next start and
  // runs to the end. A failed count reads as 0 and takes the second way too.
  if (track < tracks)
    PLcdPlay(g_cd.device, PLcdTmsf(track, 0, 0, 0), PLcdTmsf(track + 1, 0, 0, 0), false);
  else
    PLcdPlay(g_cd.device, PLcdTmsf(track, 0, 0, 0), 0, true);
  g_cd.playing = true;
  g_cd.paused = false;
  g_cd.currentTrack = track;
}

void ZXcdStop() {
  PLcdStop(g_cd.device);
  g_cd.playing = false;
  g_cd.paused = false;
}

void ZXcdResume() {
  if (!g_cd.paused) return;
  PLcdSetTimeFormat(g_cd.device, PLcdTimeFormat::tmsf);
  const u32 tracks = status(PLcdItem::numberOfTracks, 0);
  if (g_cd.currentTrack < tracks)
    PLcdPlay(g_cd.device, g_cd.pausedPosition, PLcdTmsf(g_cd.currentTrack + 1, 0, 0, 0), false);
  else
    PLcdPlay(g_cd.device, g_cd.pausedPosition, 0, true);
  g_cd.playing = true;
  g_cd.paused = false;
}

void ZXcdClose() {
  // The thread still uses the handle, so it has to be gone before the device is closed.
  stopPollThread();
  if (g_cd.device) PLcdClose(g_cd.device);
  g_cd.device = 0;
  g_cd.playing = false;
}

bool ZXcdMediaPresent() { return g_cd.mediaPresent; }

bool ZXcdMediaChanged() { return g_cd.mediaChanged; }

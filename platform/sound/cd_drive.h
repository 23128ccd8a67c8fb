// The CD drive beneath the CD-audio device (platform/sound/cd_device.h): the
// machine's drive, or one that a test puts in its place.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/types.h"

// Positions on the disc are frames from the start of the disc, 75 a second.
constexpr u32 PLcdFramesPerSecond = 75;

struct PLcdTrack {
  u32 start;  // frame where the track starts
  bool audio;
};

// Table of contents; tracks are numbered from 1 in this order.
struct PLcdToc {
  std::vector<PLcdTrack> tracks;
  u32 leadOut = 0;  // frame where the last track ends
};

enum class PLcdDriveStatus { ready, noMedium, busy };

class PLcdDrive {
 public:
  virtual ~PLcdDrive() = default;
  // The disc's table of contents when one is in the drive; a machine without
  // a drive is a drive without a medium.
  virtual PLcdDriveStatus readToc(PLcdToc& toc) = 0;
  // Plays the audio between two frames, through the drive's own audio output.
  virtual bool play(u32 startFrame, u32 endFrame) = 0;
  virtual bool stop() = 0;
  // The track at the drive's play position; 0 when it cannot tell.
  virtual u32 currentTrack() = 0;
  // Volume of the drive's audio output, 0..1.
  virtual void setVolume(f32 gain) = 0;
  // Called once a frame: a drive that streams what it plays reads on.
  virtual void service() {}
};

// The machine's drive at a device path (the CD-ROM ioctls of Linux).
std::unique_ptr<PLcdDrive> PLcdMachineDrive(const char* devicePath);
constexpr const char* PLcdDefaultDevicePath = "/dev/cdrom";

// The game's music as files, for a machine without the game's CD: the audio
// tracks PLcdFirstMusicTrack..PLcdLastMusicTrack as 16-bit PCM WAV files
// (PLcdMusicFileName) in the music folder next to the program. The drive asks
// `machine` first; while that has no disc, and the folder holds at least one
// readable track, it reports a disc of a data track 1 and the files as audio
// tracks, and plays them through the open sound device (platform/sound/sound_device.h).
// A missing or unreadable file leaves its track out: as the last tracks they
// are not on the disc, below a present one they are data tracks, so that the
// later tracks keep their numbers.
constexpr u32 PLcdFirstMusicTrack = 2;
constexpr u32 PLcdLastMusicTrack = 6;
constexpr const char* PLcdMusicFolder = "music";
// "track02.wav" .. "track06.wav".
std::string PLcdMusicFileName(u32 track);
std::unique_ptr<PLcdDrive> PLcdFileDrive(std::unique_ptr<PLcdDrive> machine, std::string folder);

// Puts a drive in place of the machine's; null goes back to the machine's drive.
void PLcdUseDrive(std::unique_ptr<PLcdDrive> drive);

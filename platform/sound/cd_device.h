// The CD-audio device: a small command set in the manner of the multimedia
// CD-audio device the game was written for (open shareable, status items,
// time formats, play from and to, stop, close), over the machine's CD drive
// (platform/sound/cd_drive.h). A machine without a CD drive has a drive with no
// medium: the device opens, and asks for the disc fail with PLcdErrorNoMedium.
//
// Every call may come from any thread.
#pragma once

#include "base/types.h"

enum class PLcdItem { mediaPresent, numberOfTracks, length, trackType, currentTrack };
enum class PLcdTimeFormat { milliseconds, tmsf };

// Answers of PLcdItem::trackType.
constexpr u32 PLcdTrackAudio = 1;
constexpr u32 PLcdTrackOther = 2;

// Results: 0 is success.
constexpr u32 PLcdOk = 0;
constexpr u32 PLcdErrorNoMedium = 1;
constexpr u32 PLcdErrorBadDevice = 2;
constexpr u32 PLcdErrorBadTrack = 3;
constexpr u32 PLcdErrorDrive = 4;
// The drive is held by another program: a medium is in it, but it cannot be asked.
constexpr u32 PLcdErrorBusy = 303;

// A position in the TMSF time format: track, then minutes, seconds and frames into the track.
constexpr u32 PLcdTmsf(u32 track, u32 minutes, u32 seconds, u32 frames) {
  return (track & 0xFF) | (minutes & 0xFF) << 8 | (seconds & 0xFF) << 16 | (frames & 0xFF) << 24;
}

// Opens the device; its id goes to *device. The time format starts as milliseconds.
u32 PLcdOpen(u32* device);
u32 PLcdClose(u32 device);
// Asks one status item; track counts for length and trackType (length 0
// means the whole disc). A length is given in the device's time format
// (milliseconds, or for TMSF minutes, seconds and frames in bytes 0 to 2).
u32 PLcdStatus(u32 device, PLcdItem item, u32 track, u32* value);
u32 PLcdSetTimeFormat(u32 device, PLcdTimeFormat format);
// Plays from a position to another (toEnd: to the end of the disc), both in
// the device's time format; milliseconds count from the start of the disc.
u32 PLcdPlay(u32 device, u32 from, u32 to, bool toEnd);
u32 PLcdStop(u32 device);

// Volume of the CD audio (the mixer's CD line), 0..1.
void PLcdSetVolume(f32 gain);
// Once a frame: the drive reads on in what it streams (music from files).
void PLcdService();

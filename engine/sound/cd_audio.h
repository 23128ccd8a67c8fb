// CD audio: plays the audio tracks of the disc in the CD drive through the
// CD-audio device (platform/sound/cd_device.h). A thread of lowest priority asks the
// drive once a second whether a disc is in it, for two polls after each track
// count or play request. On a machine without a drive the device answers as
// a drive without a disc.
#pragma once

#include "base/types.h"

// Opens the device on the first call; later calls give the first call's result.
bool ZXcdInit();
// Opens the device again (closing it first when it is open).
bool ZXcdReopen();
// Number of tracks; 0 without a disc or on error. Renews the polling.
u32 ZXcdTrackCount();
// Length of a track in milliseconds; 0 on error.
u32 ZXcdTrackLength(u32 track);
bool ZXcdTrackIsAudio(u32 track);
// Plays a track from its start to the start of the next one (the last track
// to the end of the disc); nothing when that track plays already, or without a disc.
void ZXcdPlay(u32 track);
void ZXcdStop();
// Plays on from where the CD was paused; nothing pauses it, so it does nothing.
void ZXcdResume();
// Stops the poll thread and closes the device; runs at exit.
void ZXcdClose();

// What the last poll found: a disc is in the drive; a poll found none since the start.
bool ZXcdMediaPresent();
bool ZXcdMediaChanged();

// Video playback onto the front surface: full screen, with its sound, until
// the video ends or a key goes down. Playback blocks the main thread.
#pragma once

#include "base/types.h"
#include "engine/script/strings.h"
#include "graphics/surfaces/com_holder.h"

// A stop test: called after every picture shown; true ends playback.
using ZXvideoStopTest = bool (*)();

// Plays the file named by the script string onto the open driver's front
// surface, stopped by a key. True when it played to its end.
bool ZXplayVideo(const ZS_string* name);
// Polls the input devices once: true when a key went down in this poll.
bool ZXvideoKeyPressed();
// Plays the file (a Windows-1252 name) stretched onto the whole target
// surface, its sound through the sound device. True when it played to its
// end; false when the stop test ended it, when the file turned out to be cut
// off or damaged (after what it holds was shown), or at once when it cannot start:
// no target surface, no DirectDraw object in use, a missing or damaged file,
// no picture in it.
bool ZXvideoPlay(const ZXcomHolder* target, const char* name, ZXvideoStopTest stop);

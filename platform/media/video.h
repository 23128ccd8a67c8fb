// Video files: their pictures decoded through FFmpeg and scaled into a pixel
// buffer of the caller's, and their sound track played through the sound
// device (platform/sound/sound_source.h).
//
// The picture and the sound track are read by two objects, each with its own
// reader of the file, so that neither waits for the other's packets. Times are
// milliseconds from the first picture; the caller shows each picture when its
// time has come and keeps the sound fed (PLvideoSoundUpdate) meanwhile.
#pragma once

#include "base/types.h"
#include "platform/video/direct_draw.h"

struct PLvideo;
struct PLvideoSound;

// Opens the file's picture (a Windows-1252 name; backslashes and case as the
// file layer translates them). Null when the file is missing, is no media
// file or has no video stream that can be decoded; PLvideoError says which.
PLvideo* PLvideoOpen(const char* name);
void PLvideoClose(PLvideo* video);
const char* PLvideoError();

// Decodes the next picture; false at the end of the video. timeMs receives
// when it is due, counted from the first picture.
bool PLvideoNextFrame(PLvideo* video, f64* timeMs);
// After the last picture: whether the video was whole, every packet read and
// decoded and as many pictures as its header announces (a file that is cut
// off or damaged plays what it has and is not whole).
bool PLvideoWasWhole(const PLvideo* video);
// Scales the last decoded picture onto the whole buffer: 16 bits (565 or
// 555), 24 or 32 bits by the format's masks. False for other formats (a
// palette) and before the first picture.
bool PLvideoDrawFrame(PLvideo* video, u8* pixels, i32 pitch, u32 width, u32 height, const PLpixelFormat& format);

// Starts the file's sound track through the open sound device. Null without a
// device or without a sound track that can be decoded: the video then plays
// silent.
PLvideoSound* PLvideoSoundStart(const char* name);
// Decodes as far as has been played since the last call (silence after the
// end of the track). Call it at least once a second.
void PLvideoSoundUpdate(PLvideoSound* sound);
void PLvideoSoundStop(PLvideoSound* sound);

// Sound sources of the output device (platform/sound/sound_device.h).
//
// A source holds PCM wave data and plays it with a gain, a gain per output
// channel (the pan) and a pitch. Its data is filled by locking a range,
// writing it and unlocking it. A duplicate shares the data of its original
// and plays on its own; the data lives until its last source is released.
//
// A streaming source (PLsoundSourceStreaming) plays its data as a ring, over
// and over, while the caller rewrites the part that has been played; its
// position tells how far the ring has played.
#pragma once

#include "base/types.h"

struct PLsoundSource;

// PCM: channels × bits / 8 bytes per frame; 8-bit samples are unsigned, 16-bit signed.
struct PLwaveFormat {
  u32 rate;
  u16 channels;
  u16 bitsPerSample;
};

constexpr u32 PLsoundSourceStreaming = 4;

// Null when no device is open.
PLsoundSource* PLsoundSourceCreate(u32 flags);
// Mono or stereo, 8 or 16 bits, a rate of at least 1 Hz; set before the data is allocated.
bool PLsoundSourceSetFormat(PLsoundSource* source, const PLwaveFormat& format);
PLwaveFormat PLsoundSourceFormat(const PLsoundSource* source);
// Allocates wave data of the given size, filled with silence.
bool PLsoundSourceAllocate(PLsoundSource* source, u32 bytes);
u32 PLsoundSourceSize(const PLsoundSource* source);
// The bytes of a range of the data, to be written until the unlock; null when
// the range is not inside the data. Fill a source before duplicating it.
u8* PLsoundSourceLock(PLsoundSource* source, u32 offset, u32 bytes);
void PLsoundSourceUnlock(PLsoundSource* source, u32 offset, u32 bytes);

// A new source over the same data; null when there is none to share.
PLsoundSource* PLsoundSourceDuplicate(PLsoundSource* source);
void PLsoundSourceRelease(PLsoundSource* source);

void PLsoundSourceSetGain(PLsoundSource* source, f32 gain);
void PLsoundSourceSetChannelGains(PLsoundSource* source, f32 left, f32 right);
void PLsoundSourceSetPitch(PLsoundSource* source, f32 pitch);

// Plays from the start (once, or looping); false when it cannot play.
bool PLsoundSourcePlay(PLsoundSource* source, bool loop);
void PLsoundSourceStop(PLsoundSource* source);
bool PLsoundSourceIsPlaying(PLsoundSource* source);
// Play position in bytes of the data (within the ring for a streaming source).
u32 PLsoundSourcePosition(PLsoundSource* source);

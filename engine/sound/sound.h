// Sound output: one-shot sounds by entry id with volume, pan and pitch,
// tracked as voices, and the per-frame update. Volumes are in 1/100 dB (0
// full, -10000 silent) and give the gain 2^(volume / 600); pans run from
// -10000 (left) to 10000 (right).
//
// The sample cache is engine/sound/sample_cache.h, the music stream
// engine/sound/music_stream.h, the lock and the worker thread
// engine/sound/sound_lock.h and engine/sound/sound_worker.h.
#pragma once

#include "base/types.h"

using ZXsoundVolumeCallback = void (*)(i32 volume);

constexpr u32 ZXsoundMaxVoices = 32;
constexpr i32 ZXsoundVolumeSilent = -10000;
constexpr i32 ZXsoundPanRange = 10000;

// Starts sound output on the main window (an opaque handle). With "nosound"
// in ZXOPTIONS, or when no output device opens, sound stays off and every
// sound operation does nothing. The volume callback is kept, never called.
bool ZXsoundInit(void* mainWindow, ZXsoundVolumeCallback callback);
// Ends sound output at exit (registered by ZXsoundInit); sound is off after it.
void ZXsoundShutdown();
bool ZXsoundAvailable();

// Plays a one-shot sound; frequency 0 plays at the entry's own rate. At most
// one voice of an id starts in a frame, and at most 32 voices play at once.
// The flag has no effect.
void ZXsoundPlay(u32 id, i32 volume, i32 pan, u32 frequency, u8 flag);
// True when a voice of the id started in this frame, or when one plays and
// has not passed 80 percent of its sample.
bool ZXsoundIsPlaying(u32 id);
// Once a frame on the main thread: refills the music stream, hands the
// frame's changes to the device and releases the voices that have finished.
void ZXsoundUpdate();
// The scale of the distance model (behind the native "sounddistancescale").
void ZXsoundDistanceFactor(f32 factor);

u32 ZXsoundVoiceCount();

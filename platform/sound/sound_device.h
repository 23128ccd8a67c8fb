// The sound output device over OpenAL Soft.
//
// The engine plays one-shot samples in two channels with gain, pan and pitch,
// and one streamed music source; it needs no 3D sources and no listener. The
// device mixes everything in software into two channels, which is what it
// reports in its capabilities. Sources are in platform/sound/sound_source.h.
#pragma once

#include "base/types.h"

struct PLsoundCaps {
  u32 flags;           // PLsoundCapsHardware3d when 3D sound is mixed by the sound card
  u32 outputChannels;  // channels of the output
  u32 minRate;         // lowest and highest sample rate a source takes
  u32 maxRate;
  u32 max2dBuffers;  // sources that can play at once
  u32 max3dBuffers;  // 3D sources: none, the engine plays none
};
constexpr u32 PLsoundCapsHardware3d = 0x8;

// Opens the default output device (or the loopback device, see below) and
// makes it current. The window is the game's main window; OpenAL needs none.
bool PLsoundOpen(void* window);
// Closes the device; every source must have been released before.
void PLsoundClose();
bool PLsoundIsOpen();

// Capabilities of the open device: what the sound card does for us (nothing
// in hardware, everything is mixed in software) and what the mixer offers.
PLsoundCaps PLsoundHardwareCaps();
PLsoundCaps PLsoundSoftwareCaps();
// Sources that fell back from hardware to software mixing: none, there is no hardware mixing.
u32 PLsoundFallbackSources();

// A frame of source changes: changes between begin and end reach the mixer
// together at the end. Starting and stopping take effect at once.
void PLsoundFrameBegin();
void PLsoundFrameEnd();

// Gain of everything the device plays (the mixer's master and wave volumes), 0..1.
void PLsoundSetOutputGain(f32 gain);
f32 PLsoundOutputGain();
// Scale of distances and of the Doppler shift of 3D sources. Nothing plays in
// 3D, so both are only kept.
void PLsoundSetDistanceScale(f32 scale);
f32 PLsoundDistanceScale();
void PLsoundSetDopplerScale(f32 scale);

// Tests: makes the next PLsoundOpen open OpenAL Soft's loopback device, which
// mixes only when asked, into memory: two channels of floats at the given
// rate. Rate 0 goes back to the real device.
void PLsoundUseLoopback(u32 rate);
// Mixes the next frames of the loopback device, left and right interleaved;
// false when the open device is not the loopback device.
bool PLsoundRenderLoopback(f32* out, u32 frames);

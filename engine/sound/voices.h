// The voice table: the one-shot sounds that play, in start order.
#pragma once

#include "base/types.h"

struct PLsoundSource;

struct ZXsoundVoice {
  PLsoundSource* source;  // a duplicate of a cached source
  u32 id;
  u8 startedThisFrame;
};

// Step of the per-frame update: keeps the voices started in this frame and
// releases those that have stopped. Under the sound lock.
void ZXsoundSweepVoices();
// Stops and releases every voice.
void ZXsoundReleaseVoices();

// The internet simulator: while the environment variable INETSIM exists,
// asynchronous packets leave late and unguaranteed ones are dropped at
// random, to imitate an internet connection.
#pragma once

#include "base/types.h"

struct ZXnetSimSettings {
  bool on;
  i32 guaranteedMinMs;
  i32 guaranteedMaxMs;
  i32 unguaranteedMinMs;
  i32 unguaranteedMaxMs;
  i32 dropPercent;
};

const ZXnetSimSettings& ZXnetSim();
// Reads INETSIM once at start-up: up to five comma-separated numbers in the
// order above; a missing one keeps its default (100, 1500, 100, 1500, 25).
void ZXnetSimReadSettings();
ZXnetSimSettings ZXnetSimParse(const char* value);
// The delay for a draw r of 0..99: min + (max - min) * r * r / 10000.
u32 ZXnetSimDelay(bool guaranteed, i32 r);

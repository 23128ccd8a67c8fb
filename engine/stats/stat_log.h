// The statistics log: per-frame maxima, totals and keyed counts over the run,
// written to a file at exit when ZXOPTIONS holds "stat".
#pragma once

#include "engine/core/types.h"

constexpr i32 ZXstatLogMax = 50;

i32 ZXstatRegister(const char* name);
void ZXstatAdd(i32 index, i32 value);
void ZXstatSample(i32 index, u32 low, u32 high);
void ZXstatSampleTimed(i32 index, i32 value, u32 low, u32 high);
i32 ZXstatGet(i32 index);
void ZXstatFrameEnd();
bool ZXstatLogOn();

// The millisecond clock of the whole program (u32, wraps; users subtract readings).
#pragma once

#include "platform/system/clock.h"

inline u32 ZXtimeMs() { return PLclockMs(); }
inline f64 ZXtimeMsDouble() { return PLclockMsFine(); }

// The statistics log: per-frame maxima, totals and keyed counts over the run,
// written to a text file at exit when ZXOPTIONS holds "stat".
//
// The file is "<date>/<time>.log" (local "%Y-%m-%d" and "%H-%M-%S"; a second
// log of the same second "<time>-2.log", and so on) in the statistics
// folder, "knallfix/stats" in the user's data folder. When the log is off its
// functions still count, but nothing is written.
#pragma once

#include <string>

#include "base/types.h"

constexpr i32 ZXstatLogMax = 50;

// Index of a new counter; -1 once all ZXstatLogMax are taken (every function
// ignores an index outside the registered ones).
i32 ZXstatRegister(const char* name);
// Summed: the value goes into the frame's value and the total.
void ZXstatAdd(i32 index, i32 value);
// Keyed: the key (high << 32) + low is counted in the running frame.
void ZXstatSample(i32 index, u32 low, u32 high);
// Keyed with values: both of the above.
void ZXstatSampleTimed(i32 index, i32 value, u32 low, u32 high);
// The value of the last completed frame; 0 for an index outside the registered ones.
i32 ZXstatGet(i32 index);
// Closes the frame: maxima, last values and keyed maxima, then the frame count.
void ZXstatFrameEnd();

// Run by a static initialiser: with "stat" in ZXOPTIONS the log is switched
// on and ZXstatDump runs at exit.
void ZXstatInit();
// Switches the log on, its time counted from now.
void ZXstatLogStart();
bool ZXstatLogOn();
std::string ZXstatLogFolder();
// Writes the log file when the log is on and at least one frame was counted.
void ZXstatDump();

// Test hooks: the number of registered counters, and forgetting (with what
// they counted) every counter registered after the first `count`.
i32 ZXstatCount();
void ZXstatForgetAfter(i32 count);

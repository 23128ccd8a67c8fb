// Statistics-page counters: named values with a five-frame history.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

class CStatCounter {
 public:
  using Callback = void (*)();
  // Links the counter into the list in registration order; minimum, maximum
  // and steps describe the display range and are not kept.
  CStatCounter(const char* name, f32 minimum, f32 maximum, i32 steps, Callback callback = nullptr);
  CStatCounter(const CStatCounter&) = delete;
  CStatCounter& operator=(const CStatCounter&) = delete;
  ~CStatCounter();

  void set(f32 value) { current = value; }
  void add(f32 value) { current += value; }
  f32 average() const;

  CStatCounter* next = nullptr;
  CStatCounter* previous = nullptr;
  const char* name;
  f32 current = 0.0f;
  Callback callback;
  f32 history[5] = {};
  i32 historyIndex = 1;

  static CStatCounter* first();
};

// After every frame: shifts every counter's value into its history and runs
// the callbacks, then ends the frame of the statistics log.
void ZXstatPageFrame();

// The statistics page, shown while its flag is set (NumLock flips it).
void ZXstatsToggle();
bool ZXstatsPageShown();
// The page's text: one line per counter in ascending byte order of the names,
// "%-*s %8.2f" with the width of the longest name and the average of the
// counter's five history values.
std::vector<std::string> ZXstatPageLines();

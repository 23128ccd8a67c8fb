// The render driver of the shell's tests: the recording driver with one
// 640 x 480 16-bit mode, registered as "test driver" ("test/driver"), whose
// open succeeds or fails as told.
#pragma once

struct TestDriverCalls {
  int opens;
  int closes;
  int presents;
  int reactivations;
  int evictions;
};

// The calls since the last testDriverRegister, counted from the recording.
TestDriverCalls testDriverCalls();

void testDriverRegister(bool openSucceeds);

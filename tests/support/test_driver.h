// A render driver for tests: one 640 x 480 16-bit mode, entries that count
// their calls, an open that succeeds or fails as told.
#pragma once

struct TestDriverCalls {
  int opens;
  int closes;
  int presents;
  int reactivations;
  int evictions;
};

extern TestDriverCalls g_testDriverCalls;

// Registers the driver as "test driver" with id "test/driver".
void testDriverRegister(bool openSucceeds);

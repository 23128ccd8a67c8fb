// Counts four frames into the statistics log under the test clock, 500 ms
// each, and ends; the log is written at exit when ZXOPTIONS holds "stat",
// into the data folder named by the argument.

#include <cstdlib>

#include "engine/stats/counters.h"
#include "engine/stats/stat_log.h"
#include "platform/system/clock.h"

int main(int argc, char** argv) {
  if (argc > 1) setenv("XDG_DATA_HOME", argv[1], 1);
  PLtestClockInstall();
  if (ZXstatLogOn()) ZXstatLogStart();  // count the run's time on the test clock
  ZXstatRegister("stat log test: a counter that is registered and never counts");
  i32 summed = ZXstatRegister("stat log test: summed");
  i32 keyed = ZXstatRegister("stat log test: keyed");
  i32 timed = ZXstatRegister("stat log test: timed");

  const i32 sums[4] = {3, 5, 0, 2};
  for (int frame = 0; frame < 4; ++frame) {
    ZXstatAdd(summed, sums[frame]);
    int ones = frame == 0 ? 3 : frame == 1 ? 1 : 0;
    for (int i = 0; i < ones; ++i) ZXstatSample(keyed, 1, 2);
    int sevens = frame == 0 ? 1 : frame == 1 ? 2 : 0;
    for (int i = 0; i < sevens; ++i) ZXstatSample(keyed, 7, 0x80000000u);
    int samples = frame == 0 ? 2 : frame == 1 ? 1 : 0;
    for (int i = 0; i < samples; ++i) ZXstatSampleTimed(timed, 10, 0xABC, 0);
    PLtestClockAdvance(500);
    ZXstatPageFrame();
  }
  return 0;
}

#include "tests/support/test_driver.h"

#include "tests/support/memory_driver.h"
#include "tests/support/recording_driver.h"

namespace {

bool refuse(PLwindow*, i32, i32, u32) { return false; }

}  // namespace

TestDriverCalls testDriverCalls() {
  const RecordingDriver& d = recordingDriver();
  return {d.count("OpenFullscreen"), d.count("Close"), d.count("Present"), d.count("Reactivate"),
          d.count("EvictTextures")};
}

void testDriverRegister(bool openSucceeds) {
  RecordingDriver& d = recordingDriver();
  if (!openSucceeds) d.behaviour.openFullscreen = refuse;
  // Counted as hardware: the interim driver choice then prefers it to the
  // software driver that the start-up registers after it.
  if (ZXrenderDriver* record = ZXrenderGetDriver(d.add("test driver", "test/driver", {{640, 480, ZXdepth16, 0}})))
    record->hardware = 1;
}

#include "tests/support/test_driver.h"

#include "platform/system/registry.h"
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
  // The counts start from here, whatever used the recording driver before.
  d.calls.clear();
  d.behaviour.openFullscreen = openSucceeds ? memoryDriverEntries().openFullscreen : refuse;
  // Counted as hardware, and stored as the default: the interim driver
  // choice then takes it, not the software driver nor the OpenGL device
  // that the start-up registers after it.
  if (ZXrenderDriver* record = ZXrenderGetDriver(d.add("test driver", "test/driver", {{640, 480, ZXdepth16, 0}})))
    record->hardware = 1;
  PLregKey key;
  if (PLregCreateKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix\\renderInit", &key) == PLregOk)
    PLregSetValue(key, "default", PLregText, "test-driver", 12);
}

// The capture of the next device object that changes.

#include "engine/input/capture.h"

#include <cstdlib>

#include "engine/input/devices.h"
#include "engine/input/signals.h"
#include "engine/shell/shell_state.h"
#include "platform/input/input_formats.h"

namespace {

constexpr i32 kAxisMove = 8000;
constexpr i32 kRelativeMove = 10;
// Every absolute axis of every slot fits.
constexpr i32 kRecordCapacity = ZXinputSlotCount * PLjoyAxisCount;

struct AxisRecord {
  i32 slot;
  i32 value;
  u32 offset;
};

AxisRecord g_records[kRecordCapacity];
i32 g_recordCount = -1;  // -1: the capture starts afresh
PLinputEvent g_events[ZXinputBufferedEvents];

AxisRecord* findRecord(i32 slot, u32 offset) {
  for (i32 i = 0; i < g_recordCount; ++i)
    if (g_records[i].slot == slot && g_records[i].offset == offset) return &g_records[i];
  return nullptr;
}

void record(i32 slot, i32 value, u32 offset) {
  // Axes beyond the capacity are dropped.
  if (g_recordCount < kRecordCapacity) g_records[g_recordCount++] = {slot, value, offset};
}

// Little-endian; the top byte is widened unsigned so that the shift cannot run into the sign bit.
i32 readI32(const u8* bytes) {
  return static_cast<i32>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<u32>(bytes[3]) << 24);
}

// Where every absolute axis stands when the capture starts.
void recordAxes() {
  // Set even when no device answers, so the starting positions are taken once per capture. Axes of
  // a device that cannot be read get theirs from their first event, in qualifies.
  g_recordCount = 0;
  u8 state[PLjoyStateSize];
  for (i32 slot = 0; slot < ZXinputSlotCount; ++slot) {
    ZXinputDevice* d = ZXinputDeviceAt(slot);
    if (!d || !ZXinputReadState(*d, state, sizeof state)) continue;
    PLinputObjectInfo info;
    for (u32 i = 0; PLinputObjectAt(d->device, i, &info); ++i)
      if (info.type == PLinputObjectType::absoluteAxis) record(slot, readI32(state + info.offset), info.offset);
  }
}

// The index of the object in its device's list (its negative half for an axis).
i32 objectIndex(const ZXinputDevice& d, u32 offset) {
  for (i32 n = 0; n < d.objectCount; ++n)
    if ((ZXinputObjectCode(d, n) & ZXinputOffsetMask) == offset) return n;
  return -1;
}

// Whether the event is a capture; positive: a movement toward the axis's "+" half.
bool qualifies(i32 slot, const PLinputObjectInfo& info, i32 value, bool* positive) {
  switch (info.type) {
    case PLinputObjectType::pushButton:
    case PLinputObjectType::toggleButton:
      *positive = false;
      // Only a press counts, not a release.
      return value & PLinputPressed;
    case PLinputObjectType::absoluteAxis: {
      AxisRecord* r = findRecord(slot, info.offset);
      // An axis with no known position takes this event as its start, so its first event is never
      // a capture.
      if (!r) {
        record(slot, value, info.offset);
        return false;
      }
      *positive = value > r->value;
      // Widened to 64 bits because the difference of two i32 values can overflow. From 1000, a
      // move to 9000 is not enough, 9001 is.
      return std::abs(static_cast<i64>(value) - r->value) > kAxisMove;
    }
    case PLinputObjectType::relativeAxis:
      *positive = value > 0;
      // Judged per event, not summed: several movements of 5 never qualify.
      return value < -kRelativeMove || value > kRelativeMove;
    default:
      return false;
  }
}

void clearLastValues() {
  for (i32 n = 0; n < ZXsignalCount; ++n) {
    ZXsignal& s = *ZXinputSignalAt(n);
    if (s.name.empty()) continue;
    for (ZXbinding& b : s.bindings) b.last = 0;
  }
}

}  // namespace

// The first call records where the axes stand; later calls compare against the same positions, so
// a slow movement over many frames still counts. The first qualifying event in slot order wins and
// the rest of its batch is discarded. The outputs are written only on success.
bool ZXinputCaptureChange(u32* device, u32* object) {
  PLinputPump();
  if (g_recordCount < 0) recordAxes();
  for (i32 slot = 0; slot < ZXinputSlotCount; ++slot) {
    ZXinputDevice* d = ZXinputDeviceAt(slot);
    if (!d) continue;
    u32 count = ZXinputReadEvents(*d, g_events, ZXinputBufferedEvents);
    for (u32 k = 0; k < count; ++k) {
      PLinputObjectInfo info;
      bool positive = false;
      if (!PLinputObjectByOffset(d->device, g_events[k].offset, &info)) continue;
      if (!qualifies(slot, info, static_cast<i32>(g_events[k].data), &positive)) continue;
      // The index is that of the negative half; a positive axis movement adds 1 below to reach the
      // other half.
      i32 index = objectIndex(*d, info.offset);
      if (index < 0) continue;  // beyond the object list
      bool axis = info.type == PLinputObjectType::absoluteAxis || info.type == PLinputObjectType::relativeAxis;
      // The next capture measures from fresh positions, so an axis still held over is not reported
      // again for standing there.
      g_recordCount = -1;
      clearLastValues();
      *device = static_cast<u32>(slot);
      *object = static_cast<u32>(index + (axis && positive ? 1 : 0));
      return true;
    }
  }
  return false;
}

// Each call renews the request. Once a capture has run, device and object are written even if the
// result is false, so they count only when true is returned.
bool ZXinputRequestCapture(u32* device, u32* object) {
  ZXshell.captureRequested = 1;
  if (!ZXshell.captureRunning) return false;
  *device = ZXshell.captureDevice;
  *object = ZXshell.captureObject;
  return ZXshell.captureResult != 0;
}

void ZXinputResetCapture() { g_recordCount = -1; }

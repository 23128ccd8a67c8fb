// A device's state and the events that report its changes.

#include <cmath>

#include "platform/input/input_device_state.h"
#include "platform/system/clock.h"

namespace {

// Buffers an event; false when the buffer is full and the event is dropped.
bool report(PLinputDevice* d, u32 offset, u32 data) {
  // With the default bufferSize of 0 every event is dropped.
  if (d->buffer.size() >= d->bufferSize) return false;
  // The counter is shared by all devices and advances only for buffered events, so drops leave no
  // gaps.
  d->buffer.push_back({offset, data, PLclockMs(), ++PLinputLayerState().sequence});
  return true;
}

bool isButton(const PLinputObjectInfo& o) {
  return o.type == PLinputObjectType::pushButton || o.type == PLinputObjectType::toggleButton;
}

}  // namespace

void PLinputWriteU32(std::vector<u8>& bytes, u32 offset, u32 value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<u8>(value >> (8 * i));
}

u32 PLinputReadU32(const std::vector<u8>& bytes, u32 offset) {
  u32 value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<u32>(bytes[offset + i]) << (8 * i);
  return value;
}

void PLinputSetByte(PLinputDevice* d, u32 offset, u8 value) {
  if (d->state[offset] == value) return;
  d->state[offset] = value;
  // delivered follows only buffered events; a change dropped or made while unacquired stays a
  // difference for PLinputReportChanges to find.
  if (d->acquired && report(d, offset, value)) d->delivered[offset] = value;
}

void PLinputSetValue(PLinputDevice* d, u32 offset, u32 value) {
  if (PLinputReadU32(d->state, offset) == value) return;
  PLinputWriteU32(d->state, offset, value);
  if (d->acquired && report(d, offset, value)) PLinputWriteU32(d->delivered, offset, value);
}

void PLinputMove(PLinputDevice* d, u32 offset, i32 delta) {
  if (delta == 0 || !d->acquired) return;
  report(d, offset, static_cast<u32>(delta));
  // Movement adds up even when its event was dropped; unsigned wrapping makes negative deltas
  // subtract, so 5 and -2 give 3.
  PLinputWriteU32(d->state, offset, PLinputReadU32(d->state, offset) + static_cast<u32>(delta));
}

i32 PLinputScaleAxis(const PLinputDevice* d, i16 raw) {
  // Separate divisors let both -32768 and 32767 reach full deflection exactly.
  f64 n = raw >= 0 ? raw / 32767.0 : raw / 32768.0;
  f64 a = std::fabs(n) * 10000.0;
  // Dead zone 1000 and saturation 9000 turn 5000 into 0.5. Equal limits never reach the division.
  f64 f = a <= d->deadZone ? 0.0 : a >= d->saturation ? 1.0 : (a - d->deadZone) / (d->saturation - d->deadZone);
  // Widening first avoids i32 overflow; 0..65535 gives centre 32767.5, so a resting axis rounds to
  // 32768.
  f64 centre = (static_cast<f64>(d->rangeMin) + d->rangeMax) / 2.0;
  f64 half = (static_cast<f64>(d->rangeMax) - d->rangeMin) / 2.0;
  return static_cast<i32>(std::lround(centre + (n < 0 ? -f : f) * half));
}

// Leaves delivered alone, so the next PLinputReportChanges still sees the releases.
void PLinputReleaseButtons(PLinputDevice* d) {
  for (const PLinputObjectInfo& o : d->objects)
    if (isButton(o)) d->state[o.offset] = 0;
}

void PLinputReportChanges(PLinputDevice* d) {
  for (const PLinputObjectInfo& o : d->objects) {
    // A relative axis holds accumulated movement, which has no delivered value to compare with.
    if (o.type == PLinputObjectType::relativeAxis) continue;
    if (isButton(o)) {
      u8 now = d->state[o.offset];
      // When the buffer is full the difference remains for a later call.
      if (now != d->delivered[o.offset] && report(d, o.offset, now)) d->delivered[o.offset] = now;
    } else {
      u32 now = PLinputReadU32(d->state, o.offset);
      if (now != PLinputReadU32(d->delivered, o.offset) && report(d, o.offset, now))
        PLinputWriteU32(d->delivered, o.offset, now);
    }
  }
}

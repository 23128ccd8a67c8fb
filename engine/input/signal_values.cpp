// Feeding bindings and computing signal values.

#include "engine/input/signal_values.h"

#include <algorithm>

#include "engine/input/devices.h"
#include "platform/input/input_formats.h"

namespace {

// Accumulator bits: a button's held time in bits 0-30; a toggled signal keeps
// its state in bit 31 and, on an axis, whether the axis was over its
// threshold in the previous frame in bit 30.
constexpr u32 kToggleState = 0x80000000u;
constexpr u32 kOverThreshold = 0x40000000u;
constexpr u32 kHeldTime = 0x7FFFFFFFu;
constexpr u32 kAxisAmount = 0x3FFFFFFFu;

constexpr f32 kThreshold = 0.5f;
constexpr i32 kAxisHalfWay = 5000;
constexpr f32 kAxisScale = 0.0001f;  // an absolute axis's -10000..10000 as -1..1
constexpr f32 kPerSecond = 1000.0f;

bool held(i32 raw) { return raw & PLinputPressed; }

u64 objectOf(const ZXbinding& b) { return static_cast<u64>(static_cast<u32>(b.slot)) << 32 | b.code; }

const f32* factorsOf(const ZXbinding& b) {
  static const f32 kNone[4] = {};
  const ZXinputDevice* d = ZXinputDeviceAt(b.slot);
  return d ? d->factor : kNone;
}

// An absolute axis counts only while the signal's modifier (if any) is held.
bool gateOpen(const ZXsignal& s) {
  const ZXbinding& m = s.bindings[ZXsignalModifier];
  return m.slot < 0 || held(m.last);
}

bool pastHalfWay(const ZXbinding& b) { return b.inverted ? b.last < -kAxisHalfWay : b.last > kAxisHalfWay; }

// How far an absolute axis is out in its direction, times the scale.
f32 deflection(const ZXbinding& b, f32 scale) {
  f32 v = static_cast<f32>(b.last);
  if (b.inverted) return v < 0 ? -v * scale : 0.0f;
  return v > 0 ? v * scale : 0.0f;
}

// A held button's time grows in bits 0-30; bit 31 stays as it is.
void addHeldTime(ZXbinding& b, u32 ms) {
  b.accumulator = (b.accumulator & kToggleState) | (((b.accumulator & kHeldTime) + ms) & kHeldTime);
}

// The modifier gate of the first two bindings: a binding whose modifier is
// held takes the event and latches the modifier; a plain binding of the same
// object then leaves it (modifier bindings sort first), as does one whose
// modifier is not held or is another than the latched one.
bool suppressed(const ZXsignal& s, ZXmodifierLatch& latch) {
  const ZXbinding& m = s.bindings[ZXsignalModifier];
  if (m.slot < 0) return latch.set;
  if (!held(m.last) || (latch.set && latch.object != objectOf(m))) return true;
  latch = {true, objectOf(m)};
  return false;
}

// The on/off test of a held signal; empties the accumulator where it is a
// per-frame amount.
bool heldTest(const ZXsignal& s, ZXbinding& b, f32 rate) {
  const f32* f = factorsOf(b);
  switch (b.mode) {
    case ZXbindPushButton:
    case ZXbindToggleButton: {
      bool on = (b.accumulator & kHeldTime) != 0;
      b.accumulator = 0;
      return on;
    }
    case ZXbindRelativeAxis: {
      bool on = static_cast<f32>(b.accumulator) * f[1] * rate * kPerSecond > kThreshold;
      b.accumulator = 0;
      return on;
    }
    case ZXbindHalfAxis:
      return static_cast<f32>(static_cast<i32>(b.accumulator)) * f[1] > kThreshold;
    case ZXbindAbsoluteAxis:
      return gateOpen(s) && pastHalfWay(b);
    default:
      return false;
  }
}

// A toggled signal on an axis flips when the axis goes over its threshold.
f32 toggleOnRise(ZXbinding& b, bool over) {
  if (over && !(b.accumulator & kOverThreshold)) b.accumulator ^= kToggleState;
  b.accumulator = over ? b.accumulator | kOverThreshold : b.accumulator & ~kOverThreshold;
  return b.accumulator & kToggleState ? 1.0f : 0.0f;
}

f32 toggledValue(const ZXsignal& s, ZXbinding& b, f32 rate) {
  switch (b.mode) {
    case ZXbindPushButton:
      return b.accumulator & kToggleState ? 1.0f : 0.0f;
    case ZXbindToggleButton: {
      bool on = b.accumulator != 0;
      b.accumulator = 0;
      return on ? 1.0f : 0.0f;
    }
    case ZXbindRelativeAxis: {
      u32 flags = b.accumulator & (kToggleState | kOverThreshold);
      b.accumulator &= kAxisAmount;
      bool over = heldTest(s, b, rate);
      b.accumulator = flags;
      return toggleOnRise(b, over);
    }
    case ZXbindAbsoluteAxis:
      return gateOpen(s) ? toggleOnRise(b, pastHalfWay(b)) : 0.0f;
    default:
      return heldTest(s, b, rate) ? 1.0f : 0.0f;
  }
}

// What one binding drives a ramped or direct signal by in this frame.
f32 drive(const ZXsignal& s, ZXbinding& b, f32 rate) {
  const f32* f = factorsOf(b);
  bool ramped = s.kind == ZXsignalRamped;
  switch (b.mode) {
    case ZXbindPushButton:
    case ZXbindToggleButton: {
      f32 v = static_cast<f32>(b.accumulator & kHeldTime) * f[0] * rate;
      b.accumulator = 0;
      return v;
    }
    case ZXbindRelativeAxis: {
      f32 v = static_cast<f32>(b.accumulator) * f[3] * (ramped ? 1.0f : rate * kPerSecond);
      b.accumulator = 0;
      return v;
    }
    case ZXbindHalfAxis: {
      i32 amount = static_cast<i32>(b.accumulator);
      return amount > 0 ? static_cast<f32>(amount) * f[3] : 0.0f;
    }
    case ZXbindAbsoluteAxis:
      return gateOpen(s) ? deflection(b, ramped ? f[2] : kAxisScale) : 0.0f;
    default:
      return 0.0f;
  }
}

// The first binding drives toward +1, the second toward -1.
f32 twoWayDrive(ZXsignal& s, f32 rate) {
  f32 v = drive(s, s.bindings[0], rate);
  if (s.bindings[1].slot >= 0) v -= drive(s, s.bindings[1], rate);
  return v;
}

}  // namespace

void ZXinputFeed(i32 entry, i32 value, u32 timeMs, bool real, ZXmodifierLatch& latch) {
  ZXsignal& s = *ZXinputSignalAt(ZXentrySignal(entry));
  i32 index = ZXentryBinding(entry);
  ZXbinding& b = s.bindings[index];
  if (index != ZXsignalModifier && suppressed(s, latch)) {
    // Nothing accumulates. A release still reaches a button, so that it does
    // not stay held, and an absolute axis keeps its position (its value is
    // gated when the signal is read).
    if ((ZXinputIsButtonMode(b.mode) && !held(value)) || b.mode == ZXbindAbsoluteAxis) {
      b.last = value;
      b.lastTime = timeMs;
    }
    return;
  }
  switch (b.mode) {
    case ZXbindPushButton:
    case ZXbindToggleButton:
      if (held(b.last)) addHeldTime(b, timeMs - b.lastTime + 1);
      if (real && s.kind == ZXsignalToggled && b.mode == ZXbindPushButton && held(value) && !held(b.last))
        b.accumulator ^= kToggleState;
      break;
    case ZXbindRelativeAxis:
      if (!b.inverted && value > 0) b.accumulator += static_cast<u32>(value);
      if (b.inverted && value < 0) b.accumulator -= static_cast<u32>(value);
      break;
    case ZXbindHalfAxis:
      b.accumulator += b.inverted ? 0u - static_cast<u32>(value) : static_cast<u32>(value);
      break;
    default:
      break;
  }
  b.last = value;
  b.lastTime = timeMs;
}

f32 ZXinputSignalValue(ZXsignal& s, f32 rate) {
  ZXbinding& b = s.bindings[0];
  switch (s.kind) {
    case ZXsignalHeld:
      return heldTest(s, b, rate) ? 1.0f : 0.0f;
    case ZXsignalPressed: {
      if (!ZXinputIsButtonMode(b.mode)) return 0.0f;
      bool on = held(b.last) || (b.accumulator & kHeldTime) != 0;
      b.accumulator = 0;
      b.last = 0;
      return on ? 1.0f : 0.0f;
    }
    case ZXsignalToggled:
      return toggledValue(s, b, rate);
    case ZXsignalRamped:
      s.ramped = std::clamp(s.ramped + twoWayDrive(s, rate), -1.0f, 1.0f);
      return s.ramped;
    case ZXsignalDirect:
      return std::clamp(twoWayDrive(s, rate), -1.0f, 1.0f);
    default:
      return 0.0f;
  }
}

void ZXinputSilence(ZXbinding& b) {
  b.last = 0;
  b.accumulator &= ZXinputIsButtonMode(b.mode) ? kToggleState : kToggleState | kOverThreshold;
}

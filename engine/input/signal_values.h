// How device data becomes signal values: feeding values into bindings, and
// each signal's value for the frame by its kind and its bindings' modes.
#pragma once

#include "base/types.h"
#include "engine/input/signals.h"

// An active binding: signal number × 4 + binding index.
inline constexpr i32 ZXentrySignal(i32 entry) { return entry / 4; }
inline constexpr i32 ZXentryBinding(i32 entry) { return entry % 4; }
inline constexpr i32 ZXentryOf(i32 signal, i32 binding) { return signal * 4 + binding; }

// The modifier latch of one event: the modifier object that already let a
// binding of this event through. Cleared before each event.
struct ZXmodifierLatch {
  bool set = false;
  u64 object = 0;
};

// Feeds a raw value into a binding. A real event comes from the device; the
// poll also re-feeds held buttons so that they keep accumulating.
void ZXinputFeed(i32 entry, i32 value, u32 timeMs, bool real, ZXmodifierLatch& latch);
// The signal's value for this frame; rate is 1 / milliseconds since the
// previous poll (0 for the first).
f32 ZXinputSignalValue(ZXsignal& signal, f32 rate);
// A binding whose device cannot be acquired gives nothing: its raw value is
// taken as 0 and what it gathered in this frame is dropped; a toggled
// signal keeps its state.
void ZXinputSilence(ZXbinding& binding);

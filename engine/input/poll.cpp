// The per-frame poll over the list of active bindings.

#include "engine/input/poll.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/input/devices.h"
#include "engine/input/signal_values.h"
#include "engine/stats/clock.h"
#include "platform/input/input_formats.h"
#include "platform/input/input_keys.h"

namespace {

// Every binding of every signal fits, so none is ever left out.
constexpr i32 kActiveCapacity = ZXsignalCount * ZXsignalBindings;
// A clock that does not move (a test clock nobody advances) is waited for this long.
constexpr auto kClockWait = std::chrono::milliseconds(2);

i32 g_active[kActiveCapacity];
i32 g_activeCount = -1;  // -1: stale
f32 g_values[ZXsignalCount];
u8 g_keys[ZXinputKeyArraySize];
u8 g_keyboard[PLkeyboardStateSize];
bool g_keepInput = true;
u32 g_previousPoll = 0;  // 0: no poll yet (the clock never reads 0)
bool g_unavailable[ZXinputSlotCount];  // slots whose device gave nothing in this poll
PLinputEvent g_events[ZXinputBufferedEvents];

ZXbinding& bindingOf(i32 entry) { return ZXinputSignalAt(ZXentrySignal(entry))->bindings[ZXentryBinding(entry)]; }

bool hasModifier(i32 entry) {
  return ZXinputSignalAt(ZXentrySignal(entry))->bindings[ZXsignalModifier].slot >= 0;
}

// By device, then object; for one object the modifier bindings first, then
// the bindings of signals with a modifier, so a held modifier wins.
bool activeOrder(i32 a, i32 b) {
  const ZXbinding& x = bindingOf(a);
  const ZXbinding& y = bindingOf(b);
  if (x.slot != y.slot) return x.slot < y.slot;
  if (x.code != y.code) return x.code < y.code;
  bool xm = ZXentryBinding(a) == ZXsignalModifier, ym = ZXentryBinding(b) == ZXsignalModifier;
  if (xm != ym) return xm;
  bool xh = hasModifier(a), yh = hasModifier(b);
  if (xh != yh) return xh;
  return a < b;
}

void rebuildActiveList() {
  g_activeCount = 0;
  for (i32 n = 0; n < ZXsignalCount; ++n) {
    const ZXsignal& s = *ZXinputSignalAt(n);
    if (!s.defined) continue;
    for (i32 i = 0; i < ZXsignalBindings; ++i)
      if (s.bindings[i].slot >= 0) g_active[g_activeCount++] = ZXentryOf(n, i);
  }
  std::sort(g_active, g_active + g_activeCount, activeOrder);
}

// Two polls never share a millisecond.
u32 pollTime() {
  u32 now = ZXtimeMs();
  auto giveUp = std::chrono::steady_clock::now() + kClockWait;
  while (now == g_previousPoll && std::chrono::steady_clock::now() < giveUp) now = ZXtimeMs();
  return now == g_previousPoll ? now + 1 : now;
}

void markKeyDown(const PLinputEvent& e, bool windowsOffsets) {
  if (!(e.data & PLinputPressed)) return;
  u8 key = static_cast<u8>(e.offset);
  i32 offset = 0;
  if (windowsOffsets && (g_keyboard[PLkeyLeftWindows] & PLinputPressed)) offset = ZXinputKeysLeftWindows;
  else if (windowsOffsets && (g_keyboard[PLkeyRightWindows] & PLinputPressed)) offset = ZXinputKeysRightWindows;
  g_keys[offset + key] = 1;
  g_keys[0] = key;
}

// An axis value in the device's recorded range, as -10000..10000.
i32 rescaled(const ZXinputDevice& d, i32 value) {
  if (d.axisHigh <= d.axisLow) return value;
  i64 span = static_cast<i64>(d.axisHigh) - d.axisLow;
  return static_cast<i32>((static_cast<i64>(value) - d.axisLow) * 20000 / span - 10000);
}

// Feeds one device's events to its group of active entries [first, last);
// false when the device cannot be acquired.
bool feedGroup(ZXinputDevice& d, i32 slot, i32 first, i32 last) {
  bool acquired = true;
  u32 count = ZXinputReadEvents(d, g_events, ZXinputBufferedEvents, &acquired);
  for (u32 k = 0; k < count; ++k) {
    const PLinputEvent& e = g_events[k];
    if (slot == ZXinputSlotKeyboard) markKeyDown(e, true);
    i32* begin = std::lower_bound(g_active + first, g_active + last, e.offset,
                                  [](i32 entry, u32 code) { return bindingOf(entry).code < code; });
    ZXmodifierLatch latch;
    for (i32* it = begin; it != g_active + last && bindingOf(*it).code == e.offset; ++it) {
      u32 mode = bindingOf(*it).mode;
      bool axis = mode == ZXbindRelativeAxis || mode == ZXbindAbsoluteAxis || mode == ZXbindHalfAxis;
      i32 value = static_cast<i32>(e.data);
      ZXinputFeed(*it, axis ? rescaled(d, value) : value, e.timeMs, true, latch);
    }
  }
  return acquired;
}

bool unavailable(const ZXbinding& b) { return b.slot >= 0 && b.slot < ZXinputSlotCount && g_unavailable[b.slot]; }

void readKeyboardState() {
  ZXinputDevice* keyboard = ZXinputDeviceAt(ZXinputSlotKeyboard);
  if (!keyboard || !ZXinputReadState(*keyboard, g_keyboard, sizeof g_keyboard)) return;
  // While a Windows key is down, only that key counts as held.
  for (u8 windows : {PLkeyLeftWindows, PLkeyRightWindows}) {
    if (!(g_keyboard[windows] & PLinputPressed)) continue;
    std::memset(g_keyboard, 0, sizeof g_keyboard);
    g_keyboard[windows] = PLinputPressed;
    return;
  }
}

}  // namespace

void ZXinputActiveListStale() { g_activeCount = -1; }

void ZXinputResetPoll() {
  g_activeCount = -1;
  g_previousPoll = 0;
  std::memset(g_values, 0, sizeof g_values);
  std::memset(g_keys, 0, sizeof g_keys);
  std::memset(g_keyboard, 0, sizeof g_keyboard);
}

void ZXinputPoll() {
  PLinputPump();
  if (g_activeCount < 0) rebuildActiveList();
  std::memset(g_values, 0, sizeof g_values);
  std::memset(g_keys, 0, sizeof g_keys);
  u32 now = pollTime();
  std::fill(std::begin(g_unavailable), std::end(g_unavailable), false);

  bool keyboardRead = false;
  for (i32 first = 0; first < g_activeCount;) {
    i32 slot = bindingOf(g_active[first]).slot;
    i32 last = first;
    while (last < g_activeCount && bindingOf(g_active[last]).slot == slot) ++last;
    ZXinputDevice* d = ZXinputDeviceAt(slot);
    g_unavailable[slot] = d == nullptr || !feedGroup(*d, slot, first, last);
    keyboardRead |= d != nullptr && slot == ZXinputSlotKeyboard;
    first = last;
  }
  ZXinputDevice* keyboard = ZXinputDeviceAt(ZXinputSlotKeyboard);
  if (!keyboardRead && keyboard) {
    u32 count = ZXinputReadEvents(*keyboard, g_events, ZXinputBufferedEvents);
    for (u32 k = 0; k < count; ++k) markKeyDown(g_events[k], false);
  }

  i32 elapsed = g_previousPoll ? static_cast<i32>(now - g_previousPoll) : 0;
  f32 rate = elapsed > 0 ? 1.0f / static_cast<f32>(elapsed) : 0.0f;
  for (i32 n = 0; n < ZXsignalCount; ++n) {
    ZXsignal& s = *ZXinputSignalAt(n);
    if (!s.defined || s.bindings[0].slot < 0) continue;
    // A device that cannot be acquired (unplugged, say) contributes nothing;
    // what it reported last is kept for its return, when its changes since
    // then arrive as events.
    i32 kept[ZXsignalBindings];
    for (i32 i = 0; i < ZXsignalBindings; ++i) {
      kept[i] = s.bindings[i].last;
      if (unavailable(s.bindings[i])) ZXinputSilence(s.bindings[i]);
    }
    // Held buttons go on accumulating up to the poll time.
    for (i32 i = 0; i < 2; ++i) {
      ZXbinding& b = s.bindings[i];
      if (b.slot < 0 || unavailable(b) || !ZXinputIsButtonMode(b.mode) || (i == 0 && s.kind == ZXsignalPressed))
        continue;
      ZXmodifierLatch latch;
      ZXinputFeed(ZXentryOf(n, i), b.last, now, false, latch);
    }
    g_values[n] = ZXinputSignalValue(s, rate);
    for (i32 i = 0; i < ZXsignalBindings; ++i)
      if (unavailable(s.bindings[i])) s.bindings[i].last = kept[i];
  }
  g_previousPoll = now;
  readKeyboardState();
}

void ZXinputClearFrame() {
  std::memset(g_values, 0, sizeof g_values);
  std::memset(g_keyboard, 0, sizeof g_keyboard);
  std::memset(g_keys, 0, PLkeyboardStateSize);
}

f32* ZXinputAxes() { return g_values; }
u8* ZXinputKeys() { return g_keys; }
const u8* ZXinputKeyboardState() { return g_keyboard; }
void ZXsetKeepInput(u8 flag) { g_keepInput = flag != 0; }
bool ZXinputKeepInput() { return g_keepInput; }

// Input signals: the table, definitions, texts and bindings.

#include "engine/input/signals.h"

#include "engine/debug/hooks.h"
#include "engine/input/devices.h"
#include "engine/input/poll.h"

namespace {

// Static storage starts zeroed, and slot 0 counts as a bound slot. Bindings become unbound only
// through ZXinputClearSignals or ZXinputDefineSignal.
ZXsignal g_signals[ZXsignalCount];

constexpr ZXbinding kUnbound = {-1, 0, 0, ZXbindPushButton, 0, 0, 0};

// Signal numbers come from game code; one outside the table is reported and
// changes nothing.
ZXsignal* signalOrTrace(i32 n) {
  ZXsignal* s = ZXinputSignalAt(n);
  if (!s) ZXtrace("$$$ input signal %i out of range\n", n);
  return s;
}

bool isAxisMode(u32 mode) { return mode == ZXbindRelativeAxis || mode == ZXbindAbsoluteAxis || mode == ZXbindHalfAxis; }

}  // namespace

ZXsignal* ZXinputSignalAt(i32 n) { return n >= 0 && n < ZXsignalCount ? &g_signals[n] : nullptr; }

bool ZXinputIsButtonMode(u32 mode) { return mode == ZXbindPushButton || mode == ZXbindToggleButton; }

// Clears name, defined and bindings only. Defining a signal again resets its kind and ramped
// value, while its display text stays until it is set anew.
void ZXinputClearSignals() {
  for (ZXsignal& s : g_signals) {
    s.name.clear();
    s.defined = 0;
    for (ZXbinding& b : s.bindings) b = kUnbound;
  }
  ZXinputActiveListStale();
}

void ZXinputDefineSignal(i32 n, const char* name, u32 kind) {
  ZXsignal* s = signalOrTrace(n);
  if (!s) return;
  s->name = name ? name : "";
  s->kind = kind;
  // Defining drops the bindings, so ZXinputBind has to come after the definition.
  for (ZXbinding& b : s->bindings) b = kUnbound;
  s->ramped = 0.0f;
  s->defined = 1;
  ZXinputActiveListStale();
}

void ZXinputSetSignalText(i32 n, const char* text) {
  if (ZXsignal* s = signalOrTrace(n)) s->text = text ? text : "";
}

const char* ZXinputSignalText(i32 n) {
  ZXsignal* s = ZXinputSignalAt(n);
  return s && !s->text.empty() ? s->text.c_str() : nullptr;
}

// The object is looked up by its offset; an axis code may carry the half-axis
// and inverted bits, so up to three offsets below the code are tried too.
void ZXinputBindOne(ZXbinding& b, u32 code) {
  // Starting from unbound means an unbound code or an empty slot leaves no trace of the old
  // binding. The active list is not marked stale here; that is left to the caller, as in
  // ZXinputBind.
  b = kUnbound;
  if (code == ZXbindUnbound) return;
  i32 slot = static_cast<i32>(code >> 24) - 1;
  ZXinputDevice* device = ZXinputDeviceAt(slot);
  if (!device) return;  // no device there: nothing to bind to
  b.slot = slot;
  b.code = code & ZXbindObjectMask;
  PLinputObjectInfo info;
  // An object at offset 12 bound with code 15 misses at 15, 14 and 13 and matches at 12; bits 0
  // and 1 then make it an inverted half axis and the stored code becomes 12. The test k <= b.code
  // keeps the offset from wrapping below 0. If nothing matches, the slot and code stay set with
  // push-button mode.
  for (u32 k = 0; k < 4 && k <= b.code; ++k) {
    if (!PLinputObjectByOffset(device->device, b.code - k, &info)) continue;
    switch (info.type) {
      case PLinputObjectType::absoluteAxis:
      case PLinputObjectType::relativeAxis:
        b.mode = info.type == PLinputObjectType::absoluteAxis ? ZXbindAbsoluteAxis : ZXbindRelativeAxis;
        if (b.code & ZXbindHalfAxisBit) b.mode = ZXbindHalfAxis;
        if (b.code & ZXbindInvertedBit) b.inverted = 1;
        b.code &= ~(ZXbindHalfAxisBit | ZXbindInvertedBit);
        break;
      case PLinputObjectType::toggleButton:
        b.mode = ZXbindToggleButton;
        break;
      default:  // push buttons, keys, and points of view, which report like buttons
        b.mode = ZXbindPushButton;
        break;
    }
    return;
  }
}

// The inverse of ZXinputBindOne: slot 0, code 12, half axis and inverted give 0x0100000F. The
// flags can be ORed in because binding cleared those two bits for axes.
u32 ZXinputBindingCode(const ZXbinding& b) {
  if (b.slot < 0) return ZXbindUnbound;
  u32 code = (static_cast<u32>(b.slot + 1) << 24) | b.code;
  if (b.mode == ZXbindHalfAxis) code |= ZXbindHalfAxisBit;
  if (b.inverted && isAxisMode(b.mode)) code |= ZXbindInvertedBit;
  return code;
}

void ZXinputBind(i32 n, u32 code1, u32 code2, u32 code3) {
  ZXsignal* s = signalOrTrace(n);
  if (!s) return;
  ZXinputBindOne(s->bindings[0], code1);
  ZXinputBindOne(s->bindings[1], code2);
  ZXinputBindOne(s->bindings[2], code3);
  // A value built up through the old bindings must not carry over to the new ones.
  s->ramped = 0.0f;
  ZXinputActiveListStale();
}

void ZXinputGetBindings(i32 n, u32* code1, u32* code2, u32* code3) {
  ZXsignal* s = ZXinputSignalAt(n);
  *code1 = s ? ZXinputBindingCode(s->bindings[0]) : ZXbindUnbound;
  *code2 = s ? ZXinputBindingCode(s->bindings[1]) : ZXbindUnbound;
  *code3 = s ? ZXinputBindingCode(s->bindings[2]) : ZXbindUnbound;
}

const char* ZXinputEnumSignals(i32 k, i32* number, u32* kind, u8* defined) {
  for (i32 n = 0; n < ZXsignalCount; ++n) {
    const ZXsignal& s = g_signals[n];
    // k counts down on named signals only, as the empty-name test short-circuits. With names at 3
    // and 7, k = 1 skips 3 and returns 7.
    if (s.name.empty() || k-- != 0) continue;
    if (number) *number = n;
    if (kind) *kind = s.kind;
    if (defined) *defined = s.defined;
    return s.name.c_str();
  }
  return nullptr;
}

i32 ZXinputSignalDevice(u32 code) { return static_cast<i32>(code >> 24) - 1; }

u32 ZXinputSignalCode(i32 slot, i32 n) {
  u32 flags = 0;
  u32 objectCode = 0;
  ZXinputDeviceObject(slot, n, &flags, &objectCode);
  return (static_cast<u32>(slot + 1) << 24) + objectCode;
}

void ZXinputReleaseMouseButtons() {
  for (ZXsignal& s : g_signals) {
    // Signals with an unbound first binding are skipped whole, even if their other bindings use
    // the mouse.
    if (s.bindings[0].slot < 0) continue;
    for (ZXbinding& b : s.bindings)
      if (b.slot == ZXinputSlotMouse && ZXinputIsButtonMode(b.mode)) b.last = 0;
  }
}

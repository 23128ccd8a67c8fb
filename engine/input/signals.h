// Input signals: up to 100 named signals, each bound to up to three device
// objects, read by the game as one float per signal and frame.
//
// A signal's kind says what its value means:
//   held     1 while its button is down (or its axis past half way);
//   pressed  1 in the one frame its button went down: a pulse, never a held value;
//   toggled  switches between 0 and 1 each time its button goes down;
//   ramped   grows while driven and keeps its value between frames (-1..1);
//   direct   the drive of this frame (-1..1): the first binding pushes
//            toward +1, the second toward -1.
// The third binding is a modifier: when it is bound, the first two act only
// while its object is held.
#pragma once

#include <string>

#include "base/types.h"

inline constexpr i32 ZXsignalCount = 100;
inline constexpr i32 ZXsignalBindings = 3;
inline constexpr i32 ZXsignalModifier = 2;  // the binding that gates the other two

// Signal kinds.
inline constexpr u32 ZXsignalHeld = 0;
inline constexpr u32 ZXsignalPressed = 1;
inline constexpr u32 ZXsignalToggled = 2;
inline constexpr u32 ZXsignalRamped = 3;
inline constexpr u32 ZXsignalDirect = 4;

// Binding modes, from the bound object's type.
inline constexpr u32 ZXbindPushButton = 0;
inline constexpr u32 ZXbindToggleButton = 1;
inline constexpr u32 ZXbindRelativeAxis = 2;
inline constexpr u32 ZXbindAbsoluteAxis = 3;
inline constexpr u32 ZXbindHalfAxis = 4;

// Binding codes: ((device slot + 1) << 24) | object code; on an axis, bit 0
// binds it as a half axis and bit 1 inverts it.
inline constexpr u32 ZXbindUnbound = 0xFFFFFFFF;
inline constexpr u32 ZXbindObjectMask = 0xFFFFFF;
inline constexpr u32 ZXbindHalfAxisBit = 1;
inline constexpr u32 ZXbindInvertedBit = 2;

struct ZXbinding {
  i32 slot;  // -1: unbound
  u32 code;  // object code; the two low bits cleared for axes
  u8 inverted;
  u32 mode;
  i32 last;      // last raw value
  u32 lastTime;  // ms of the last value
  u32 accumulator;
};

struct ZXsignal {
  std::string name;  // empty: no signal
  std::string text;  // display text
  u32 kind;
  u8 defined;
  ZXbinding bindings[ZXsignalBindings];
  f32 ramped;  // the value of a ramped signal
};

void ZXinputClearSignals();
void ZXinputDefineSignal(i32 n, const char* name, u32 kind);
void ZXinputSetSignalText(i32 n, const char* text);
// Null when the signal has no display text.
const char* ZXinputSignalText(i32 n);
void ZXinputBind(i32 n, u32 code1, u32 code2, u32 code3);
// The codes as bound, with the half-axis and inverted bits; ZXbindUnbound
// for an unbound binding.
void ZXinputGetBindings(i32 n, u32* code1, u32* code2, u32* code3);
// The k-th signal (from 0) that has a name; null after the last.
const char* ZXinputEnumSignals(i32 k, i32* number, u32* kind, u8* defined);
i32 ZXinputSignalDevice(u32 code);
// The binding code of a device's n-th object.
u32 ZXinputSignalCode(i32 slot, i32 n);
// Every mouse button binding of a signal whose first binding is bound counts
// as released (after the network-provider dialogs took the mouse).
void ZXinputReleaseMouseButtons();

// For the other input files.
ZXsignal* ZXinputSignalAt(i32 n);  // null outside 0..99
// Binds one binding as ZXinputBind does (without the signal's reset).
void ZXinputBindOne(ZXbinding& binding, u32 code);
u32 ZXinputBindingCode(const ZXbinding& binding);
bool ZXinputIsButtonMode(u32 mode);

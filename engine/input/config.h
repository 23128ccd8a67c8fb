// The input configuration in the option store: every named signal's
// bindings under "inputSig" and every device's sensitivity factors under
// "inputDev", found again by the devices' instance GUIDs.
#pragma once

#include "base/types.h"

// A signal's value: its defined flag, then per binding the device's GUID and
// the binding code.
inline constexpr u32 ZXinputSignalRecordSize = 61;

void ZXinputSaveConfig();
void ZXinputLoadConfig();

// Applying one stored value; a value of the wrong length is ignored with a
// trace line. False when it was ignored.
bool ZXinputApplySignalRecord(i32 n, const u8* data, u32 size);
bool ZXinputApplyDeviceRecord(const char* valueName, const u8* data, u32 size);

// Saving and loading the input configuration.

#include "engine/input/config.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/debug/hooks.h"
#include "engine/input/devices.h"
#include "engine/input/poll.h"
#include "engine/input/signals.h"
#include "engine/options/option_store.h"

namespace {

constexpr const char* kSignalKey = "inputSig";
constexpr const char* kDeviceKey = "inputDev";
// One binding is the device's GUID followed by a 32-bit code; a signal record is the defined byte
// and then its bindings.
constexpr u32 kBindingRecordSize = PLguidSize + 4;
// Values are read into this much room: a value of a wrong length up to this
// size is reported as such; a longer one does not read at all.
constexpr u32 kReadRoom = 256;

u32 readU32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

void writeU32(u8* p, u32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

// The size is both room and result, so it is set again before every read; otherwise a short value
// would shrink the room for the next.
bool readValue(const char* subKey, const char* name, u8* buffer, u32* size) {
  *size = kReadRoom;
  return ZXregRead(subKey, name, buffer, size);
}

}  // namespace

void ZXinputSaveConfig() {
  for (i32 n = 0; n < ZXsignalCount; ++n) {
    const ZXsignal& s = *ZXinputSignalAt(n);
    if (s.name.empty()) continue;
    u8 record[ZXinputSignalRecordSize];
    record[0] = s.defined;
    for (i32 i = 0; i < ZXsignalBindings; ++i) {
      const ZXbinding& b = s.bindings[i];
      // The GUID is stored because the slot may differ at the next load. A binding whose slot has
      // no device is saved as unbound with the empty GUID.
      const ZXinputDevice* d = ZXinputDeviceAt(b.slot);
      u8* at = record + 1 + i * kBindingRecordSize;
      PLguidToBytes(d ? d->guid : PLguidNone, at);
      writeU32(at + PLguidSize, d ? ZXinputBindingCode(b) : ZXbindUnbound);
    }
    ZXregWrite(kSignalKey, s.name.c_str(), record, sizeof record, ZXregTypeBinary);
  }
  for (i32 slot = 0; slot < ZXinputSlotCount; ++slot) {
    char text[ZXinputGuidTextSize];
    u8 record[ZXinputDeviceRecordSize];
    // Slots that give no full device record write nothing.
    if (ZXinputGuidText(slot, text, record) == ZXinputDeviceRecordSize)
      ZXregWrite(kDeviceKey, text, record, sizeof record, ZXregTypeBinary);
  }
}

// Signals are looked up by their present names, while device values are enumerated, because their
// names come from the store. Devices must already be in their slots, since both kinds of record
// find them by GUID.
void ZXinputLoadConfig() {
  u8 buffer[kReadRoom];
  u32 size = 0;
  for (i32 n = 0; n < ZXsignalCount; ++n) {
    std::string name = ZXinputSignalAt(n)->name;
    if (!name.empty() && readValue(kSignalKey, name.c_str(), buffer, &size))
      ZXinputApplySignalRecord(n, buffer, size);
  }
  for (i32 k = 0;; ++k) {
    const char* found = ZXregEnum(kDeviceKey, k);
    if (!found) break;
    // Copied so that the name does not depend on the enumeration's own buffer during the read.
    std::string name = found;
    if (readValue(kDeviceKey, name.c_str(), buffer, &size)) ZXinputApplyDeviceRecord(name.c_str(), buffer, size);
  }
}

bool ZXinputApplySignalRecord(i32 n, const u8* data, u32 size) {
  ZXsignal* s = ZXinputSignalAt(n);
  if (!s) return false;
  // Checked before any byte is used, so a rejected record leaves the signal as it was.
  if (size != ZXinputSignalRecordSize) {
    ZXtrace("$$$ input: stored signal %s has %u bytes, not %u; ignored\n", s->name.c_str(), size,
            ZXinputSignalRecordSize);
    return false;
  }
  s->defined = data[0];
  for (i32 i = 0; i < ZXsignalBindings; ++i) {
    const u8* at = data + 1 + i * kBindingRecordSize;
    u32 stored = readU32(at + PLguidSize);
    i32 slot = stored == ZXbindUnbound ? -1 : ZXinputSlotOfGuid(PLguidFromBytes(at));
    // The stored slot is replaced by the present one, plus 1, in the top byte: slot 2 gives 3
    // there. A device that is not present leaves the binding unbound.
    u32 code = slot < 0 ? ZXbindUnbound : (static_cast<u32>(slot + 1) << 24) | (stored & ZXbindObjectMask);
    ZXinputBindOne(s->bindings[i], code);
  }
  // The ramp built up under the old bindings must not carry over to the new ones.
  s->ramped = 0.0f;
  ZXinputActiveListStale();
  return true;
}

// The record is a zero byte, the GUID and four floats. All four are checked before any is copied,
// so a bad one changes no factor.
bool ZXinputApplyDeviceRecord(const char* valueName, const u8* data, u32 size) {
  if (size != ZXinputDeviceRecordSize || data[0] != 0) {
    ZXtrace("$$$ input: stored device %s is no device record (%u bytes); ignored\n", valueName, size);
    return false;
  }
  f32 factors[4];
  for (int i = 0; i < 4; ++i) {
    u32 bits = readU32(data + 1 + PLguidSize + 4 * i);
    // Copies the bit pattern; a cast would convert the number instead.
    std::memcpy(&factors[i], &bits, 4);
    if (!std::isfinite(factors[i])) {
      ZXtrace("$$$ input: stored device %s has a factor that is no number; ignored\n", valueName);
      return false;
    }
  }
  ZXinputDevice* d = ZXinputDeviceAt(ZXinputSlotOfGuid(PLguidFromBytes(data + 1)));
  if (d) std::memcpy(d->factor, factors, sizeof factors);
  // A valid record for a device without a slot returns false with no trace line.
  return d != nullptr;
}

/*
 * Ties three volume settings to lines of one mixer device and converts between raw control values
 * and percentages. ZXmixerInit picks the output line, looks for the wave and CD lines among its
 * sources, fetches their volume controls and then reads the starting volumes. The get and set
 * calls work from g_lines, which it fills. A line or control that was not found stays kNone;
 * reading it gives 0 and setting it does nothing.
 */
#include "engine/sound/mixer.h"

#include "engine/shell/progress_dialog.h"
#include "platform/sound/mixer_device.h"

namespace {

constexpr u32 kDevice = 0;
constexpr u32 kNone = 0xFFFFFFFF;

struct MixerLine {
  u32 lineId = kNone;
  u32 controlId = kNone;
  PLmixerControl control{};
  i32 initialPercent = 0;
};

MixerLine g_lines[ZXmixerLineCount];

const MixerLine* lineAt(i32 line) {
  return line >= 0 && line < ZXmixerLineCount ? &g_lines[line] : nullptr;
}

// The output line among the destinations; with `activeOnly` inactive lines are
// passed over. The last line found of each kind wins.
bool findOutput(bool activeOnly, u32* destination, u32* lineId) {
  // The order is the preference: headphones are taken only when no speakers line passed the
  // filter, in whatever order the device lists them.
  constexpr PLmixerComponent kPreferred[] = {PLmixerComponent::speakers, PLmixerComponent::headphones,
                                             PLmixerComponent::monitor};
  constexpr int kKinds = 3;
  bool found[kKinds] = {};
  u32 indexes[kKinds] = {}, ids[kKinds] = {};
  const u32 count = PLmixerDestinationCount(kDevice);
  for (u32 i = 0; i < count; ++i) {
    PLmixerLine l{};
    if (!PLmixerGetDestination(kDevice, i, &l) || (activeOnly && !l.active)) continue;
    for (int k = 0; k < kKinds; ++k) {
      if (l.component != kPreferred[k]) continue;
      found[k] = true;
      indexes[k] = i;
      ids[k] = l.id;
    }
  }
  for (int k = 0; k < kKinds; ++k) {
    if (!found[k]) continue;
    *destination = indexes[k];
    *lineId = ids[k];
    return true;
  }
  return false;
}

}  // namespace

i32 ZXmixerPercentOf(const PLmixerControl& c, i32 value) {
  if (c.units != PLmixerUnits::signedValue && c.units != PLmixerUnits::unsignedValue) return 0;
  // Needs 64 bits: a control from -2147483648 to 2147483647 has a range that a signed 32-bit value
  // cannot hold.
  const i64 range = static_cast<i64>(c.maximum) - c.minimum;
  // A control with a single value has no range to be a share of.
  if (range == 0) return 0;
  // On a control from 0 to 65535, the value 32768 gives 3276800 / 65535 = 50. The way back turns
  // 50 percent into 32767, which reads as 49, so a round trip can lose one percent.
  return static_cast<i32>((static_cast<i64>(value) - c.minimum) * 100 / range);
}

i32 ZXmixerValueOf(const PLmixerControl& c, i32 percent) {
  const i64 range = static_cast<i64>(c.maximum) - c.minimum;
  switch (c.units) {
    // Percent is not limited here, so callers keep it within 0 to 100. From -100 to 100, 25
    // percent gives -100 + 200 * 25 / 100 = -50.
    case PLmixerUnits::signedValue: return static_cast<i32>(c.minimum + range * percent / 100);
    case PLmixerUnits::unsignedValue: return static_cast<i32>(range * percent / 100 + c.minimum);
    default: return percent;
  }
}

void ZXmixerInit() {
  for (MixerLine& l : g_lines) l = MixerLine{};
  if (PLmixerDeviceCount() == 0) {
    ZXprogressPrint("Mixer: failed");
    return;
  }
  ZXprogressPrint("Mixer initialized");
  u32 destination = 0, output = kNone;
  // Inactive lines get their turn only when no active one fits, so active headphones win over
  // inactive speakers.
  if (!findOutput(true, &destination, &output) && !findOutput(false, &destination, &output)) return;
  // The line id leads to the volume control, while the destination index is what the sources are
  // listed by.
  g_lines[ZXmixerLineMaster].lineId = output;

  PLmixerLine master{};
  PLmixerGetDestination(kDevice, destination, &master);
  for (u32 i = 0; i < master.sourceCount; ++i) {
    PLmixerLine source{};
    if (!PLmixerGetSource(kDevice, destination, i, &source)) continue;
    if (source.component == PLmixerComponent::waveOut) g_lines[ZXmixerLineWave].lineId = source.id;
    if (source.component == PLmixerComponent::compactDisc) g_lines[ZXmixerLineCd].lineId = source.id;
  }
  for (MixerLine& l : g_lines) {
    if (l.lineId != kNone && PLmixerGetVolumeControl(kDevice, l.lineId, &l.control))
      l.controlId = l.control.id;
  }
  // Has to come after the controls are fetched, because ZXmixerGetVolume reads through them.
  for (i32 line = 0; line < ZXmixerLineCount; ++line) g_lines[line].initialPercent = ZXmixerGetVolume(line);
}

i32 ZXmixerGetInitialVolume(i32 line) {
  const MixerLine* l = lineAt(line);
  return l ? l->initialPercent : 0;
}

i32 ZXmixerGetVolume(i32 line) {
  const MixerLine* l = lineAt(line);
  i32 value = 0;
  if (!l || l->controlId == kNone || !PLmixerGetValue(kDevice, l->controlId, &value)) return 0;
  return ZXmixerPercentOf(l->control, value);
}

void ZXmixerSetVolume(i32 line, i32 percent) {
  const MixerLine* l = lineAt(line);
  if (!l || l->controlId == kNone) return;
  PLmixerSetValue(kDevice, l->controlId, ZXmixerValueOf(l->control, percent));
}

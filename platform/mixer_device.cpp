/*
 * Presents a mixer as at most one device, whose card is a list of destination lines, each with its
 * source lines. Callers enumerate lines, take a line's id and use it to read or set that line's
 * volume. All of them work on the one shared card, and a new value is stored there first, then
 * turned into gains for the sound device and the CD drive.
 */
#include "platform/mixer_device.h"

#include "platform/cd_device.h"
#include "platform/sound_device.h"

namespace {

// The order of the sources fixes their ids: wave becomes 0x10000 and CD 0x10001, while the
// speakers are 0.
std::vector<PLmixerCardLine> builtInCard() {
  PLmixerCardLine wave;
  wave.component = PLmixerComponent::waveOut;
  wave.effect = PLmixerEffect::wave;
  PLmixerCardLine cd;
  cd.component = PLmixerComponent::compactDisc;
  cd.effect = PLmixerEffect::cd;
  PLmixerCardLine speakers;
  speakers.component = PLmixerComponent::speakers;
  speakers.effect = PLmixerEffect::master;
  speakers.sources = {wave, cd};
  return {speakers};
}

std::vector<PLmixerCardLine> g_card = builtInCard();

// Line ids: a destination's is its index, a source's carries its destination
// above bit 16. A line's volume control has the line's id.
constexpr u32 kSourceShift = 16;

// The destination is stored plus one, because a high half of 0 marks a destination's own id. The
// index must fit in 16 bits.
u32 sourceId(u32 destination, u32 index) { return (destination + 1) << kSourceShift | index; }

// Undoes sourceId: 0x10001 splits into 1 and 1, the second source of destination 0. The pointer
// leads into g_card and is valid only until the card is replaced.
PLmixerCardLine* lineById(u32 id) {
  u32 high = id >> kSourceShift, low = id & ((1u << kSourceShift) - 1);
  if (high == 0) return low < g_card.size() ? &g_card[low] : nullptr;
  if (high - 1 >= g_card.size()) return nullptr;
  auto& sources = g_card[high - 1].sources;
  return low < sources.size() ? &sources[low] : nullptr;
}

PLmixerLine describe(const PLmixerCardLine& l, u32 id) {
  return {id, l.component, l.active, static_cast<u32>(l.sources.size())};
}

f32 fraction(const PLmixerCardLine& l) {
  // An empty range counts as full volume and avoids a division by zero. Below, f64 keeps the
  // subtraction from overflowing on wide ranges.
  if (l.maximum == l.minimum) return 1.0f;
  return static_cast<f32>(static_cast<f64>(l.value) - l.minimum) /
         static_cast<f32>(static_cast<f64>(l.maximum) - l.minimum);
}

// The first match wins, a destination before its own sources. Without one the gain is 1, which
// leaves the products in applyGains unchanged.
f32 gainOf(PLmixerEffect effect) {
  for (auto& d : g_card) {
    if (d.hasVolume && d.effect == effect) return fraction(d);
    for (auto& s : d.sources)
      if (s.hasVolume && s.effect == effect) return fraction(s);
  }
  return 1.0f;
}

// The sound device plays at master × wave, the CD drive at master × CD.
void applyGains(PLmixerEffect changed) {
  // Master at 0.5 and wave at 0.5 give 0.25. A master change reaches both outputs, wave or CD only
  // its own.
  const f32 master = gainOf(PLmixerEffect::master);
  if (changed == PLmixerEffect::master || changed == PLmixerEffect::wave)
    PLsoundSetOutputGain(master * gainOf(PLmixerEffect::wave));
  if (changed == PLmixerEffect::master || changed == PLmixerEffect::cd)
    PLcdSetVolume(master * gainOf(PLmixerEffect::cd));
}

}  // namespace

u32 PLmixerDeviceCount() { return g_card.empty() ? 0 : 1; }

u32 PLmixerDestinationCount(u32 device) {
  return device < PLmixerDeviceCount() ? static_cast<u32>(g_card.size()) : 0;
}

bool PLmixerGetDestination(u32 device, u32 index, PLmixerLine* line) {
  if (device >= PLmixerDeviceCount() || index >= g_card.size() || !line) return false;
  *line = describe(g_card[index], index);
  return true;
}

bool PLmixerGetSource(u32 device, u32 destination, u32 index, PLmixerLine* line) {
  if (device >= PLmixerDeviceCount() || destination >= g_card.size() || !line) return false;
  const auto& sources = g_card[destination].sources;
  if (index >= sources.size()) return false;
  *line = describe(sources[index], sourceId(destination, index));
  return true;
}

bool PLmixerGetVolumeControl(u32 device, u32 lineId, PLmixerControl* control) {
  if (device >= PLmixerDeviceCount() || !control) return false;
  const PLmixerCardLine* l = lineById(lineId);
  if (!l || !l->hasVolume) return false;
  *control = {lineId, l->units, l->minimum, l->maximum};
  return true;
}

bool PLmixerGetValue(u32 device, u32 controlId, i32* value) {
  if (device >= PLmixerDeviceCount() || !value) return false;
  const PLmixerCardLine* l = lineById(controlId);
  if (!l || !l->hasVolume) return false;
  *value = l->value;
  return true;
}

bool PLmixerSetValue(u32 device, u32 controlId, i32 value) {
  if (device >= PLmixerDeviceCount()) return false;
  PLmixerCardLine* l = lineById(controlId);
  if (!l || !l->hasVolume) return false;
  // An out-of-range value is clamped, not refused, and the call still succeeds.
  l->value = value < l->minimum ? l->minimum : value > l->maximum ? l->maximum : value;
  // Must follow the store, as the gains are worked out from the card's values.
  applyGains(l->effect);
  return true;
}

void PLmixerUseCard(const std::vector<PLmixerCardLine>* destinations) {
  // Copies the caller's list, or restores the built-in card on null. Ids obtained earlier may now
  // name other lines or none.
  g_card = destinations ? *destinations : builtInCard();
  PLsoundSetOutputGain(1.0f);
}

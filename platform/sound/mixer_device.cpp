#include "platform/sound/mixer_device.h"

#include "platform/sound/cd_device.h"
#include "platform/sound/sound_device.h"
#include "platform/system/registry.h"

namespace {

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
bool g_builtIn = true;     // the built-in card keeps its volumes in the settings store
bool g_keptRead = false;   // its kept volumes were read
u32 g_sets = 0;            // value sets on the card in use

// Where the built-in card keeps its volumes from run to run, as a system
// mixer does: one DWORD per line, named by what the line's volume acts on.
constexpr const char* kKeptKey = "SOFTWARE\\Halmberg\\Knallfix\\mixer";

const char* keptName(PLmixerEffect effect) {
  switch (effect) {
    case PLmixerEffect::master: return "master";
    case PLmixerEffect::wave: return "wave";
    case PLmixerEffect::cd: return "cd";
    case PLmixerEffect::none: break;
  }
  return nullptr;
}

template <typename Fn>
void forEachLine(Fn fn) {
  for (auto& d : g_card) {
    fn(d);
    for (auto& s : d.sources) fn(s);
  }
}

void keep(const PLmixerCardLine& l) {
  const char* name = keptName(l.effect);
  PLregKey key;
  if (name == nullptr || PLregCreateKey(PLregRootKey(PLregRoot::currentUser), kKeptKey, &key) != PLregOk) return;
  const u32 value = static_cast<u32>(l.value);
  PLregSetValue(key, name, PLregDword, &value, sizeof value);
}

// Line ids: a destination's is its index, a source's carries its destination
// above bit 16. A line's volume control has the line's id.
constexpr u32 kSourceShift = 16;

u32 sourceId(u32 destination, u32 index) { return (destination + 1) << kSourceShift | index; }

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
  if (l.maximum == l.minimum) return 1.0f;
  return static_cast<f32>(static_cast<f64>(l.value) - l.minimum) /
         static_cast<f32>(static_cast<f64>(l.maximum) - l.minimum);
}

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
  const f32 master = gainOf(PLmixerEffect::master);
  if (changed == PLmixerEffect::master || changed == PLmixerEffect::wave)
    PLsoundSetOutputGain(master * gainOf(PLmixerEffect::wave));
  if (changed == PLmixerEffect::master || changed == PLmixerEffect::cd)
    PLcdSetVolume(master * gainOf(PLmixerEffect::cd));
}

// The first use of the built-in card takes the volumes kept from the last
// run (a value out of its line's bounds is held to them) and applies them.
std::vector<PLmixerCardLine>& card() {
  if (!g_builtIn || g_keptRead) return g_card;
  g_keptRead = true;
  PLregKey key;
  if (PLregOpenKey(PLregRootKey(PLregRoot::currentUser), kKeptKey, &key) != PLregOk) return g_card;
  forEachLine([&](PLmixerCardLine& l) {
    const char* name = keptName(l.effect);
    u32 type = 0, value = 0, size = sizeof value;
    if (name == nullptr || PLregQueryValue(key, name, &type, &value, &size) != PLregOk || type != PLregDword ||
        size != sizeof value)
      return;
    const i64 v = static_cast<i32>(value);
    l.value = static_cast<i32>(v < l.minimum ? l.minimum : v > l.maximum ? l.maximum : v);
  });
  applyGains(PLmixerEffect::master);
  return g_card;
}

}  // namespace

u32 PLmixerDeviceCount() { return card().empty() ? 0 : 1; }

u32 PLmixerDestinationCount(u32 device) {
  return device < PLmixerDeviceCount() ? static_cast<u32>(card().size()) : 0;
}

bool PLmixerGetDestination(u32 device, u32 index, PLmixerLine* line) {
  if (device >= PLmixerDeviceCount() || index >= card().size() || !line) return false;
  *line = describe(card()[index], index);
  return true;
}

bool PLmixerGetSource(u32 device, u32 destination, u32 index, PLmixerLine* line) {
  if (device >= PLmixerDeviceCount() || destination >= card().size() || !line) return false;
  const auto& sources = card()[destination].sources;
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
  l->value = value < l->minimum ? l->minimum : value > l->maximum ? l->maximum : value;
  l->lastSet = ++g_sets;
  applyGains(l->effect);
  if (g_builtIn) keep(*l);
  return true;
}

void PLmixerUseCard(const std::vector<PLmixerCardLine>* destinations) {
  g_card = destinations ? *destinations : builtInCard();
  g_builtIn = destinations == nullptr;
  g_keptRead = true;
  g_sets = 0;
  if (g_builtIn) PLregDeleteKey(PLregRootKey(PLregRoot::currentUser), kKeptKey);
  PLsoundSetOutputGain(1.0f);
}

std::vector<PLmixerCardLine> PLmixerCardLines() { return card(); }

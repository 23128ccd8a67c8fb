/*
 * Builds sound effects sample by sample in floats and writes them as signed 8-bit entries with a
 * text description. A Signal starts silent at a fixed length; tone and noise add into it, so
 * layers mix, while tremolo and normalise rescale what is already there and so belong after the
 * layers. gameSounds holds the recipes and levels each signal as it joins the list. writeSounds
 * turns that list into one file per sound through entry, then writes the description.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soundgen {

namespace {

constexpr f32 kTwoPi = 6.2831853f;

// At phase 0 the sine gives 0, but the saw and triangle give -1 and the square 0.8, so a tone
// needs its attack ramp to start without a click.
f32 wave(Signal::Wave w, f32 phase) {  // phase in cycles
  const f32 p = phase - std::floor(phase);
  switch (w) {
    case Signal::Wave::sine: return std::sin(kTwoPi * p);
    case Signal::Wave::square: return p < 0.5f ? 0.8f : -0.8f;
    case Signal::Wave::saw: return 2 * p - 1;
    case Signal::Wave::triangle: return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
  }
  return 0;
}

// Multiplies a linear attack, an exponential decay that already runs during the attack, and a 4 ms
// release (about 88 samples). In a 0.008 s sound the release starts halfway. An attack of 0 never
// divides, as t < attack is then false; decay must not be 0.
f32 envelope(f32 t, f32 seconds, f32 attack, f32 decay) {
  if (t < 0 || t >= seconds) return 0;
  const f32 a = t < attack ? t / attack : 1;
  const f32 release = std::min(1.0f, (seconds - t) / 0.004f);  // no click at the end
  return a * std::exp(-t / decay) * release;
}

}  // namespace

void Signal::tone(Wave w, f32 start, f32 seconds, f32 f0, f32 f1, f32 level, f32 attack, f32 decay, f32 vibratoHz,
                  f32 vibratoDepth) {
  // The phase is summed per sample, not computed as f * t, so a changing frequency bends the wave
  // without jumps.
  f32 phase = 0;
  const size_t first = static_cast<size_t>(start * kRate);
  for (size_t i = first; i < s_.size(); ++i) {
    const f32 t = static_cast<f32>(i - first) / kRate;
    if (t >= seconds) break;
    // Equal times give equal ratios: 300 to 2000 Hz passes about 775 Hz halfway, not 1150. Both
    // frequencies must be above 0.
    f32 f = f0 * std::pow(f1 / f0, t / seconds);
    if (vibratoHz > 0) f *= 1 + vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
    phase += f / kRate;
    s_[i] += level * envelope(t, seconds, attack, decay) * wave(w, phase);
  }
}

void Signal::noise(f32 start, f32 seconds, f32 c0, f32 c1, f32 level, f32 attack, f32 decay, bool highPass, u32 seed) {
  // The sequence depends on the seed alone, so each run gives the same samples.
  u32 state = seed * 2654435761u + 1;
  f32 low = 0, low2 = 0;
  const size_t first = static_cast<size_t>(start * kRate);
  for (size_t i = first; i < s_.size(); ++i) {
    const f32 t = static_cast<f32>(i - first) / kRate;
    if (t >= seconds) break;
    state = state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and map to -1 up to just under 1.
    const f32 white = static_cast<f32>(state >> 8) / 8388608.0f - 1.0f;
    const f32 cut = c0 * std::pow(c1 / c0, t / seconds);
    // The share of the remaining gap that each pole closes per sample: about 0.68 at 4000 Hz but
    // 0.055 at 200 Hz, so a lower cut-off follows the noise more slowly.
    const f32 k = 1 - std::exp(-kTwoPi * cut / kRate);
    low += k * (white - low);
    low2 += k * (low - low2);  // two poles
    const f32 v = highPass ? white - low2 : low2;
    s_[i] += level * envelope(t, seconds, attack, decay) * v;
  }
}

void Signal::tremolo(f32 hz, f32 depth) {
  // The gain starts at 1 and dips to 1 - depth: 18 Hz with depth 0.6 first reaches 0.4 after 1/36
  // s.
  for (size_t i = 0; i < s_.size(); ++i)
    s_[i] *= 1 - depth / 2 * (1 - std::cos(kTwoPi * hz * static_cast<f32>(i) / kRate));
}

void Signal::normalise(f32 peak) {
  f32 m = 0;
  for (f32 v : s_) m = std::max(m, std::fabs(v));
  // A silent signal stays as it is, which avoids dividing by 0.
  if (m > 0)
    for (f32& v : s_) v *= peak / m;
}

std::vector<u8> Signal::entry() const {
  // The header is little-endian: 22050 is 0x5622, stored as 0x22, 0x56.
  std::vector<u8> out = {static_cast<u8>(kRate & 0xFF), static_cast<u8>(kRate >> 8), 0};
  const u32 n = static_cast<u32>(s_.size());
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<u8>(n >> (8 * k)));
  for (f32 v : s_) {
    // Clamping before scaling keeps q within -127..127, so the cast to i8 cannot wrap; -128 is not
    // used.
    const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 127);
    out.push_back(static_cast<u8>(static_cast<i8>(q)));
  }
  return out;
}

std::vector<Sound> gameSounds() {
  using W = Signal::Wave;
  std::vector<Sound> list;
  auto add = [&](u32 id, const char* name, Signal s, f32 peak) {
    s.normalise(peak);
    list.push_back({id, name, std::move(s)});
  };
  {  // explosion: a noise burst closing from 4 kHz to 200 Hz, a 55 Hz thump
    Signal s(1.1f);
    s.noise(0, 1.1f, 4000, 200, 1.0f, 0.003f, 0.28f, false, 5);
    s.tone(W::sine, 0, 0.8f, 70, 45, 0.9f, 0.004f, 0.25f);
    add(0x30000005, "explosion", s, 0.98f);
  }
  {  // bomb laid: a soft thud, then a click
    Signal a(0.08f);
    a.tone(W::sine, 0, 0.07f, 120, 80, 1.0f, 0.003f, 0.03f);
    add(0x3000001a, "bomb-laid-thud", a, 0.8f);
    Signal b(0.02f);
    b.noise(0, 0.008f, 6000, 3000, 1.0f, 0.0005f, 0.002f, true, 7);
    add(0x3000001b, "bomb-laid-click", b, 0.7f);
  }
  {  // pickup: C6 E6 G6 rising
    Signal s(0.25f);
    const f32 notes[3] = {1046.5f, 1318.5f, 1568.0f};
    // Notes start 40 ms apart but last 45 ms, so each begins before the previous one has faded.
    // The last ends at 0.08 + 0.13 = 0.21 s, inside the signal; samples past its end would be
    // dropped.
    for (int k = 0; k < 3; ++k) s.tone(W::square, 0.04f * k, k == 2 ? 0.13f : 0.045f, notes[k], notes[k], 0.5f, 0.002f, 0.06f);
    add(0x30000009, "pickup", s, 0.8f);
  }
  {  // menu click: a short tick
    Signal s(0.012f);
    s.tone(W::square, 0, 0.008f, 2400, 2000, 1.0f, 0.0005f, 0.003f);
    add(0x30000019, "menu-click", s, 0.7f);
  }
  {  // barrier: a creaking sawtooth that bends, with tremolo
    Signal s(0.3f);
    s.tone(W::saw, 0, 0.3f, 220, 380, 0.6f, 0.02f, 0.4f, 7, 0.06f);
    s.tremolo(18, 0.6f);
    add(0x3000001c, "barrier", s, 0.75f);
  }
  {  // kick: a thump with a noise transient
    Signal s(0.07f);
    s.tone(W::sine, 0, 0.06f, 110, 80, 1.0f, 0.002f, 0.025f);
    s.noise(0, 0.012f, 5000, 2000, 0.6f, 0.0005f, 0.004f, false, 9);
    add(0x3000001e, "kick", s, 0.85f);
  }
  {  // cannon and throw: a deeper boom
    Signal s(0.35f);
    s.noise(0, 0.3f, 1500, 150, 0.9f, 0.002f, 0.09f, false, 11);
    s.tone(W::sine, 0, 0.3f, 70, 55, 1.0f, 0.003f, 0.1f);
    add(0x30000000, "boom", s, 0.9f);
  }
  {  // teleport: a sweep from 300 Hz to 2 kHz with vibrato
    Signal s(0.32f);
    s.tone(W::sine, 0, 0.3f, 300, 2000, 0.8f, 0.01f, 1e9f, 14, 0.04f);
    add(0x3000001f, "teleport", s, 0.8f);
  }
  {  // exit opens: a bell of two inharmonic partials
    Signal s(1.2f);
    s.tone(W::sine, 0, 1.2f, 880, 880, 0.7f, 0.002f, 0.45f);
    s.tone(W::sine, 0, 1.2f, 880 * 2.76f, 880 * 2.76f, 0.35f, 0.002f, 0.2f);
    add(0x30000020, "exit-opens", s, 0.8f);
  }
  {  // level solved: a four-note major fanfare
    Signal s(0.62f);
    const f32 notes[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
    // The last note ends at 0.36 + 0.26 = 0.62 s, exactly the signal's length, so lengthening it
    // means lengthening the signal too.
    for (int k = 0; k < 4; ++k) s.tone(W::square, 0.12f * k, k == 3 ? 0.26f : 0.11f, notes[k], notes[k], 0.5f, 0.004f, 0.25f);
    add(0x30000200, "level-solved", s, 0.85f);
  }
  {  // last life lost: three falling notes
    Signal s(0.75f);
    const f32 notes[3] = {392.0f, 311.1f, 233.1f};
    for (int k = 0; k < 3; ++k) s.tone(W::triangle, 0.22f * k, 0.21f, notes[k], notes[k] * 0.97f, 0.7f, 0.005f, 0.3f);
    add(0x30000201, "last-life-lost", s, 0.85f);
  }
  {  // used up: a buzz
    Signal s(0.2f);
    s.tone(W::square, 0, 0.2f, 150, 140, 0.7f, 0.004f, 0.3f);
    add(0x30000046, "used-up", s, 0.7f);
  }
  // Footsteps, quiet: the game plays them 10 dB down already.
  {
    Signal s(0.05f);  // forest: a soft crunch
    s.noise(0, 0.045f, 1800, 900, 1.0f, 0.003f, 0.015f, false, 13);
    add(0x30000013, "step-forest", s, 0.55f);
  }
  {
    Signal s(0.04f);  // maze: a blip
    s.tone(W::square, 0, 0.035f, 880, 660, 0.8f, 0.001f, 0.02f);
    add(0x30000011, "step-maze", s, 0.5f);
  }
  {
    Signal s(0.045f);  // ice: a crack
    s.noise(0, 0.04f, 3000, 3000, 1.0f, 0.0005f, 0.008f, true, 17);
    add(0x3000000f, "step-ice", s, 0.55f);
  }
  {
    Signal s(0.06f);  // toys: a squeak
    s.tone(W::sine, 0, 0.055f, 900, 1800, 0.8f, 0.004f, 0.05f);
    add(0x30000017, "step-toys", s, 0.5f);
  }
  return list;
}

// Stops at the first file that fails, leaving earlier ones in place. The description comes last,
// so it is written only once its sound files have been.
bool writeSounds(const std::string& folder, std::string& error) {
  std::string desc = "# Made by soundgen: the game's sounds (type 2, version 9).\n";
  for (const Sound& s : gameSounds()) {
    const std::vector<u8> bytes = s.signal.entry();
    const std::string file = std::string(s.name) + ".snd", path = folder + "/" + file;
    FILE* f = std::fopen(path.c_str(), "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f) std::fclose(f);
    if (!ok) {
      error = "cannot write " + path;
      return false;
    }
    char line[200];
    std::snprintf(line, sizeof line, "entry 0x%08x type=2 version=9 method=2 name=\"sounds/%s\" file=%s\n", s.id,
                  s.name, file.c_str());
    desc += line;
  }
  const std::string path = folder + "/sounds.bitdesc";
  FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f && std::fwrite(desc.data(), 1, desc.size(), f) == desc.size();
  if (f) std::fclose(f);
  if (!ok) error = "cannot write " + path;
  return ok;
}

}  // namespace soundgen

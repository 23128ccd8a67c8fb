#include "tools/musicgen/music.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/sound/cd_drive.h"
#include "tools/soundgen/synth.h"

namespace musicgen {

namespace {

using soundgen::Signal;
using Wave = Signal::Wave;

constexpr u32 kBars = 16;
constexpr u32 kStepsPerBar = 8;  // eighth notes
constexpr u32 kSectionBars = 4;
constexpr i32 kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr i32 kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

struct Tune {
  u32 track;
  f32 bpm;
  i32 tonic;  // note number of the melody's tonic (60 is middle C)
  bool minor;
  i32 chords[4];  // the chord of each bar of a section, as scale degrees 0..6
  Wave lead;
  f32 leadLevel;
  f32 leadDecay;  // seconds: short for bells, long for held notes
  f32 drums;      // level of the drums
  bool eighthBass;
  u32 seed;
};

// Calm and friendly in the menus; a flute over a walking bass in the forest;
// square-wave arcade for pacman; slow bells for ice; a bouncy toy box.
constexpr Tune kTunes[] = {
    {2, 96, 72, false, {0, 5, 3, 4}, Wave::triangle, 0.22f, 0.6f, 0.6f, false, 11},
    {3, 104, 67 + 12, false, {0, 3, 5, 4}, Wave::sine, 0.28f, 1.5f, 0.7f, false, 23},
    {4, 118, 69, true, {0, 5, 2, 6}, Wave::square, 0.10f, 0.35f, 0.9f, true, 37},
    {5, 84, 74, false, {0, 2, 3, 0}, Wave::sine, 0.30f, 0.45f, 0.35f, false, 41},
    {6, 112, 65 + 12, false, {0, 4, 5, 3}, Wave::square, 0.09f, 0.25f, 0.8f, true, 53},
};

f32 hz(i32 note) { return 440.0f * std::pow(2.0f, static_cast<f32>(note - 69) / 12.0f); }

// A note number from a degree of the tune's scale counted from its tonic (may be negative).
i32 noteOf(const Tune& tune, i32 degree) {
  const i32* scale = tune.minor ? kMinor : kMajor;
  const i32 octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
  return tune.tonic + 12 * octave + scale[degree - 7 * octave];
}

struct Note {
  u32 step;
  u32 steps;
  i32 degree;
};

// A melody of one section: chord tones on the beats, steps between them,
// a few rests; the same seed gives the same melody.
std::vector<Note> section(const Tune& tune, u32 seed, bool last) {
  std::vector<Note> notes;
  u32 state = seed * 2654435761u + 7;
  auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
  i32 pos = 4;
  for (u32 step = 0; step < kSectionBars * kStepsPerBar; ++step) {
    const u32 r = next();
    if (last && step >= (kSectionBars - 1) * kStepsPerBar) {  // the tune ends held on its tonic
      notes.push_back({step, kStepsPerBar, 0});
      break;
    }
    if (step % kStepsPerBar != 0 && r % 4 == 0) continue;
    if (step % 2 == 0) {
      const i32 chord = tune.chords[step / kStepsPerBar];
      const i32 aim = pos + static_cast<i32>(r / 16 % 3) - 1;
      i32 best = chord;
      for (i32 d = chord - 7; d <= chord + 14; ++d) {
        const i32 inChord = (d - chord + 7) % 7;  // 0, 2 and 4 are the triad's notes
        if (inChord % 2 == 0 && inChord <= 4 && std::abs(d - aim) < std::abs(best - aim)) best = d;
      }
      pos = best;
    } else {
      pos += static_cast<i32>(r / 8 % 3) - 1;
    }
    pos = std::clamp(pos, 0, 11);
    const u32 steps = step % 2 == 0 && r / 64 % 3 == 0 ? 2 : 1;
    notes.push_back({step, steps, pos});
    step += steps - 1;
  }
  return notes;
}

Signal render(const Tune& tune) {
  const f32 stepSeconds = 30.0f / tune.bpm;
  const f32 barSeconds = stepSeconds * kStepsPerBar;
  Signal s(barSeconds * kBars + 0.5f);
  for (u32 bar = 0; bar < kBars; ++bar) {
    const bool lastBar = bar == kBars - 1;
    const i32 chord = lastBar ? 0 : tune.chords[bar % kSectionBars];
    const f32 t0 = barSeconds * bar;
    // Chords: a soft triad held through the bar.
    for (i32 k = 0; k < 3; ++k)
      s.tone(Wave::sine, t0, barSeconds, hz(noteOf(tune, chord + 2 * k) - 12), hz(noteOf(tune, chord + 2 * k) - 12),
             0.05f, 0.08f, 4.0f);
    // Bass: root and fifth, on the beats or on every eighth.
    const u32 bassSteps = tune.eighthBass ? 1 : 2;
    for (u32 step = 0; step < kStepsPerBar; step += bassSteps) {
      const i32 note = noteOf(tune, chord + (step / bassSteps % 2 == 0 || lastBar ? 0 : 4)) - 24 - (chord > 3 ? 12 : 0);
      s.tone(Wave::triangle, t0 + step * stepSeconds, stepSeconds * bassSteps * 0.9f, hz(note), hz(note), 0.3f, 0.01f,
             0.5f);
    }
    // Drums: kick on one and three, snare on two and four, soft hats on the eighths.
    for (u32 step = 0; step < kStepsPerBar; ++step) {
      const f32 t = t0 + step * stepSeconds;
      if (step % 4 == 0) s.tone(Wave::sine, t, 0.18f, 140, 45, 0.6f * tune.drums, 0.002f, 0.08f);
      if (step % 4 == 2) s.noise(t, 0.15f, 4000, 2000, 0.35f * tune.drums, 0.002f, 0.05f, false, bar * 8 + step);
      s.noise(t, 0.04f, 6000, 6000, 0.08f * tune.drums, 0.001f, 0.012f, true, bar * 8 + step + 1000);
    }
  }
  // Melody: sections A B A B', the last one ending on the tonic.
  for (u32 sec = 0; sec < kBars / kSectionBars; ++sec) {
    const f32 t0 = barSeconds * kSectionBars * sec;
    for (const Note& n : section(tune, tune.seed + sec % 2, sec == kBars / kSectionBars - 1)) {
      const f32 f = hz(noteOf(tune, n.degree));
      s.tone(tune.lead, t0 + n.step * stepSeconds, n.steps * stepSeconds * 0.95f, f, f, tune.leadLevel, 0.01f,
             tune.leadDecay, tune.lead == Wave::sine ? 5.0f : 0.0f, 0.004f);
    }
  }
  s.normalise(0.7f);
  return s;
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<i16>& samples, u32 rate, u16 channels, std::string& error) {
  const u32 dataBytes = static_cast<u32>(samples.size() * 2);
  std::vector<u8> out;
  auto put = [&out](u32 v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<u8>(v >> (8 * i)));
  };
  auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // plain PCM
  put(channels, 2);
  put(rate, 4);
  put(rate * channels * 2, 4);
  put(channels * 2u, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (i16 v : samples) put(static_cast<u16>(v), 2);
  FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (f && std::fclose(f) != 0) return error = "cannot write " + path, false;
  if (!ok) error = "cannot write " + path;
  return ok;
}

std::vector<i16> renderTrack(u32 track) {
  for (const Tune& tune : kTunes) {
    if (tune.track != track) continue;
    const Signal s = render(tune);
    std::vector<i16> samples(s.size());
    for (size_t i = 0; i < s.size(); ++i) samples[i] = static_cast<i16>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767));
    return samples;
  }
  return {};
}

bool writeMusic(const std::string& folder, std::string& error) {
  for (u32 track = PLcdFirstMusicTrack; track <= PLcdLastMusicTrack; ++track)
    if (!writeWav(folder + "/" + PLcdMusicFileName(track), renderTrack(track), soundgen::kRate, 1, error)) return false;
  return true;
}

}  // namespace musicgen

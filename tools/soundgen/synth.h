// soundgen: a small synthesiser (oscillators, noise, envelopes, filters) and
// the game's sounds made with it: 8-bit signed mono PCM at 22050 Hz, written
// as sound entries (u16 rate, u8 format, u32 length, samples).
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

namespace soundgen {

constexpr u32 kRate = 22050;

// A signal being built, in floats of -1..1.
class Signal {
 public:
  explicit Signal(f32 seconds) : s_(static_cast<size_t>(seconds * kRate), 0.0f) {}
  size_t size() const { return s_.size(); }
  f32& operator[](size_t i) { return s_[i]; }
  f32 operator[](size_t i) const { return s_[i]; }

  enum class Wave { sine, square, saw, triangle };
  // Adds a tone from `start` for `seconds` whose frequency glides from f0 to
  // f1 (exponentially), with an attack and an exponential decay time.
  void tone(Wave w, f32 start, f32 seconds, f32 f0, f32 f1, f32 level, f32 attack = 0.002f, f32 decay = 1e9f,
            f32 vibratoHz = 0, f32 vibratoDepth = 0);
  // Adds white noise through a low-pass filter whose cut-off glides from
  // c0 to c1 Hz (high-pass instead when highPass is set).
  void noise(f32 start, f32 seconds, f32 c0, f32 c1, f32 level, f32 attack, f32 decay, bool highPass = false,
             u32 seed = 1);
  // Multiplies by 1 - depth/2 (1 - cos) at rate Hz: a tremolo.
  void tremolo(f32 hz, f32 depth);
  // Scales so that the peak is `peak` (0..1).
  void normalise(f32 peak);

  // The entry's bytes: the 7-byte sample header and signed 8-bit samples.
  std::vector<u8> entry() const;

 private:
  std::vector<f32> s_;
};

struct Sound {
  u32 id;
  const char* name;
  Signal signal;
};

// Every sound of the game.
std::vector<Sound> gameSounds();

// Writes the sounds and sounds.bitdesc into a folder.
bool writeSounds(const std::string& folder, std::string& error);

}  // namespace soundgen

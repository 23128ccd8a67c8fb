// The scrambled form of setup.inf, shared by the reader and by the tool that
// writes it (tools/infscramble).
//
// A scrambled file begins with the byte 0x1C. Every byte at position i (the
// first one at 0) is unscrambled as
//
//     key   = (kInfScrambleStep * i + kInfScrambleStart) mod 256
//     plain = ((scrambled XOR key) + kInfScrambleAdd) mod 256
//
// and scrambled as the inverse. The constants are chosen so that a carriage
// return at position 0 scrambles to 0x1C: the tool puts one in front of the
// text, which the reader then takes as an empty first line.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::uint8_t kInfScrambledMark = 0x1C;
constexpr std::uint32_t kInfScrambleStep = 0x3D;   // odd: the key runs through all 256 values
constexpr std::uint32_t kInfScrambleStart = 0xAE;
constexpr std::uint8_t kInfScrambleAdd = 0x5B;

constexpr std::uint8_t InfScrambleKey(size_t position) {
  return static_cast<std::uint8_t>(kInfScrambleStep * static_cast<std::uint32_t>(position) +
                                   kInfScrambleStart);
}

constexpr std::uint8_t InfUnscrambleByte(std::uint8_t scrambled, size_t position) {
  return static_cast<std::uint8_t>((scrambled ^ InfScrambleKey(position)) + kInfScrambleAdd);
}

constexpr std::uint8_t InfScrambleByte(std::uint8_t plain, size_t position) {
  return static_cast<std::uint8_t>(static_cast<std::uint8_t>(plain - kInfScrambleAdd) ^
                                   InfScrambleKey(position));
}

static_assert(InfUnscrambleByte(kInfScrambledMark, 0) == '\r');
static_assert(InfScrambleByte('\r', 0) == kInfScrambledMark);

inline void InfUnscramble(unsigned char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes[i] = InfUnscrambleByte(bytes[i], i);
}

inline void InfScramble(unsigned char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes[i] = InfScrambleByte(bytes[i], i);
}

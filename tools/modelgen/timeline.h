// modelgen: the time lines of the figures and the monsters, in seconds: every
// sequence a range of one time line, with gaps between them so that no
// picture belongs to two. data/timelines.md writes the same layout down for
// the game's developers.
#pragma once

#include <vector>

#include "tools/modelgen/rig.h"

namespace modelgen {

// Sequence ids the figures and monsters share.
constexpr u32 kIdle = 0xc89ad6d7, kWalk = 0xc89d04fe;

namespace figure {
constexpr u32 kSlowWalk = 0x158c1254, kRun = 0x8dca40f3, kSlide = 0x19b505de, kSkid = 0xda10c7b8;
constexpr u32 kIdleLook = 0xcddfb2e0, kIdleWave = 0xba1283c7, kIdleStretch = 0xf9de3ca6;
constexpr u32 kKickWindUp = 0x4fe349db, kKickFollow = 0x50b95eb2, kThrow = 0xc9db68df, kJump = 0x5dbcaeef;
constexpr u32 kDeathFall = 0x5feda5ad, kDeathSpin = 0xc6e4f417, kDeathSquash = 0xb1e3c481;
constexpr u32 kCheerJump = 0xf1198f89, kCheerSpin = 0xd9fdd522, kCheerWave = 0xe8eb93ae, kCheerPump = 0x69c9d4de;
constexpr u32 kIntroWave = 0x5099d1ac;

inline const std::vector<Sequence>& sequences() {
  static const std::vector<Sequence> s = {
      {kIdle, 0.0f, 2.0f, true},         {kSlowWalk, 2.5f, 3.1f, true},     {kWalk, 3.5f, 4.0f, true},
      {kRun, 4.5f, 4.85f, true},         {kSlide, 5.5f, 6.5f, true},        {kSkid, 7.0f, 7.4f, false},
      {kIdleLook, 8.0f, 9.5f, false},    {kIdleWave, 10.0f, 11.5f, false},  {kKickWindUp, 12.0f, 12.2f, false},
      {kKickFollow, 12.5f, 12.8f, false}, {kThrow, 13.0f, 13.6f, false},     {kIdleStretch, 14.0f, 15.5f, false},
      {kJump, 16.0f, 16.7f, false},      {kDeathFall, 17.0f, 18.2f, false}, {kDeathSpin, 18.5f, 19.7f, false},
      {kDeathSquash, 20.0f, 21.2f, false}, {kCheerJump, 21.5f, 23.0f, false}, {kCheerSpin, 23.5f, 25.0f, false},
      {kCheerWave, 25.5f, 27.0f, false}, {kCheerPump, 27.5f, 29.0f, false}, {kIntroWave, 29.5f, 30.5f, true},
  };
  return s;
}
constexpr f32 kDuration = 31.0f;
constexpr f32 kThrowRelease = 13.1f;  // the game lets the bomb go once the frame passes it
}  // namespace figure

namespace monster {
constexpr u32 kDeath = 0xb96806c6, kDance = 0xb53c0e82, kShieldLoss = 0x5f027f9f, kLongPause = 0xdc24b515;
constexpr u32 kAttack = 0x89adc9fa, kAim = 0xcddfb2e0, kShellClose = 0xfeb39a07, kShellClosed = 0x8002e6ba;
constexpr u32 kShellOpen = 0xf9de5e1e, kTransform = 0x4dba1784, kHatch2 = 0x330b6b39, kHatch3 = 0x4ad7d39d;

inline const std::vector<Sequence>& sequences() {
  static const std::vector<Sequence> s = {
      {kIdle, 0.0f, 1.0f, true},           {kWalk, 1.5f, 2.1f, true},           {kDeath, 2.5f, 3.7f, false},
      {kDance, 4.0f, 6.2f, false},         {kShieldLoss, 6.5f, 7.3f, false},    {kLongPause, 7.5f, 9.5f, false},
      {kAttack, 10.0f, 10.8f, false},      {kAim, 11.0f, 11.6f, false},         {kShellClose, 12.0f, 12.5f, false},
      {kShellClosed, 13.0f, 14.0f, true},  {kShellOpen, 14.5f, 15.0f, false},   {kTransform, 15.5f, 16.5f, false},
      {kHatch2, 17.0f, 18.0f, false},      {kHatch3, 18.5f, 19.5f, false},
  };
  return s;
}
constexpr f32 kDuration = 20.0f;
}  // namespace monster

// Gameplay effects (the explosion centre and the flame arms).
constexpr u32 kFuse = 0x83cb6c7b;     // also the idle loop of blocks and decorations
constexpr u32 kBurn = 0x22860604;
constexpr f32 kFlameWait = 0.35f;     // the game starts a flame this long after its explosion
constexpr f32 kFlameEnd = 0.6f;       // a flame's sequence runs 0 .. kFlameEnd
constexpr f32 kExplosionEnd = 1.0f;   // at least kFlameWait + kFlameEnd

// The sequence a time lies in, and how far through it (0..1); null outside.
inline const Sequence* sequenceAt(const std::vector<Sequence>& list, f32 t, f32& u) {
  for (const Sequence& s : list)
    if (t >= s.first - 1e-4f && t <= s.last + 1e-4f) {
      u = s.last > s.first ? (t - s.first) / (s.last - s.first) : 0;
      u = u < 0 ? 0 : (u > 1 ? 1 : u);
      return &s;
    }
  u = 0;
  return nullptr;
}

}  // namespace modelgen

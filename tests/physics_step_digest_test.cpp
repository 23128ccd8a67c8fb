// The physics step's outcome, bit for bit, as a digest: 200 movers of every
// kind of radius (none, filed by cell, wider than half a cell) with and
// without collision, ground following and contacts at rest walk for 300
// steps over a 21 x 21 arena of walls, pillars, ramps, bombs and level
// objects, turning at random where a wall holds them. The digest covers every
// mover's position, frame and flags after every step and every touch in
// order. It was taken from the step as it was before it was made faster;
// any change to a single bit changes it.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/physics/physics_step.h"
#include "tests/support/physics_scene.h"

namespace {

class Digest {
 public:
  void add(u32 word) {
    for (int i = 0; i < 4; ++i) hash_ = (hash_ ^ ((word >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
  }
  void add(f32 value) {
    u32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    add(bits);
  }
  u64 value() const { return hash_; }

 private:
  u64 hash_ = 0xCBF29CE484222325ull;
};

class Numbers {
 public:
  f32 next(f32 low, f32 high) {
    state_ = state_ * 214013u + 2531011u;
    return low + (high - low) * static_cast<f32>((state_ >> 16) & 0x7FFF) / 32767.0f;
  }
  u32 below(u32 n) { return static_cast<u32>(next(0, static_cast<f32>(n) - 0.001f)); }

 private:
  u32 state_ = 4711;
};

}  // namespace

TEST(PhysicsStepDigest, TheOutcomeStaysTheBitsItWas) {
  physicsSceneBegin();
  physicsArena({
      "#####################",
      "#...................#",
      "#.#.#.#.#.#.#.#.#.#.#",
      "#..^..v..>..<..B....#",
      "#.#.#.#.#.#.#.#.#.#.#",
      "#....o....b.....^^..#",
      "#.#.#.#.#.#.#.#.#.#.#",
      "#..>>..<<..vv..BB...#",
      "#.#.#.#.#.#.#.#.#.#.#",
      "#...................#",
      "#.#.#.#.#.#.#.#.#.#.#",
      "#.....o.....b.......#",
      "#.#.#.#.#.#.#.#.#.#.#",
      "#..v..^..<..>.......#",
      "#.#.#.#.#.#.#.#.#.#.#",
      "#...B.....B.....o...#",
      "#.#.#.#.#.#.#.#.#.#.#",
      "#...................#",
      "#.#.#.#.#.#.#.#.#.#.#",
      "#.........<<>>......#",
      "#####################",
  });
  Numbers n;
  static const f32 kRadii[] = {0.0f, 0.2f, 0.4f, 0.4f, 0.45f, 0.5f, 0.6f, 1.2f};
  static const u32 kFlags[] = {followGround, followGround, followGround | contactsAtRest, 0,
                               followGround | noCollision};
  std::vector<mover*> movers;
  for (int i = 0; i < 200; ++i) {
    const f32 x = n.next(1.0f, 20.0f), z = n.next(1.0f, 20.0f);
    mover* m = physicsMover(x, z, kRadii[n.below(8)], 0.0f, 0.0f, kFlags[n.below(5)]);
    m->lastFrame = 1.0f;
    movers.push_back(m);
  }
  auto turn = [&](mover* m) {
    const f32 speed = n.next(0.0f, 6.0f);
    switch (n.below(5)) {
      case 0: m->velocity[0] = speed, m->velocity[2] = 0.0f; break;
      case 1: m->velocity[0] = -speed, m->velocity[2] = 0.0f; break;
      case 2: m->velocity[0] = 0.0f, m->velocity[2] = speed; break;
      case 3: m->velocity[0] = 0.0f, m->velocity[2] = -speed; break;
      default: m->velocity[0] = n.next(-speed, speed), m->velocity[2] = n.next(-speed, speed);
    }
  };
  for (mover* m : movers) turn(m);

  Digest d;
  std::vector<f32> before(movers.size() * 2);
  for (int step = 0; step < 300; ++step) {
    for (size_t i = 0; i < movers.size(); ++i) {
      before[i * 2] = movers[i]->position[0];
      before[i * 2 + 1] = movers[i]->position[2];
    }
    ZXphysicsStep(0, step % 50 == 49 ? 0.2f : 0.016f);
    for (size_t i = 0; i < movers.size(); ++i) {
      mover* m = movers[i];
      for (f32 v : m->position) d.add(v);
      d.add(m->frame);
      d.add(m->flags);
      if ((m->position[0] == before[i * 2] && m->position[2] == before[i * 2 + 1]) || n.below(40) == 0) turn(m);
    }
    for (const TouchCall& t : g_touches) {
      d.add(static_cast<u32>(t.self));
      d.add(static_cast<u32>(t.other));
    }
    d.add(static_cast<u32>(g_touches.size()));
    g_touches.clear();
  }
  physicsSceneEnd();
  EXPECT_EQ(d.value(), 0x2a10c5dd14d2da87ull) << std::hex << d.value();
}

// The index of contact candidates answers what reading every object would:
// random scenes, with movers moved by the step, objects changed by a touch
// and objects deleted between the questions.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/candidates.h"
#include "tests/support/physics_scene.h"

namespace {

// The candidates by their definition, from the objects themselves.
std::vector<u32> everyCandidate(const ZXstepObjects& objects, u32 self, const f32* lo, const f32* hi, f32 r) {
  std::vector<u32> out;
  const base* mover = objects.at(self);
  for (u32 place = 0; place < objects.count(); ++place) {
    const base* o = objects.at(place);
    if (place == self || o == nullptr || o->radius == 0.0f) continue;
    if (!(std::fabs(o->position[1] - mover->position[1]) <= 0.5f)) continue;
    if (o->position[0] - o->radius <= hi[0] + r && o->position[0] + o->radius >= lo[0] - r &&
        o->position[2] - o->radius <= hi[2] + r && o->position[2] + o->radius >= lo[2] - r)
      out.push_back(place);
  }
  return out;
}

}  // namespace

TEST(CandidateIndex, AnswersAsReadingEveryObject) {
  std::mt19937 random(7);
  auto uniform = [&](f32 from, f32 to) { return std::uniform_real_distribution<f32>(from, to)(random); };
  const f32 radii[] = {0.0f, 0.1f, 0.4f, 0.5f, 0.75f, 3.0f};
  for (int scene = 0; scene < 20; ++scene) {
    physicsSceneBegin();
    arena_base* arena = physicsArena({"....."});
    std::vector<mover*> movers;
    for (int i = 0; i < 40; ++i) {  // crowded into a corner of the grid and beyond it
      mover* m = physicsMover(uniform(-2.0f, 6.0f), uniform(-2.0f, 6.0f), radii[random() % 6]);
      m->position[1] = uniform(-1.0f, 1.0f);
      movers.push_back(m);
    }
    ZXstepObjects objects;
    objects.begin(ZS_obj_by_index(1), arena);
    ZXcandidateIndex index;
    index.begin(objects);

    std::vector<u32> found;
    for (int question = 0; question < 100; ++question) {
      const u32 self = static_cast<u32>(random() % objects.count());
      base* moving = objects.at(self);
      if (moving == nullptr) continue;
      const f32 d[3] = {uniform(-1.5f, 1.5f), 0.0f, uniform(-1.5f, 1.5f)};
      f32 lo[3], hi[3];
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(moving->position[k], moving->position[k] + d[k]);
        hi[k] = std::max(moving->position[k], moving->position[k] + d[k]);
      }
      const f32 r = question % 3 == 0 ? 0.4f : uniform(0.0f, 1.2f);
      index.collect(objects, self, lo, hi, r, &found);
      ASSERT_EQ(found, everyCandidate(objects, self, lo, hi, r)) << "scene " << scene << ", question " << question;

      switch (random() % 4) {
        case 0:  // the step moves the mover, by a little or across cells
          moving->position[0] += d[0];
          moving->position[2] += d[2];
          index.moved(objects, self);
          break;
        case 1: {  // a touch changes another object
          base* other = movers[random() % movers.size()];
          if (ZS_obj_index_of(other) < 0) break;
          other->position[0] = uniform(-2.0f, 6.0f);
          other->radius = radii[random() % 6];
          objects.touchRan();
          break;
        }
        case 2: {  // a touch deletes an object
          mover* victim = movers[random() % movers.size()];
          if (ZS_obj_index_of(victim) >= 0) ZS_obj_delete(victim);
          objects.touchRan();
          break;
        }
        default:
          break;
      }
    }
    objects.end();
    physicsSceneEnd();
  }
}

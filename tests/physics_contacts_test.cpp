// Contacts in the physics step: each touching pair told once per step, the
// other object first; the squares that touch; objects that a touch deletes
// (run under the sanitizers) never reached again.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/contacts.h"
#include "engine/physics/physics_step.h"
#include "tests/support/physics_scene.h"

namespace {

constexpr f32 kStep = 0.0625f;
using Log = std::vector<TouchCall>;

class PhysicsContacts : public ::testing::Test {
 protected:
  void SetUp() override {
    physicsSceneBegin();
    physicsArena({".........", ".........", ".........", ".........", ".........", ".........", ".........",
                  ".........", "........."});
  }
  void TearDown() override { physicsSceneEnd(); }
  static void step() { ZXphysicsStep(0, kStep); }
};

}  // namespace

TEST_F(PhysicsContacts, APairIsToldOncePerStepTheOtherFirst) {
  physicsMover(2.0f, 2.5f, 0.4f, 8.0f, 0.0f);  // half a unit a step: two sub-steps
  physicsMover(2.5f, 2.5f, 0.4f, 8.0f, 0.0f);  // moving along with it
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(g_touches, (Log{{2, 1}, {1, 2}, {2, 1}, {1, 2}, {2, 1}, {1, 2}}));
}

TEST_F(PhysicsContacts, AMoverAndAnObjectThatTellsItsContactsAtRest) {
  physicsMover(2.0f, 2.5f, 0.4f, 1.0f, 0.0f);
  physicsMover(2.5f, 2.5f, 0.4f, 0.0f, 0.0f, contactsAtRest);
  step();
  EXPECT_EQ(g_touches, (Log{{2, 1}, {1, 2}})) << "the mover's dispatch comes first";
  physicsSceneEnd();

  physicsSceneBegin();
  physicsArena({".....", ".....", ".....", ".....", "....."});
  physicsMover(2.5f, 2.5f, 0.4f, 0.0f, 0.0f, contactsAtRest);
  physicsMover(2.0f, 2.5f, 0.4f, 1.0f, 0.0f);
  step();
  EXPECT_EQ(g_touches, (Log{{2, 1}, {1, 2}})) << "the resting object's dispatch comes first";
}

TEST_F(PhysicsContacts, WhoTouchesWhom) {
  mover* atRest = physicsMover(2.0f, 2.0f, 0.25f, 0.0f, 0.0f, contactsAtRest);  // its own radius, not 0.4
  mover* high = physicsMover(2.375f, 2.0f, 0.125f);
  high->position[1] = -3.0f;
  physicsMover(2.0f, 2.3f, 0.0f);                                  // radius 0: never a candidate
  physicsMover(6.0f, 6.0f, 0.4f);                                  // resting, without contactsAtRest
  physicsMover(5.5f, 6.0f, 0.4f, 1.0f, 0.0f);                      // moves into 4
  mover* ghost = physicsMover(6.0f, 6.3f, 0.4f, 1.0f, 0.0f, noCollision);  // no candidates of its own
  step();
  EXPECT_EQ(g_touches, (Log{{2, 1}, {1, 2}, {4, 5}, {5, 4}, {6, 5}, {5, 6}}))
      << "at rest at any height; a resting object is touched by movers; a mover without collision is "
         "touched by others";
  EXPECT_EQ(atRest->radius, 0.25f);
  EXPECT_EQ(ghost->position[0], 6.0625f);
}

TEST_F(PhysicsContacts, MoversMeetOnlyObjectsWithinHalfAUnitOfTheirHeight) {
  physicsMover(2.0f, 2.0f, 0.4f, 1.0f, 0.0f);
  mover* near = physicsMover(2.5f, 2.0f, 0.4f);
  near->position[1] = -0.5f;
  mover* far = physicsMover(2.0f, 2.5f, 0.4f);
  far->position[1] = std::nextafter(-0.5f, -1.0f);
  step();
  EXPECT_EQ(g_touches, (Log{{2, 1}, {1, 2}}));
}

TEST_F(PhysicsContacts, AMoverStoppedByWallsStillTouchesWhatItOverlaps) {
  // Pushed diagonally into a corner: each pass meets a wall and is repeated
  // with less motion, until none is left; the repeated passes tell contacts.
  physicsSceneEnd();
  physicsSceneBegin();
  physicsArena({"#####", "#....", "#....", "#....", "#...."});
  mover* figure = physicsMover(1.4f, 1.4f, 0.4f, -1.0f, -1.0f);
  physicsMover(1.5f, 1.5f, 0.3f);  // an item at rest under it
  step();
  EXPECT_EQ(g_touches, (Log{{2, 1}, {1, 2}}));
  EXPECT_EQ(figure->position[0], 1.4f);
  EXPECT_EQ(figure->position[2], 1.4f);

  g_touches.clear();
  figure->velocity[2] = 0.0f;  // along one wall only: the pass ends at once and tells nothing
  step();
  EXPECT_EQ(g_touches, Log{});
}

TEST_F(PhysicsContacts, SquaresThatMeetTouch) {
  struct Case {
    f32 apart;
    bool touch;
  } cases[] = {{0.8f, true}, {0.8001f, false}, {0.75f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apart);
    g_touches.clear();
    mover* a = physicsMover(1.0f, 2.0f, 0.4f, 0.0f, 0.0f, contactsAtRest);
    mover* b = physicsMover(1.0f + c.apart, 2.0f, 0.4f);
    step();
    EXPECT_EQ(!g_touches.empty(), c.touch) << "on x";
    b->position[0] = 1.0f;
    b->position[2] = 2.0f + c.apart;
    g_touches.clear();
    step();
    EXPECT_EQ(!g_touches.empty(), c.touch) << "on z";
    ZS_obj_delete(a);
    ZS_obj_delete(b);
  }
}

namespace {

// A moves into B and C at its first sub-step; D moves far away, later in the list.
struct Deletion {
  const char* what;
  TouchPlan a, b;
  int third;  // tag of g_thirdObject: 4 = D, 0 = the arena
  Log told;
  int deleted;
  bool dMoves;
};
const Deletion kDeletions[] = {
    {"nobody deletes", TouchPlan::none, TouchPlan::none, -1, {{2, 1}, {1, 2}, {3, 1}, {1, 3}}, 0, true},
    {"B deletes itself", TouchPlan::none, TouchPlan::deleteSelf, -1, {{2, 1}, {3, 1}, {1, 3}}, 1, true},
    {"B deletes the mover", TouchPlan::none, TouchPlan::deleteOther, -1, {{2, 1}}, 1, true},
    {"the mover deletes B and C", TouchPlan::deleteOther, TouchPlan::none, -1, {{2, 1}, {1, 2}, {3, 1}, {1, 3}}, 2,
     true},
    {"the mover deletes itself", TouchPlan::deleteSelf, TouchPlan::none, -1, {{2, 1}, {1, 2}}, 1, true},
    {"B leaves its state", TouchPlan::none, TouchPlan::leave, -1, {{2, 1}, {1, 2}, {3, 1}, {1, 3}}, 0, true},
    {"B deletes D", TouchPlan::none, TouchPlan::deleteThird, 4, {{2, 1}, {1, 2}, {3, 1}, {1, 3}}, 1, false},
    {"B deletes the arena: the step ends", TouchPlan::none, TouchPlan::deleteThird, 0, {{2, 1}}, 1, false},
};

}  // namespace

TEST_F(PhysicsContacts, ObjectsDeletedByATouchAreNotReachedAgain) {
  for (const Deletion& c : kDeletions) {
    SCOPED_TRACE(c.what);
    physicsSceneEnd();
    physicsSceneBegin();
    arena_base* arena = physicsArena({".........", ".........", ".........", ".........", ".........",
                                      ".........", ".........", ".........", "........."});
    mover* a = physicsMover(2.0f, 2.5f, 0.4f, 1.0f, 0.0f);
    mover* b = physicsMover(2.5f, 2.5f, 0.4f);
    physicsMover(2.0f, 3.0f, 0.4f);
    mover* d = physicsMover(6.5f, 6.5f, 0.4f, 1.0f, 0.0f);
    a->plan = c.a;
    b->plan = c.b;
    g_thirdObject = c.third == 4 ? static_cast<ZS_object*>(d) : c.third == 0 ? arena : nullptr;
    const i32 objects = ZS_obj_count();

    step();
    EXPECT_EQ(g_touches, c.told);
    if (c.third != 4) {
      EXPECT_EQ(d->position[0] != 6.5f, c.dMoves);
    }
    EXPECT_EQ(ZS_obj_count(), objects - c.deleted);
    step();  // the next step works on what is left
  }
}

TEST(ContactPairs, EachUnorderedPairOnceUntilCleared) {
  ZXcontactPairs pairs;
  EXPECT_TRUE(pairs.insert(3, 7));
  EXPECT_FALSE(pairs.insert(7, 3));
  EXPECT_FALSE(pairs.insert(3, 7));
  for (u32 a = 0; a < 60; ++a)
    for (u32 b = a + 1; b < 60; ++b) EXPECT_EQ(pairs.insert(b, a), !(a == 3 && b == 7));
  EXPECT_EQ(pairs.size(), 60u * 59u / 2u);
  for (u32 a = 0; a < 60; ++a) EXPECT_FALSE(pairs.insert(a, (a + 1) % 60));
  pairs.clear();
  EXPECT_EQ(pairs.size(), 0u);
  EXPECT_TRUE(pairs.insert(7, 3));
}

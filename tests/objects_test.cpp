// The object runtime: class membership, states, the scheduler and fatal errors.

#include <gtest/gtest.h>

#include <vector>

#include "engine/debug/hooks.h"
#include "engine/script/names.h"
#include "engine/script/objects.h"
#include "engine/script/shared_ops.h"

namespace {

// Test object that records what the scheduler did with it: its main state counts the run, keeps
// the frame's dt and then carries out the one action the test asked for.
struct probe : ZS_object {
  // The main state adds 1 and the other state adds 100, so the total tells which of them ran.
  i32 runs;
  f32 lastDt;
  i32 action;  // what the main state does: see probe_main
};

// Every main-state run of any probe, in order. An entry may point to an object already deleted, so
// tests only compare these pointers.
std::vector<ZS_object*> g_order;
ZS_object* g_spawned = nullptr;
const ZS_class& probe_class();
const ZS_class& probe_level2_class();

constexpr int probe_slotOther = ZS_slotFirstOwn;
constexpr u32 probe_otherStateId = 0x1234u;

// Must stay 0: fields start zeroed, so a probe created in the middle of a step does nothing until
// told otherwise.
constexpr i32 probeActionNone = 0;
constexpr i32 probeActionDeleteSelf = 1;
constexpr i32 probeActionSpawn = 2;
constexpr i32 probeActionSwitch = 3;

// Records the run before acting, so that an object deleting itself still appears in g_order.
void probe_main(probe* self) {
  self->runs++;
  self->lastDt = ZS_frame_dt;
  g_order.push_back(self);
  switch (self->action) {
    case probeActionDeleteSelf:
      ZS_obj_delete(self);
      // Does not return here, which is why the case has no break; falling through would use self
      // after its deletion.
      ZS_state_leave();
    case probeActionSpawn:
      // Cleared first, or the object would create another one on each later step.
      self->action = probeActionNone;
      g_spawned = ZS_obj_create(probe_class());
      break;
    case probeActionSwitch:
      // Only selects the slot for the next step; the current step still has to be left.
      ZS_state_set(self, probe_slotOther, probe_otherStateId);
      ZS_state_leave();
      self->runs += 1000;  // never reached
  }
}

void probe_other(probe* self) { self->runs += 100; }

i32 probe_lookup(u32 id) { return id == probe_otherStateId ? probe_slotOther : ZS_state_lookup_default(id); }

const ZS_class& probe_class() {
  // A function-local static is built on the first call, so a child class that takes &probe_class()
  // gets a finished parent whatever the order of use.
  static const ZS_class cls("objects_test_probe", sizeof(probe), 1, nullptr,
                            {{ZS_slotMain, ZS_fn<probe_main>()},
                             {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                             {ZS_slotDestroy, ZS_fn<ZXnop>()},
                             {ZS_slotLookupState, ZS_fn<probe_lookup>()},
                             {probe_slotOther, ZS_fn<probe_other>()}});
  return cls;
}

// An empty slot list leaves the parent's functions in force, so these objects still run
// probe_main.
const ZS_class& probe_child_class() {
  static const ZS_class cls("objects_test_child", sizeof(probe), 1, &probe_class(), {});
  return cls;
}

const ZS_class& probe_grandchild_class() {
  static const ZS_class cls("objects_test_grandchild", sizeof(probe), 1, &probe_child_class(), {});
  return cls;
}

const ZS_class& probe_sibling_class() {
  static const ZS_class cls("objects_test_sibling", sizeof(probe), 1, &probe_class(), {});
  return cls;
}

const ZS_class& probe_level2_class() {
  static const ZS_class cls("objects_test_level2", sizeof(probe), 2, &probe_class(), {});
  return cls;
}

// The action is set after creation because creating the object zeroes its fields.
probe* make(const ZS_class& cls = probe_class(), i32 action = probeActionNone) {
  auto* p = static_cast<probe*>(ZS_obj_create(cls));
  p->action = action;
  return p;
}

class Objects : public ::testing::Test {
 protected:
  // Objects live in a global list, so leftovers would change counts, indexes and run order.
  void SetUp() override {
    ZS_obj_delete_all();
    g_order.clear();
    g_spawned = nullptr;
  }
  void TearDown() override { ZS_obj_delete_all(); }
};

}  // namespace

TEST_F(Objects, NewObjectStartsInMainStateWithZeroedFields) {
  probe* p = make();
  EXPECT_EQ(p->stateId, ZS_mainStateId);
  EXPECT_EQ(p->lastRunMs, 0u);
  EXPECT_EQ(p->timeInState, 0.0f);
  EXPECT_EQ(p->runs, 0);
  // The size is rounded up to whole words: with four-byte words, 10 bytes would take (10 + 3) / 4
  // = 3.
  EXPECT_EQ(ZS_obj_class(p)->sizeWords, (sizeof(probe) + sizeof(ZSword) - 1) / sizeof(ZSword));
  EXPECT_EQ(ZS_obj_class(p)->classId, ZXnameHash("objects_test_probe"));
  EXPECT_EQ(ZS_obj_level(p), 1);
  // The word right after the last slot holds the end marker.
  EXPECT_EQ(reinterpret_cast<const ZSword*>(probe_class().vtable())[probe_class().slotCount()], ZS_slotEnd);
}

TEST_F(Objects, IsaCoversSelfAndAncestorsButNotSiblings) {
  probe* g = make(probe_grandchild_class());
  EXPECT_TRUE(ZS_obj_isa(g, probe_grandchild_class().id()));
  EXPECT_TRUE(ZS_obj_isa(g, probe_child_class().id()));
  EXPECT_TRUE(ZS_obj_isa_name(g, "objects_test_probe"));
  EXPECT_FALSE(ZS_obj_isa(g, probe_sibling_class().id()));
  EXPECT_FALSE(ZS_obj_isa(make(probe_child_class()), probe_grandchild_class().id()));
  const ZS_ancestors* a = ZS_obj_class(g)->ancestors;
  // Two ids for a grandchild: its parent and the root, not itself.
  ASSERT_EQ(a->count, 2u);
  // Ids are sorted by value and not by generation, so the direct parent is kept separately.
  EXPECT_LT(a->ids[0], a->ids[1]);
  EXPECT_EQ(a->parent, probe_child_class().vtable());
}

TEST_F(Objects, FirstStepHasZeroDtAndGapsAreCappedAtOneTenth) {
  probe* p = make();
  ZS_run_levels(10000, 1, 6);
  EXPECT_EQ(p->lastDt, 0.0f);
  EXPECT_EQ(p->timeInState, 0.0f);
  // A gap of 500 ms counts as 0.1 s, but the time stored is the real one; the next dt is therefore
  // 10520 - 10500 = 20 ms, and the time in state 0 + 0.1 + 0.02.
  ZS_run_levels(10500, 1, 6);
  EXPECT_EQ(p->lastDt, 0.1f);
  ZS_run_levels(10520, 1, 6);
  EXPECT_FLOAT_EQ(p->lastDt, 0.02f);
  EXPECT_FLOAT_EQ(p->timeInState, 0.12f);
  EXPECT_EQ(p->lastRunMs, 10520u);
}

TEST_F(Objects, SelfDeletingObjectDoesNotMakeItsSuccessorSkip) {
  probe* a = make();
  make(probe_class(), probeActionDeleteSelf);
  probe* c = make();
  ZS_run_levels(10000, 1, 6);
  ASSERT_EQ(g_order.size(), 3u);
  // The third run belongs to c although its predecessor vanished during the walk.
  EXPECT_EQ(g_order[2], c);
  EXPECT_EQ(ZS_obj_count(), 2);
  EXPECT_EQ(ZS_obj_by_index(0), a);
  EXPECT_EQ(ZS_obj_by_index(1), c);
  // Leaving the state early must also take its jump mark off again.
  EXPECT_EQ(ZS_jump_depth(), 0);
}

TEST_F(Objects, ObjectsCreatedDuringTheWalkRunInTheSameFrame) {
  make(probe_class(), probeActionSpawn);
  ZS_run_levels(10000, 1, 6);
  ASSERT_NE(g_spawned, nullptr);
  // The same walk reaches the new object, once; its action is still none, so it creates no further
  // ones.
  EXPECT_EQ(static_cast<probe*>(g_spawned)->runs, 1);
}

TEST_F(Objects, RunLevelsRunInAscendingOrderAndOnlyInRange) {
  // Created first on purpose: creation order alone would run it before low.
  probe* high = make(probe_level2_class());
  probe* low = make();
  ZS_run_levels(10000, 1, 6);
  ASSERT_EQ(g_order.size(), 2u);
  EXPECT_EQ(g_order[0], low);
  EXPECT_EQ(g_order[1], high);
  ZS_run_levels(10010, 2, 2);
  EXPECT_EQ(low->runs, 1);
  EXPECT_EQ(high->runs, 2);
}

TEST_F(Objects, FrozenObjectKeepsItsTimeAndResumesWithOneFrame) {
  probe* p = make();
  ZS_run_levels(10000, 1, 6);
  p->frozen = 1;
  ZS_run_levels(10050, 1, 6);
  ZS_run_levels(10090, 1, 6);
  EXPECT_EQ(p->runs, 1);
  EXPECT_EQ(p->timeInState, 0.0f);
  p->frozen = 0;
  ZS_run_levels(10110, 1, 6);
  // Measured from the skipped frame at 10090, not from the last run at 10000, which would give
  // 0.11 s capped to 0.1.
  EXPECT_FLOAT_EQ(p->lastDt, 0.02f);
}

TEST_F(Objects, NegativeTimeRunsWithZeroDtAndKeepsTimes) {
  probe* p = make();
  ZS_run_levels(10000, 1, 6);
  // The negative time must not be stored either, or the next real step would compute its gap from
  // it.
  ZS_obj_step(p, -1);
  EXPECT_EQ(p->lastDt, 0.0f);
  EXPECT_EQ(p->lastRunMs, 10000u);
}

TEST_F(Objects, StateSwitchAndLeaveTakeEffectNextStep) {
  probe* p = make(probe_class(), probeActionSwitch);
  ZS_run_levels(10000, 1, 6);
  EXPECT_EQ(p->runs, 1);
  EXPECT_EQ(p->stateId, probe_otherStateId);
  ZS_run_levels(10010, 1, 6);
  // 1 from the main state plus 100 from the other; code running on after the leave would have
  // added 1000.
  EXPECT_EQ(p->runs, 101);
}

TEST_F(Objects, UnknownStateIdChangesNothingAndTraces) {
  // Static because the sink is a lambda without captures; cleared in case the test is repeated.
  static std::vector<std::string> lines;
  lines.clear();
  ZXdebugSetTraceSink([](const char* l) { lines.emplace_back(l); });
  u32 old = ZXdebugCtrl(ZXdebugTraceToOutput, 0);
  probe* p = make();
  ZS_state_set_by_id(p, probe_lookup, 0xBEEFu);
  EXPECT_EQ(p->stateId, ZS_mainStateId);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "$$$ state /beef auf Objekttype objects_test_probe/" +
                          [] { char b[16]; snprintf(b, sizeof b, "%x", ZXnameHash("objects_test_probe")); return std::string(b); }() +
                          " unbekannt");
  ZS_state_set_by_id(p, probe_lookup, probe_otherStateId);
  EXPECT_EQ(p->stateId, probe_otherStateId);
  // The sink is global and would go on filling lines during later tests.
  ZXdebugSetTraceSink(nullptr);
  (void)old;
}

// The end of the preceding text chooses the number format: a plain = gives decimal, =x gives hex
// with 0x, and =~ gives the hash with its registered name. The x and ~ are dropped from the line.
TEST(ErrorLine, MarkersAndTruncation) {
  ZS_error_begin();
  ZS_error_text("a=");
  ZS_error_num(-5);
  ZS_error_text(" b=x");
  ZS_error_num(255);
  ZS_error_text(" c=~");
  ZS_error_num(static_cast<i32>(ZXnameRegister(ZXnameIntern("world"))));
  EXPECT_STREQ(ZS_error_line(), "a=-5 b=0xff c=3a771143(world)");

  // Only the three characters after the two leading bytes reach the line.
  const u8 zs[] = {10, 3, 'a', 'b', 'c'};
  ZS_error_begin();
  ZS_error_str(zs);
  EXPECT_STREQ(ZS_error_line(), "abc");
  std::string longText(1500, 'y');
  ZS_error_text(longText.c_str());
  // 3 + 1500 characters are cut to 999, and a number added to the full line changes nothing.
  EXPECT_EQ(std::string(ZS_error_line()).size(), 999u);
  ZS_error_num(7);
  EXPECT_EQ(std::string(ZS_error_line()).size(), 999u);
}

namespace {
// Each level sets its mark inside the previous one's callback, so depth marks are active at the
// innermost point.
void nestMarks(int depth) {
  if (depth > 0) ZS_jump_mark([&] { nestMarks(depth - 1); });
}
}  // namespace

// The threadsafe style runs the test binary again for the death check, so the child process
// repeats the successful nesting first.
TEST(JumpMarks, TwentyNestAndTheTwentyFirstIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  nestMarks(ZS_jumpDepthMax);
  EXPECT_EQ(ZS_jump_depth(), 0);
  EXPECT_EXIT(nestMarks(ZS_jumpDepthMax + 1), ::testing::ExitedWithCode(ZXcrashExitCode),
              "more than 20 nested object steps");
}

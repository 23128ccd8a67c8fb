// The standard script classes: fields and defaults, their operations, the
// root state lookup and the shared operations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/classes/arena_base.h"
#include "engine/script/classes/base.h"
#include "engine/script/classes/base_nocam.h"
#include "engine/script/classes/camera.h"
#include "engine/script/classes/initexit.h"
#include "engine/script/classes/light.h"
#include "engine/script/classes/particle.h"
#include "engine/script/classes/scene_root.h"
#include "engine/script/classes/world_base.h"
#include "engine/script/names.h"
#include "engine/script/shared_ops.h"
#include "engine/script/vectors.h"

namespace {

// Clearing before and after each test leaves no script objects from a neighbour, so a test can
// compare ZS_obj_count() with an absolute number.
class Classes : public ::testing::Test {
 protected:
  void SetUp() override { ZS_obj_delete_all(); }
  void TearDown() override { ZS_obj_delete_all(); }
};

// The cast is unchecked: T must be the struct that cls describes. The tests call init themselves,
// so a fresh object holds only what creation left in it.
template <class T>
T* create(const ZS_class& cls) {
  return static_cast<T*>(ZS_obj_create(cls));
}

// Goes through the object's own slot, so a derived class runs its own or its inherited init. The
// cast fixes a signature with the object as sole argument; base's init takes more and must be
// called with its full signature instead.
ZS_object* init(ZS_object* obj) { return ZS_slotAs<ZS_object*(ZS_object*)>(obj, ZS_slotInit)(obj); }

// initexit's hooks, recorded in order.
std::vector<std::string> g_hooks;
void onInit(ZS_object*) { g_hooks.push_back("init"); }
void onExit(ZS_object*) { g_hooks.push_back("exit"); }
void onRestart(ZS_object*) { g_hooks.push_back("restart"); }
// The static is built on the first call and the same class object is returned from then on. Just
// the three hook slots are listed; the snapshot behaviour under test comes from the parent,
// initexit. No fields are added, hence its size.
const ZS_class& recording_initexit_class() {
  static const ZS_class cls("classes_test_initexit", sizeof(initexit), 1, &initexit_class(),
                            {{initexit_slotOnInit, ZS_fn<onInit>()},
                             {initexit_slotOnExit, ZS_fn<onExit>()},
                             {initexit_slotOnRestart, ZS_fn<onRestart>()}});
  return cls;
}

// A class derived from "base" whose destroy is the shared one; it records
// the order in which its objects go.
std::vector<ZS_object*> g_destroyed;
// The object is noted before the shared destroy runs, so g_destroyed holds the order in which
// destruction starts, not the order in which it ends.
void recordingDestroy(ZS_object* obj) {
  g_destroyed.push_back(obj);
  ZS_destroy_as_base(obj);
}
const ZS_class& derived_base_class() {
  static const ZS_class cls("classes_test_derived_base", sizeof(base), 1, &base_class(),
                            {{ZS_slotDestroy, ZS_fn<recordingDestroy>()}});
  return cls;
}

}  // namespace

TEST_F(Classes, EveryStandardClassIsARootOfLevelOneNamedByItsId) {
  struct Expect {
    // A reference rather than a copy, because the loop below tells base apart by the address of
    // its class.
    const ZS_class& cls;
    const char* name;
    int slots;
  };
  const Expect classes[] = {{base_class(), "base", base_slotCount},
                            {base_nocam_class(), "base_nocam", ZS_slotFirstOwn},
                            {light_class(), "light", ZS_slotFirstOwn},
                            {camera_class(), "camera", camera_slotCount},
                            {particle_class(), "particle", particle_slotCount},
                            {scene_root_class(), "scene_root", ZS_slotFirstOwn},
                            {arena_base_class(), "arena_base", ZS_slotFirstOwn},
                            {world_base_class(), "world_base", ZS_slotFirstOwn},
                            {initexit_class(), "initexit", initexit_slotCount}};
  for (const Expect& e : classes) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.cls.id(), ZXnameHash(e.name));
    EXPECT_EQ(e.cls.head().runLevel, 1u);
    EXPECT_EQ(e.cls.slotCount(), e.slots);
    ZS_object* obj = ZS_obj_create(e.cls);
    // The lookup takes a state id alone, without the object. The main state is index 0, and an id
    // the class does not have gives -1.
    auto lookup = ZS_slotAs<i32(u32)>(obj, ZS_slotLookupState);
    EXPECT_EQ(lookup(ZS_mainStateId), 0);
    EXPECT_EQ(lookup(0x12345678u), -1);
    EXPECT_EQ(lookup(0xE747D52Eu), -1);
    if (&e.cls != &base_class()) {  // base's init takes arguments
      EXPECT_EQ(init(obj), obj);
    }
    ZS_obj_delete(obj);
  }
  // Particle has an ancestor in spite of the test's name: its first ancestor entry must point at
  // scene_root's own vtable.
  EXPECT_EQ(particle_class().head().ancestors->parent, scene_root_class().vtable());
  EXPECT_EQ(ZS_state_lookup_main_only(ZS_mainStateId), 0);
  EXPECT_EQ(ZS_state_lookup_none(1), -1);
}

TEST_F(Classes, InitSetsTheDefaults) {
  auto* b = create<base>(base_class());
  const f32 at[3] = {1.5f, -0.75f, 2.5f};
  // The slot is cast to base's full init signature: object, model, position, radius. The compiler
  // cannot check this against the stored function, so both have to change together.
  ZS_slotAs<ZS_object*(ZS_object*, u32, const f32*, f32)>(b, ZS_slotInit)(b, 0xA000F000u, at, 0.4f);
  EXPECT_EQ(b->model, 0xA000F000u);
  EXPECT_EQ(b->position[0], 1.5f);
  EXPECT_EQ(b->position[1], -0.75f);
  EXPECT_EQ(b->position[2], 2.5f);
  EXPECT_EQ(b->radius, 0.4f);
  EXPECT_EQ(b->alpha, 1.0f);
  EXPECT_EQ(b->scale, 1.0f);

  auto* n = create<base_nocam>(base_nocam_class());
  init(n);
  EXPECT_EQ(n->scale[0], 1.0f);
  EXPECT_EQ(n->scale[2], 1.0f);
  EXPECT_EQ(n->alpha, 1.0f);

  auto* l = create<light>(light_class());
  init(l);
  EXPECT_EQ(l->data.kind, light_kindDirectional);
  EXPECT_EQ(l->data.reach, 400.0f);

  auto* c = create<camera>(camera_class());
  init(c);
  // Together with near = 0.1 the half sizes give the view's slopes: 0.1333 / 0.1 = 4/3 sideways
  // and 0.1 / 0.1 = 1 up and down. The margins in the camera test depend on them.
  EXPECT_EQ(c->halfWidth, 0.13333334f);
  EXPECT_EQ(c->halfHeight, 0.1f);
  EXPECT_EQ(c->near, 0.1f);
  EXPECT_EQ(c->far, 50.0f);

  auto* p = create<particle>(particle_class());
  init(p);
  EXPECT_EQ(p->size, 0.1f);
  EXPECT_EQ(p->scale[1], 1.0f);
}

TEST_F(Classes, CameraDepthMarginAndRotation) {
  auto* c = create<camera>(camera_class());
  init(c);
  // The slot takes a non-const pointer, so each call gets a fresh local point.
  auto margin = [&](f32 x, f32 y, f32 z) {
    f32 p[3] = {x, y, z};
    return ZS_slotAs<f32(ZS_object*, f32*)>(c, camera_slotViewDepthMargin)(c, p);
  };
  EXPECT_FLOAT_EQ(margin(0, 0, 5), 5.0f);
  // At x = 5 the 4/3 slope needs a depth of 5 / (4/3) = 3.75, and 1 - 3.75 = -2.75: negative means
  // outside the view. The next point needs 0.5 / 1 and keeps 1 - 0.5 = 0.5.
  EXPECT_FLOAT_EQ(margin(5, 0, 1), -2.75f);
  EXPECT_FLOAT_EQ(margin(0, 0.5f, 1), 0.5f);

  // Turned by 90 degrees about y and moved: the point comes into view space.
  c->angle[1] = 90.0f;
  c->position[0] = 1.0f;
  f32 p[3] = {2.0f, 0.0f, 0.0f};
  // The point is changed in place. Subtracting the position turns (2, 0, 0) into (1, 0, 0), which
  // the turn about y takes to (0, 0, -1).
  camera_rotatePoint(c, p);
  EXPECT_NEAR(p[0], 0.0f, 1e-6f);
  EXPECT_NEAR(p[2], -1.0f, 1e-6f);
  // Reset so that the second case turns about z alone. The position stays at x = 1, so the point
  // is again (1, 0, 0) before the turn and ends at (0, 1, 0).
  c->angle[1] = 0.0f;
  c->angle[2] = 90.0f;
  f32 q[3] = {2.0f, 0.0f, 0.0f};
  camera_rotatePoint(c, q);
  EXPECT_NEAR(q[0], 0.0f, 1e-6f);
  EXPECT_NEAR(q[1], 1.0f, 1e-6f);
}

TEST_F(Classes, SetAnimationWithoutAModelOrSequenceChangesNothing) {
  auto* b = create<base>(base_class());
  // Flags and firstFrame get values of their own first, so that a failed call which cleared or
  // restarted the animation would show up.
  b->flags = holdAtEnd | animationFinished;
  b->firstFrame = 1.0f;
  auto setAnimation = ZS_slotAs<i32(ZS_object*, u32)>(b, base_slotSetAnimation);
  EXPECT_EQ(setAnimation(b, 0x1234u), 0);
  b->model = 0xA0001234u;  // no archive holds it
  EXPECT_EQ(setAnimation(b, 0x1234u), 0);
  EXPECT_EQ(b->flags, holdAtEnd | animationFinished);
  EXPECT_EQ(b->firstFrame, 1.0f);
  EXPECT_EQ(b->animation, 0u);
  EXPECT_EQ((ZS_slotAs<ZS_object*(ZS_object*, u32)>(b, base_slotAttachChild)(b, 3)), nullptr);
}

TEST_F(Classes, DeletingABaseDeletesItsChildrenFirst) {
  g_destroyed.clear();
  auto* root = create<base>(derived_base_class());
  auto* holderOfRoot = create<world_base>(world_base_class());
  ZS_objref_assign(&holderOfRoot->arena, root);
  base* kids[2] = {create<base>(derived_base_class()), create<base>(derived_base_class())};
  // The children go into entries 0 and 2, leaving a gap at 1, so the deletion has to pass over an
  // empty entry and still reach the second child.
  for (int i = 0; i < 2; ++i) {
    ZS_objref_assign(&root->children[i * 2], kids[i]);
    ZS_objref_assign(&kids[i]->parent, root);
  }
  // One reference from the holder's arena and one from each child's parent. The root's own links
  // to its children count towards them, not towards the root.
  EXPECT_EQ(ZS_objref_count(root), 3);
  ZS_obj_delete(root);
  ASSERT_EQ(g_destroyed.size(), 3u);
  // The root comes first because recordingDestroy notes it on entry; the children follow in the
  // order of their entries.
  EXPECT_EQ(g_destroyed[0], root);
  EXPECT_EQ(g_destroyed[1], kids[0]);
  EXPECT_EQ(g_destroyed[2], kids[1]);
  // The holder alone survives. It refers to the root without being its child, so it is not
  // deleted, but its reference is cleared to null.
  EXPECT_EQ(ZS_obj_count(), 1);
  EXPECT_EQ(holderOfRoot->arena, nullptr);
}

TEST_F(Classes, DestroyUnlinksTheReferencesTheClassesHold) {
  auto* target = create<base>(base_class());
  auto* w = create<world_base>(world_base_class());
  auto* l = create<light>(light_class());
  auto* p = create<particle>(particle_class());
  ZS_objref_assign(&w->arena, target);
  ZS_objref_assign(&l->parent, target);
  ZS_objref_assign(&p->parent, target);
  // Taken once the three references exist, so the target's reference list is already counted, but
  // before the records are. Growing the records makes it registered + 1; deleting the particle and
  // dropping the last reference then remove one each, which leaves registered - 1.
  const i32 registered = ZS_vec_registry_count();
  const auto record = ZS_plainDesc(5);
  ZS_vec_grow(&p->records, record.words(), 10);
  EXPECT_EQ(ZS_objref_count(target), 3);
  ZS_obj_delete(w);
  ZS_obj_delete(l);
  ZS_obj_delete(p);
  EXPECT_EQ(ZS_objref_count(target), 0);
  EXPECT_EQ(ZS_vec_registry_count(), registered - 1);  // the records went, and the target's list
  ZS_obj_delete(target);
}

TEST_F(Classes, InitexitRunsItsHooksAroundSnapshots) {
  g_hooks.clear();
  ZS_object* ie = ZS_obj_create(recording_initexit_class());
  init(ie);
  ZS_stringOf<255> name;
  name.init();
  ZS_str_set(name, "quick");
  // The order of this list matters, since the expected hooks below follow it. The string is passed
  // to match the snapshot signature; the recording hooks never see it.
  for (int slot : {initexit_slotAfterLoad, initexit_slotBeforeSave, initexit_slotAfterSave})
    ZS_slotAs<initexit_snapshotFn>(ie, slot)(ie, name);
  ZS_obj_delete(ie);
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"init", "init", "restart", "exit", "init", "exit"}));
}

TEST(LightBlock, KeepsTheLayoutTheLightingReads) {
  // Checks the total size, not the offsets of the fields. Adding a field or changing the padding
  // fails here, a sign that the code reading the block has to change too.
  EXPECT_EQ(sizeof(light_data), 88u);
}

/*
 * Runs a short scene ahead of a level and then sends the front end on to its next state.
 * startWorldIntro parks the front end in a waiting state and creates the intro, whose init either
 * builds the scene or marks it to be skipped. From then on main runs as the intro's one state,
 * moving through two animations until the second ends or a key is read. finish deletes the intro
 * and passes the stored return selector to returnFromWorldIntro, which picks the front end state
 * that replaces the wait.
 */
#include "game/world/world_intro.h"

#include "engine/script/classes/base.h"
#include "engine/script/classes/camera.h"
#include "engine/script/classes/light.h"
#include "engine/script/key_queue.h"
#include "engine/script/script_helpers.h"
#include "frontend/screens/front_end.h"
#include "game/world/world_states.h"

namespace {

constexpr u32 kFigureModelBase = 0xa000f000;

// Both scene models start at the origin with holdAtEnd set; main later clears that flag on the
// figure only, so the backdrop keeps it through both animations.
base* newSceneModel(u32 model, u32 animation) {
  const f32 origin[3] = {0, 0, 0};
  base* b = static_cast<base*>(ZS_obj_create(base_class()));
  base_init(b, model, origin, 0.0f);
  base_setAnimation(b, animation);
  b->flags |= holdAtEnd;
  return b;
}

void deleteIfSet(ZS_objref& ref) {
  if (ref != nullptr) ZS_obj_delete(ref);
}

// Asks the front end for the profile's figure; the name it also fills in is dropped. Without a
// world or front end, or with a number outside 0..7, the result is 0, so the model id stays within
// kFigureModelBase + 0 to + 7.
i32 profileFigure(world* w) {
  ZS_stringOf<254> name;
  name.init();
  i32 figure = 0;
  if (w && w->frontEnd)
    ZS_slotAs<void(ZS_object*, ZS_string*, i32*)>(w->frontEnd, front_end_slotGetProfile)(w->frontEnd, name, &figure);
  return figure >= 0 && figure <= 7 ? figure : 0;
}

// Replaces the world's camera with the scene's own; finish asks for a 2D camera again unless the
// selector is world_intro_returnNone.
void build(world_intro* self) {
  world* w = static_cast<world*>(self->owner);
  if (w) world_deleteCamera(w);
  camera* c = static_cast<camera*>(ZS_obj_create(camera_class()));
  camera_init(c);
  c->angle[0] = 20.0f;
  c->position[1] = -0.3f;
  c->position[2] = -0.3f;
  c->halfWidth = 1.333f;
  c->halfHeight = 1.0f;
  ZS_objref_assign(&self->sceneCamera, c);
  // The world index is added to the model id: world 2 gives 0xa000fc43, the end sequence (4) gives
  // 0xa000fc45.
  base* backdrop = newSceneModel(world_intro_backdropModel + static_cast<u32>(self->worldIndex), world_intro_firstAnimation);
  backdrop->position[1] = 0.5f;
  ZS_objref_assign(&self->sceneBackdrop, backdrop);
  base* figure = newSceneModel(kFigureModelBase + static_cast<u32>(profileFigure(w)), world_intro_figureAnimation);
  figure->scale = 0.1f;
  ZS_objref_assign(&self->sceneFigure, figure);
  light* l = static_cast<light*>(ZS_obj_create(light_class()));
  light_init(l);
  l->angle[0] = -60.0f;
  for (int i = 0; i < 3; ++i) {
    l->data.colour1[i] = 0.1f;
    l->data.colour2[i] = 0.9f;
  }
  l->data.reach = 10000.0f;
  ZS_objref_assign(&self->sceneLight, l);
  // Drops keys pressed before the scene, which would otherwise end it in main's first pass.
  ZXkeyClear();
}

// The intro is deleted before the front end goes on: the screen it opens
// (the new high score after the last world's scene) may leave the running
// state, which would skip whatever came after it here and leave the intro
// running, to return a second time at the next key.
void finish(world_intro* self) {
  // Selector and world are copied out first, because self must not be read once it is deleted.
  const i32 selector = self->returnSelector;
  auto* w = static_cast<world*>(self->owner);
  ZS_obj_delete_void(self);
  if (selector != world_intro_returnNone) {
    if (w) world_ensureCamera2d(w);
    returnFromWorldIntro(selector);
  }
  // Does not return, so the caller never goes on with the deleted intro.
  ZS_state_leave();
}

// Without a key, main waits for the backdrop to finish: the first time it starts the second
// animation, the next time it falls through to the clean-up. A key skips straight to the clean-up
// from either animation.
void main(world_intro* self) {
  if (self->skip) finish(self);
  const bool key = ZXkeyGet() != 0;
  auto* backdrop = static_cast<base*>(self->sceneBackdrop);
  if (!key) {
    // With no backdrop there is no animation end to wait for, so only a key ends the scene.
    if (backdrop == nullptr || (backdrop->flags & animationFinished) == 0) return;
    if (backdrop->animation == world_intro_firstAnimation) {
      base_setAnimation(backdrop, world_intro_secondAnimation);
      if (auto* figure = static_cast<base*>(self->sceneFigure)) {
        base_setAnimation(figure, world_intro_secondAnimation);
        figure->flags &= ~holdAtEnd;
      }
      return;
    }
  }
  // Empties the queue so that further presses made during the scene do not reach the screen that
  // follows.
  ZXkeyClear();
  deleteIfSet(self->sceneCamera);
  deleteIfSet(self->sceneBackdrop);
  deleteIfSet(self->sceneFigure);
  deleteIfSet(self->sceneLight);
  finish(self);
}

// Only unlinks the references and deletes none of the objects, which is why main deletes the four
// scene objects before it calls finish.
void destroy(world_intro* self) {
  ZS_objref_unlink(&self->owner);
  ZS_objref_unlink(&self->sceneCamera);
  ZS_objref_unlink(&self->sceneFigure);
  ZS_objref_unlink(&self->sceneBackdrop);
  ZS_objref_unlink(&self->sceneLight);
}

i32 lookupState(u32 stateId) { return stateId == ZS_mainStateId ? ZS_slotMain : -1; }

}  // namespace

// Level 2 with world_intro_returnToNextLevel sets skip, while level 0 builds the scene. With
// world_intro_returnNone the scene is built whatever the level. A skipped intro still goes through
// main and finish, so the front end gets its return either way.
ZS_object* world_intro_init(world_intro* self, i32 worldIndex, i32 levelIndex, i32 returnSelector) {
  self->worldIndex = worldIndex;
  self->levelIndex = levelIndex;
  self->returnSelector = returnSelector;
  ZS_objref_assign(&self->owner, world_get());
  // The scene belongs to the first level of a world only.
  if (levelIndex != 0 && returnSelector != world_intro_returnNone)
    self->skip = 1;
  else
    build(self);
  return self;
}

world_intro* world_intro_create(i32 worldIndex, i32 levelIndex, i32 returnSelector) {
  auto* self = static_cast<world_intro*>(ZS_obj_create(world_intro_class()));
  world_intro_init(self, worldIndex, levelIndex, returnSelector);
  return self;
}

void startWorldIntro(ZS_object* frontEnd, i32 returnSelector) {
  world* w = world_get();
  i32 worldIndex = 0, levelIndex = 0;
  if (w) world_worldAndLevel(w, &worldIndex, &levelIndex);
  // The waiting state is set before the intro exists, so the state chosen later by
  // returnFromWorldIntro is the one that lasts.
  ZS_state_set_by_id(frontEnd, front_end_lookupState, front_end_stateWorldIntroWait);
  world_intro_create(worldIndex, levelIndex, returnSelector);
  ZS_state_leave();
}

// Without a world or front end nothing happens, and an unknown selector leaves the front end in
// its current state.
void returnFromWorldIntro(i32 returnSelector) {
  world* w = world_get();
  ZS_object* fe = w ? static_cast<ZS_object*>(w->frontEnd) : nullptr;
  if (fe == nullptr) return;
  switch (returnSelector) {
    case world_intro_returnToProfile:
      ZS_state_set_by_id(fe, front_end_lookupState, front_end_stateStartProfile);
      break;
    case world_intro_returnToNextLevel:
      ZS_state_set_by_id(fe, front_end_lookupState, front_end_stateNextLevel);
      break;
    case world_intro_returnToResume:
      ZS_slotAs<void(ZS_object*)>(fe, front_end_slotResumeOrMainMenu)(fe);
      break;
    default: break;
  }
}

const ZS_class& world_intro_class() {
  static const ZS_class cls("world_intro", sizeof(world_intro), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<world_intro_init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<lookupState>()},
                                {world_intro_slotBuild, ZS_fn<build>()},
                                {world_intro_slotFinish, ZS_fn<finish>()},
                            },
                            {ZS_pointerField(&world_intro::owner), ZS_pointerField(&world_intro::sceneCamera),
                             ZS_pointerField(&world_intro::sceneFigure), ZS_pointerField(&world_intro::sceneBackdrop),
                             ZS_pointerField(&world_intro::sceneLight)});
  return cls;
}

/*
 * Plays a scene in two parts and then removes itself. init creates the first model, the light and
 * the camera; the main state turns the light until the animation ends or a key comes, then swaps
 * in the second model and changes to the second state. There the camera is placed anew in each
 * pass from two points of the model's current frame. The three object references carry everything
 * the states share, and second deletes those objects before the scene itself.
 */
#include "frontend/screens/intro_scene.h"

#include <cmath>

#include "engine/script/classes/base.h"
#include "engine/script/classes/camera.h"
#include "engine/script/classes/light.h"
#include "engine/script/key_queue.h"
#include "engine/script/script_math.h"
#include "engine/script/utility.h"
#include "graphics/sprites/spr3_natives.h"

namespace {

constexpr f32 lightTurnDegrees = 90.0f;  // in lightTurnSeconds during the title
constexpr f32 lightTurnSeconds = 4.9f;

// A "base" object with the model, playing the animation once and holding its end.
base* newModel(u32 model, const f32* position, u32 animation) {
  base* b = static_cast<base*>(ZS_obj_create(base_class()));
  base_init(b, model, position, 0.0f);
  base_setAnimation(b, animation);
  b->flags |= holdAtEnd;
  return b;
}

// Without a model only a key ends the part. When the animation has finished, the key queue is not
// read in that pass.
bool finishedOrKey(ZS_object* model) {
  const base* b = static_cast<const base*>(model);
  return (b != nullptr && (b->flags & animationFinished) != 0) || ZXkeyGet() != 0;
}

void deleteIfSet(ZS_objref& ref) {
  if (ref != nullptr) ZS_obj_delete(ref);
}

void main(intro_scene* self) {
  light* l = static_cast<light*>(self->introLight);
  // 90 / 4.9 is about 18.4 degrees per second. init starts the light at -90, so it reaches 0 after
  // 4.9 seconds.
  l->angle[1] += ZS_frame_dt * lightTurnDegrees / lightTurnSeconds;
  if (!finishedOrKey(self->introModel)) return;
  deleteIfSet(self->introModel);
  const f32 origin[3] = {0, 0, 0};
  ZS_objref_assign(&self->introModel, newModel(intro_scene_secondModel, origin, intro_scene_secondAnimation));
  l->angle[0] = -60.0f;
  l->angle[1] = 0.0f;
  // Places the camera on the new model at once, without waiting for the first pass of the second
  // state.
  ZS_slotAs<void(ZS_object*)>(self, intro_scene_slotCameraOrbit)(self);
  ZS_state_set(self, intro_scene_slotSecond, intro_scene_stateSecond);
  ZS_state_leave();
}

ZS_object* init(intro_scene* self) {
  const f32 titlePosition[3] = {0, 0, -10.0f};
  ZS_objref_assign(&self->introModel, newModel(intro_scene_titleModel, titlePosition, intro_scene_titleAnimation));
  light* l = static_cast<light*>(ZS_obj_create(light_class()));
  light_init(l);
  for (int i = 0; i < 3; ++i) {
    l->data.colour1[i] = 0.1f;
    l->data.colour2[i] = 0.9f;
  }
  l->data.reach = 10000.0f;
  l->angle[1] = -90.0f;
  ZS_objref_assign(&self->introLight, l);
  camera* c = static_cast<camera*>(ZS_obj_create(camera_class()));
  camera_init(c);
  // Half sizes of 1.333 to 1.0 give a view of 4:3.
  c->halfWidth = 1.333f;
  c->halfHeight = 1.0f;
  ZS_objref_assign(&self->introCamera, c);
  // Drops keys pressed before the scene, which would otherwise end the title in its first pass.
  ZXkeyClear();
  return self;
}

// Gives up the references without deleting the objects; second does that beforehand.
void destroy(intro_scene* self) {
  ZS_objref_unlink(&self->introModel);
  ZS_objref_unlink(&self->introLight);
  ZS_objref_unlink(&self->introCamera);
}

void second(intro_scene* self) {
  if (!finishedOrKey(self->introModel)) {
    ZS_slotAs<void(ZS_object*)>(self, intro_scene_slotCameraOrbit)(self);
    return;
  }
  // Keeps leftover key presses from reaching whatever reads the queue after the scene.
  ZXkeyClear();
  deleteIfSet(self->introModel);
  deleteIfSet(self->introLight);
  deleteIfSet(self->introCamera);
  // The scene goes last because the references above are its own fields; nothing may use self
  // after this.
  ZS_obj_delete_void(self);
  ZS_state_leave();
}

}  // namespace

void intro_scene_cameraOrbit(intro_scene* self) {
  const base* model = static_cast<const base*>(self->introModel);
  camera* cam = static_cast<camera*>(self->introCamera);
  if (model == nullptr || cam == nullptr) return;
  const i32 keys[2] = {0, 1};
  f32 p[6] = {};
  // Fills p with the two points for the model's current frame: point 0 in p[0] to p[2], point 1 in
  // p[3] to p[5]. The camera sits at the first and looks towards the second.
  spr3calccheck(model->model, model->frame, 2, keys, p);
  f32 d[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
  for (int i = 0; i < 3; ++i) cam->position[i] = p[i] + model->position[i];
  const f32 r = -ZS_vector_angle(d[2], d[0]);  // the new heading in radians
  cam->angle[1] = r * ZS_radiansToDegrees;
  const f32 c = std::cos(r), s = std::sin(r);
  ZS_mat3 turn;
  ZS_mat3_set(&turn, c, 0, s, 0, 1, 0, -s, 0, c);
  // Turns the direction by the new heading first, so that the pitch can be measured from its y and
  // z parts alone.
  ZS_mat3_mul_vec3(&turn, d, d);
  cam->angle[0] = ZS_vector_angle(d[2], d[1]) * ZS_radiansToDegrees;
}

i32 intro_scene_lookupState(u32 stateId) {
  if (stateId == ZS_mainStateId) return ZS_slotMain;
  if (stateId == intro_scene_stateSecond) return intro_scene_slotSecond;
  return -1;
}

const ZS_class& intro_scene_class() {
  static const ZS_class cls("intro_scene", sizeof(intro_scene), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<intro_scene_lookupState>()},
                                {intro_scene_slotCameraOrbit, ZS_fn<intro_scene_cameraOrbit>()},
                                {intro_scene_slotSecond, ZS_fn<second>()},
                            },
                            {ZS_pointerField(&intro_scene::introModel), ZS_pointerField(&intro_scene::introLight),
                             ZS_pointerField(&intro_scene::introCamera)});
  return cls;
}

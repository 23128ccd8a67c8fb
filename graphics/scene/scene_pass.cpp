// One scene pass: the view of a camera (or of the overlays), the lights of a
// camera pass, the walk over the objects, the particle lists; and the drawing
// of one object with the lights that reach it.

#include "graphics/scene/scene_pass.h"

#include <algorithm>
#include <vector>

#include "engine/resources/archives.h"
#include "engine/resources/entry_types.h"
#include "engine/script/classes/base.h"
#include "engine/script/classes/base_nocam.h"
#include "engine/script/classes/camera.h"
#include "engine/script/classes/light.h"
#include "engine/script/classes/particle.h"
#include "engine/script/names.h"
#include "engine/script/objrefs.h"
#include "engine/shell/shell_state.h"
#include "engine/stats/clock.h"
#include "graphics/fast_math.h"
#include "graphics/objects/obj3_draw.h"
#include "graphics/objects/object_lights.h"
#include "graphics/render/render_driver.h"
#include "graphics/sprites/sprite_draw.h"
#include "graphics/xform_context.h"

ZXviewRecord ZXsceneView;
ZXsceneLights ZXsceneLightList;

namespace {

// The companion entry drawn instead of a model on drivers without hardware.
constexpr u32 softwareCompanion = 0x10000;
constexpr f32 cameraWidthScale = 1.333333f;
constexpr f32 overlayHeightScale = 1.33333f;

// The "particle" objects a pass draws after its objects, emptied at its start.
std::vector<ZS_object*> g_renderList;
// The "base" object being drawn, for the part callback.
base* g_currentObject = nullptr;
// The frame's cameras while a frame is watched, and the watcher it replaced.
std::vector<const ZS_object*>* g_frameCameras = nullptr;
ZS_deleteWatcher g_previousWatcher = nullptr;
bool g_watching = false;

struct SceneClasses {
  u32 base, baseNocam, light, baseBack, particle;  // "base_back" is registered but selects nothing
};

// The class names the pass selects by, registered in the name pool.
const SceneClasses& sceneClasses() {
  static const SceneClasses ids = [] {
    auto id = [](const char* name) { return ZXnameRegister(ZXnameIntern(name)); };
    return SceneClasses{id("base"), id("base_nocam"), id("light"), id("base_back"), id("particle")};
  }();
  return ids;
}

i32 gameTimeOrInactive() {
  return ZXshell.active ? static_cast<i32>(ZXtimeMs() - ZXgameTimeBase) : -1;
}

void setDepth(ZXviewRecord& view, f32 nearZ, f32 farZ) {
  view.nearZ = nearZ;
  view.farZ = farZ;
  view.depthScale = -nearZ * farZ / (farZ - nearZ);
  view.depthBias = farZ / (farZ - nearZ);
}

void cameraView(ZXviewRecord& view, const camera* cam) {
  CMatrix m;
  m.setIdentity();
  const f32 scale[3] = {cameraWidthScale / cam->halfWidth, 1.0f / cam->halfHeight, 1.0f};
  ZXmatScaleBy(&m, scale);
  ZXmatRotZ(&m, cam->angle[2] * ZXdegreesToRadians);
  ZXmatRotX(&m, cam->angle[0] * ZXdegreesToRadians);
  ZXmatRotY(&m, cam->angle[1] * ZXdegreesToRadians);
  const f32 back[3] = {-cam->position[0], -cam->position[1], -cam->position[2]};
  ZXmatTranslateBy(&m, back);
  std::copy(std::begin(m.m), std::end(m.m), view.matrix);
}

// The lit position and direction of every light, in object-list order.
void collectLights(const CMatrix& worldBase) {
  ZXsceneLights& list = ZXsceneLightList;
  list.count = 0;
  const u32 lightId = sceneClasses().light;
  for (i32 i = 0; i < ZS_obj_count() && list.count < ZXsceneLightMax; ++i) {
    ZS_object* object = ZS_obj_by_index(i);
    if (!object || !ZS_obj_isa(object, lightId)) continue;
    light* l = static_cast<light*>(object);
    CMatrix m;
    m.assign(worldBase);
    if (l->parent && ZS_obj_isa(l->parent, sceneClasses().base)) ZXmatApplyBase(&m, l->parent);
    ZXmatTranslateBy(&m, l->position);
    ZXmatRotY(&m, l->angle[1] * ZXdegreesToRadians);
    ZXmatRotX(&m, l->angle[0] * ZXdegreesToRadians);
    ZXmatRotZ(&m, l->angle[2] * ZXdegreesToRadians);
    const f32 origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    f32 tip[3];
    ZXmatTransformPoint(&m, l->data.position, origin);
    ZXmatTransformPoint(&m, tip, axis);
    ZXvecSubInPlace(tip, l->data.position);
    const f32 lengthSq = ZXvecLenSq(tip);
    if (lengthSq > 0) ZXvecScale(tip, ZXfastRsqrt(lengthSq));
    std::copy(tip, tip + 3, l->data.direction);
    list.lights[list.count++] = &l->data;
  }
}

// An object of run level 8 draws itself in its state: it is stepped.
void drawStep(ZS_object* object, const f32* position, u32 model, f32 frame, u32 drawFlags, f32 alpha) {
  if (ZS_obj_level(object) == ZS_runLevelMax) {
    ZS_obj_step(object, gameTimeOrInactive());
    return;
  }
  ZXdrawMesh(position, model, frame, drawFlags, alpha);
}

// Where the walk goes on after an object that a step may have deleted or
// moved (by deleting objects in front of it): right after the object, or
// at the one that followed it, when the object itself is gone.
i32 nextIndex(i32 i, const ZS_object* object, const ZS_object* following) {
  if (ZS_obj_by_index(i) == object) return i + 1;
  if (const i32 at = ZS_obj_index_of(object); at >= 0) return at + 1;
  const i32 at = following ? ZS_obj_index_of(following) : -1;
  return at >= 0 ? at : i;
}

void drawParticles(const CMatrix& worldBase) {
  for (ZS_object* object : g_renderList) {
    particle* p = static_cast<particle*>(object);
    if (p == nullptr || p->texture == 0 || p->records == nullptr) continue;
    ZXsetProjection(worldBase.view);
    ZXcurrentTransform.assign(worldBase);
    ZXmatApplyParticle(&ZXcurrentTransform, p);
    ZXcurrentTransform.ensure(ZXmatScaled);
    const ZS_vecHeader* h = ZS_vec_header(p->records);
    ZXdrawParticles(p->texture, p->size, p->colour, p->flags, &ZXcurrentTransform, static_cast<i32>(h->count),
                    p->records, static_cast<i32>(h->elementWords));
  }
}

void sceneObjectDeleted(ZS_object* obj) {
  if (g_frameCameras) std::replace(g_frameCameras->begin(), g_frameCameras->end(), const_cast<const ZS_object*>(obj),
                                   static_cast<const ZS_object*>(nullptr));
  if (ZS_obj_isa(obj, sceneClasses().light)) {
    ZXsceneLights& list = ZXsceneLightList;
    const light_data* gone = &static_cast<light*>(obj)->data;
    list.count = static_cast<i32>(std::remove(list.lights, list.lights + list.count, gone) - list.lights);
  }
  std::replace(g_renderList.begin(), g_renderList.end(), obj, static_cast<ZS_object*>(nullptr));
  if (g_currentObject == obj) g_currentObject = nullptr;
  if (g_previousWatcher) g_previousWatcher(obj);
}

}  // namespace

void ZXsceneWatchBegin(std::vector<const ZS_object*>* cameras) {
  g_frameCameras = cameras;
  g_previousWatcher = ZS_obj_watch_deletes(sceneObjectDeleted);
  g_watching = true;
}

void ZXsceneWatchEnd() {
  if (!g_watching) return;
  ZS_obj_watch_deletes(g_previousWatcher);
  g_previousWatcher = nullptr;
  g_frameCameras = nullptr;
  g_watching = false;
}

void ZXrenderScene(const ZS_object* cameraObject) {
  g_renderList.clear();
  const SceneClasses& ids = sceneClasses();
  const camera* cam = static_cast<const camera*>(cameraObject);

  // The view of the camera, and the view of the overlays: the same viewport
  // and depths, a matrix that keeps their aspect on the screen.
  ZXviewRecord& view = ZXsceneView;
  setDepth(view, cam ? cam->near : ZXoverlayNear, cam ? cam->far : ZXoverlayFar);
  std::copy(std::begin(ZXidentity4), std::end(ZXidentity4), view.matrix);
  // Kept past the pass: the current transform still names it when an
  // overlay is drawn after the pass.
  static ZXviewRecord overlay;
  overlay = view;
  if (cam) cameraView(view, cam);
  i32 width = 0, height = 0;
  ZXrenderGetSize(&width, &height);
  const f32 screenAspect = height > 0 ? static_cast<f32>(width) / static_cast<f32>(height) : 1.0f;
  overlay.matrix[5] = overlayHeightScale / screenAspect;
  ZXviewPrepare(&view);
  ZXviewPrepare(&overlay);
  view.depthScale *= ZXsceneDepthShare;
  view.depthBias = view.depthBias * ZXsceneDepthShare + ZXoverlayDepthShare;
  overlay.depthScale *= ZXoverlayDepthShare;
  overlay.depthBias *= ZXoverlayDepthShare;

  CMatrix worldBase, overlayBase;
  worldBase.setIdentity();
  worldBase.view = &view;
  overlayBase.setIdentity();
  overlayBase.view = &overlay;

  if (cam) collectLights(worldBase);

  for (i32 i = 0; i < ZS_obj_count();) {
    ZS_object* object = ZS_obj_by_index(i);
    ZS_object* following = ZS_obj_by_index(i + 1);
    // "base" objects are drawn in camera passes, "base_nocam" ones in the
    // pass without a camera; particle lists in both.
    if (ZS_obj_isa(object, ids.base)) {
      if (cam) {
        base* b = static_cast<base*>(object);
        ZXcurrentTransform.assign(worldBase);
        ZXmatApplyBase(&ZXcurrentTransform, b);
        g_currentObject = b;
        drawStep(b, b->position, b->model, b->frame, b->flags >> 24, b->alpha);
        g_currentObject = nullptr;
      }
    } else if (ZS_obj_isa(object, ids.baseNocam)) {
      if (!cam) {
        base_nocam* o = static_cast<base_nocam*>(object);
        ZXcurrentTransform.assign(overlayBase);
        ZXmatApplyNocam(&ZXcurrentTransform, o);
        drawStep(o, o->position, o->model, o->frame, 0, o->alpha);
      }
    } else if (ZS_obj_isa(object, ids.particle) && static_cast<particle*>(object)->hidden == 0) {
      g_renderList.push_back(object);
    }
    i = nextIndex(i, object, following);
  }
  drawParticles(worldBase);
}

i32 ZXsceneLightsReaching(const f32* position, light_data** out) {
  i32 count = 0;
  for (i32 i = 0; i < ZXsceneLightList.count && count < ZXmeshLightMax; ++i) {
    light_data* l = ZXsceneLightList.lights[i];
    f32 d[3] = {position[0], position[1], position[2]};
    ZXvecSubInPlace(d, l->position);
    if (ZXvecLenSq(d) <= l->reach) out[count++] = l;
  }
  return count;
}

void ZXdrawMesh(const f32* position, u32 model, f32 frame, u32 drawFlags, f32 alpha) {
  if (model == 0) return;
  if (!ZXrenderGetCaps()->hardware && ZXbitExists(model + softwareCompanion, 0)) model += softwareCompanion;
  CMatrix& current = ZXcurrentTransform;
  current.ensure(ZXmatDrawing | ZXmatComposedInverse | ZXmatObjectInverse);

  // The lights stay listed until the next object's: the lighting keeps the list.
  static light_data* taken[ZXmeshLightMax];
  ZXobj3SetLights(taken, ZXsceneLightsReaching(position, taken), &current);
  ZXsetProjection(current.view);

  u32 type = 0, version = 0;
  ZXbitEntryType(model, 0, &type, &version);
  if (type == ZXbitTypeSprite)
    ZXspr3Draw(model, frame, &current, nullptr, 0, nullptr, nullptr, ZXdrawMeshVertexCb, drawFlags, alpha);
  else if (type == ZXbitTypeObject)
    ZXobj3Draw(model, 0, 0, &current, alpha);
}

void ZXdrawMeshVertexCb(u32 partId, ZXxformContext* partMatrix, u8) {
  base* owner = g_currentObject;
  if (!owner) return;
  const u32 particleId = sceneClasses().particle;
  particle* child = nullptr;
  ZS_objref* empty = nullptr;
  for (ZS_objref& slot : owner->children) {
    if (!slot) {
      if (!empty) empty = &slot;
    } else if (ZS_obj_isa(slot, particleId) && static_cast<particle*>(slot)->hidden == partId) {
      child = static_cast<particle*>(slot);
      break;
    }
  }
  if (!child && empty) {
    ZS_object* made = nullptr;
    ZS_jump_mark([&] { made = ZS_slotAs<ZS_object*(ZS_object*, u32)>(owner, base_slotAttachChild)(owner, partId); });
    ZS_objref_assign(empty, made);
    if (made && ZS_obj_isa(made, particleId)) child = static_cast<particle*>(made);
  }
  if (!child) return;
  // The child stands where the part is; "particle" carries no alpha of its own.
  const f32* m = partMatrix->m;
  child->position[0] = m[3];
  child->position[1] = m[7];
  child->position[2] = m[11];
  g_renderList.push_back(child);
}

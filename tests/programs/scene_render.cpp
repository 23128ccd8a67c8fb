// The game's real start-up and frame loop with a test world that shows the
// wall model of the game's archive: in its first frame it puts a camera, an
// ambient light and two walls into the scene; in its third, when the front
// surface holds a frame drawn with them, it takes a screenshot (the next free
// dump file in the program's folder) and deletes itself.
//
// The start-up scans "*.bit" in the program's own folder, so the test puts
// the game's archive there; the driver is the one stored as the default.

#include "engine/script/classes/base.h"
#include "engine/script/classes/camera.h"
#include "engine/script/classes/light.h"
#include "engine/script/shared_ops.h"
#include "game/world/world.h"
#include "graphics/render/render_table.h"
#include "platform/system/clock.h"
#include "program/shell.h"

namespace {

constexpr u32 kWall = 0xa00051f1;  // the wall cell of world 0
constexpr int kShotFrame = 3;

struct scene_world : world {
  i32 frames;
};

void addWall(f32 x, f32 z) {
  const f32 at[3] = {x, 0, z};
  base_init(static_cast<base*>(ZS_obj_create(base_class())), kWall, at, 0);
}

// Looks at the walls from above the floor, in front of them and to the left.
void addScene() {
  camera* c = static_cast<camera*>(ZS_obj_create(camera_class()));
  camera_init(c);
  c->position[0] = -1.5f;
  c->position[1] = -1.6f;
  c->position[2] = -2.5f;
  c->angle[0] = 27;   // looking down
  c->angle[1] = -28;  // and to the right
  c->halfWidth = 0.6666667f;  // a view five times as wide as the default
  c->halfHeight = 0.5f;
  // An ambient light that the materials scale: they show their own colours.
  light* l = static_cast<light*>(ZS_obj_create(light_class()));
  light_init(l);
  l->data.kind = light_kindAmbientScaled;
  for (f32& v : l->data.colour1) v = 1;
  l->data.reach = 1e6f;
  addWall(0, 0);
  addWall(1, 1);
}

void scene_world_main(scene_world* self) {
  PLtestClockAdvance(20);
  ++self->frames;
  if (self->frames == 1) addScene();
  if (self->frames < kShotFrame) return;
  ZXrenderScreenshot();
  ZS_obj_delete(self);
  ZS_state_leave();
}

const ZS_class& scene_world_class() {
  static const ZS_class cls("scene_world", sizeof(scene_world), 1, &world_class(),
                            {{ZS_slotMain, ZS_fn<scene_world_main>()}, {ZS_slotInit, ZS_fn<ZS_init_empty>()}});
  return cls;
}

}  // namespace

int main(int argc, char** argv) {
  ZXshell.worldClass = &scene_world_class();
  PLtestClockInstall();  // frames of 20 ms, whatever the machine's load
  return ZXwinMain(argc, argv);
}

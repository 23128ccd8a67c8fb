/*
 * Shows one figure model and keeps it moving with randomly chosen idle animations. Main counts a
 * timer down; when it runs out a random idle starts, and when an animation finishes in between,
 * the standard idle takes over. The chosen figure is stored nowhere but in the model id, which the
 * setter and getter convert to and from a figure index.
 */
#include "frontend/widgets/figure_preview.h"

#include "engine/core/random.h"
#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"

namespace {

// The figure's idle, its idle variants, run, walk and slow walk.
constexpr u32 kIdles[8] = {0xc89ad6d7, 0xcddfb2e0, 0xba1283c7, 0xf9de3ca6,
                           0xc89ad6d7, 0x8dca40f3, 0xc89d04fe, 0x158c1254};

// The first frame is set and the finished flag cleared by hand, so a leftover flag cannot make the
// next main call replace the new idle at once.
void randomIdle(figure_preview* self) {
  // The cast keeps the index in 0..7 for negative random numbers too: -3 becomes 4294967293, which
  // leaves 5.
  base_setAnimation(self, kIdles[static_cast<u32>(ZXrandom()) % 8]);
  self->frame = self->firstFrame;
  self->flags &= ~animationFinished;
}

void main(figure_preview* self) {
  self->idleTimer -= ZS_frame_dt;
  if (self->idleTimer < 0.0f) {
    // A random value of 0.5 gives (0.5 + 1) * 5 = 7.5 seconds.
    self->idleTimer = (ZXrandomFloat() + 1.0f) * 5.0f;
    randomIdle(self);
    return;
  }
  if (self->flags & animationFinished) base_setAnimation(self, figure_preview_idle);
}

ZS_object* init(figure_preview* self) {
  const f32 position[3] = {0.6f, 0.6f, 1.5f};
  base_init(self, figure_preview_firstModel, position, 0.0f);
  self->angle[1] = -130.0f;
  // The first wait is shorter than the later ones, below about 3 seconds.
  self->idleTimer = ZXrandomFloat() * 3.0f;
  base_setAnimation(self, figure_preview_idle);
  return self;
}

}  // namespace

// Swaps the model alone; the timer and the running animation carry on. The index is not checked.
void figure_preview_setFigure(figure_preview* self, i32 figure) {
  self->model = figure_preview_firstModel + static_cast<u32>(figure);
}

i32 figure_preview_getFigure(figure_preview* self) { return static_cast<i32>(self->model - figure_preview_firstModel); }

figure_preview* figure_preview_create() {
  ZS_object* p = ZS_obj_create(figure_preview_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(p, ZS_slotInit)(p);
  return static_cast<figure_preview*>(p);
}

const ZS_class& figure_preview_class() {
  static const ZS_class cls("figure_preview", sizeof(figure_preview), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {figure_preview_slotSetFigure, ZS_fn<figure_preview_setFigure>()},
                                {figure_preview_slotGetFigure, ZS_fn<figure_preview_getFigure>()},
                                {figure_preview_slotRandomIdle, ZS_fn<randomIdle>()},
                            });
  return cls;
}

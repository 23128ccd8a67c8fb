// "figure_preview": the figure chosen in the figure picker, a 3D model in
// front of the menu camera that plays a random idle every 5 to 10 seconds.
#pragma once

#include "engine/script/classes/base.h"

struct figure_preview : base {
  f32 idleTimer;  // seconds until the next random idle
};

constexpr int figure_preview_slotSetFigure = base_slotCount + 0;  // void (preview, i32 figure)
constexpr int figure_preview_slotGetFigure = base_slotCount + 1;  // i32 (preview)
constexpr int figure_preview_slotRandomIdle = base_slotCount + 2; // void (preview)

constexpr u32 figure_preview_firstModel = 0xa000f000;  // + figure index
constexpr u32 figure_preview_idle = 0xc89ad6d7;

figure_preview* figure_preview_create();
void figure_preview_setFigure(figure_preview* self, i32 figure);
i32 figure_preview_getFigure(figure_preview* self);

const ZS_class& figure_preview_class();

// "highlight_frame": the cursor sprite of the menu controllers. It eases its
// own size toward its targets; its owner moves its position.
#pragma once

#include "engine/script/classes/base_nocam.h"

struct highlight_frame : base_nocam {
  f32 targetX;       // where the owner wants the frame (the owner moves it)
  f32 targetY;
  f32 targetWidth;   // scale x eases toward it
  f32 targetHeight;  // scale y eases toward it
};

constexpr u32 highlight_frame_sprite = 0xa0006033;
constexpr f32 highlight_frame_sizeSpeed = 20.0f;  // scale units per second

// Creates a frame and runs its init.
highlight_frame* highlight_frame_create();

const ZS_class& highlight_frame_class();

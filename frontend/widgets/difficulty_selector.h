// "difficulty_selector": the cursor of the difficulty screen. Its highlight
// frame moves over the digits 1..9; while it stands on a digit, left and
// right move the value one step (held, one step each time the frame arrives).
#pragma once

#include "engine/script/objrefs.h"

struct difficulty_selector : ZS_object {
  ZS_objref frame;  // its highlight_frame, owned
  ZS_objref world;
  i32 value;        // 1..9
};

constexpr int difficulty_selector_slotGetValue = 4;  // i32 (selector)
constexpr f32 difficulty_selector_speed = 20.0f;     // screen units per second

// Creates a selector showing the value.
difficulty_selector* difficulty_selector_create(i32 value);
i32 difficulty_selector_getValue(difficulty_selector* self);

const ZS_class& difficulty_selector_class();

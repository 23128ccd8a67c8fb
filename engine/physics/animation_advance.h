// The animation part of the physics step: a "base" object's frame moves on by
// the elapsed time, and the sounds of the animation events it passes start.
#pragma once

#include "engine/script/classes/base.h"

// At most this many events of one object are played per step.
constexpr i32 ZXanimationEventsPerStep = 4;

// Moves the frame on by the elapsed seconds within the span of the current
// animation (held at its end or wrapped to its start), sets
// animationFinished when the end was reached or the animation has no
// length, and plays the events of the span covered.
void ZXadvanceAnimation(base* obj, f32 elapsed);

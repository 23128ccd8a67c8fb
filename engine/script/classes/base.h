// "base": 3D objects drawn through the cameras and moved and animated by the
// physics step; the root of walkers, figures, monsters, bombs, blocks and the
// other 3D game objects.
#pragma once

#include "engine/script/objrefs.h"

struct base : ZS_object {
  u32 model;             // resource id of its sprite set or 3D object; 0 = not drawn
  f32 frame;             // animation time in seconds
  f32 firstFrame;        // span of the current animation
  f32 lastFrame;
  f32 position[3];       // world position; y points down
  f32 alpha;             // opacity handed to the drawing; 1.0
  f32 angle[3];          // orientation in degrees
  ZS_objref parent;      // the object this one is attached to; its transform comes first
  f32 radius;            // collision radius; 0 = no contacts
  f32 velocity[3];       // units per second
  u32 flags;             // the bits below; bits 24-31 are draw flags of the sprite drawing
  ZS_objref children[4]; // attached children, one per model part
  f32 scale;             // uniform scale; 1.0
  u32 animation;         // id of the current animation
};

// Bits of base::flags.
constexpr u32 holdAtEnd = 0x8;               // the animation holds its last frame, else wraps
constexpr u32 followGround = 0x10;           // the height follows the cell below
constexpr u32 contactsAtRest = 0x20;         // contacts are dispatched also at rest
constexpr u32 noCollision = 0x40;            // no walls and no contact candidates as a mover
constexpr u32 animationFinished = 0x10000;   // the animation reached its end in this step
constexpr u32 base_drawFlagsMask = 0xFF000000;
constexpr int base_childCount = 4;

// Operations after the four common ones.
constexpr int base_slotAttachChild = ZS_slotFirstOwn + 0;   // ZS_object* (object, u32 part id)
constexpr int base_slotSetAnimation = ZS_slotFirstOwn + 1;  // i32 (object, u32 animation id)
constexpr int base_slotTouch = ZS_slotFirstOwn + 2;         // void (object, ZS_object* other)
constexpr int base_slotCount = ZS_slotFirstOwn + 3;

// init (object, model, position, radius): alpha and scale 1.0.
ZS_object* base_init(base* self, u32 model, const f32* position, f32 radius);
// Deletes the children, unlinks the parent.
void base_destroy(base* self);
// 1 when the model has the animation: takes its frame span and loop flag.
i32 base_setAnimation(base* self, u32 animationId);

const ZS_class& base_class();

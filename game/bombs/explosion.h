// The explosion of a bomb: one `explosion` in the bomb's cell and up to four
// `explosion_flame` arms. While shown they burn the cells they cover: blocks
// blow up, bombs go off, figures and monsters are hit; points go to the
// bomb's owner.
#pragma once

#include "engine/script/classes/base.h"

struct explosion : base {
  ZS_objref thrower;   // the monster that threw the bomb, else null
  ZS_objref owner;     // the player figure credited, may be null
};

constexpr u32 explosion_model = 0xA000FA0F;
constexpr u32 explosion_animation = 0x83CB6C7B;
constexpr f32 explosion_raise = 0.65f;   // the explosion is shown this much higher
constexpr f32 explosion_upperBelow = -0.5f;

// init (explosion, parent, position, owner, thrower).
ZS_object* explosion_init(explosion* self, ZS_object* parent, const f32* position, ZS_object* owner,
                          ZS_object* thrower);

// Grid directions of the flames.
constexpr i32 flame_toPlusY = 0;
constexpr i32 flame_toPlusX = 1;
constexpr i32 flame_toMinusY = 2;
constexpr i32 flame_toMinusX = 3;

// The cell under a position: (floor x, floor z).
void explosionCell(const f32* position, i32* x, i32* y);

// One cell in the direction.
void flameStep(i32 direction, i32* x, i32* y);
// Creates the explosion and its flames; nothing with a null parent.
void spawnExplosion(ZS_object* parent, const f32* position, i32 range, ZS_object* owner, ZS_object* thrower);
// Cells a flame covers from (x, y) in the direction.
i32 flameLength(i32 x, i32 y, i32 upper, i32 direction, i32 range);
// Burns one cell of the world's arena.
void explodeCell(i32 x, i32 y, i32 upper, ZS_object* owner, i32 blast, i32 monsterSource, ZS_object* thrower);
// The points of a kill by the multiplayer mode; nothing when either is null.
void awardKill(ZS_object* killer, ZS_object* victim);

const ZS_class& explosion_class();

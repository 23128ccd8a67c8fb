// Resource ids of the level objects' models, by the world index 0..3, and of
// the upgrade items by their kind.
#pragma once

#include "base/types.h"

// Upgrade kinds; the model identifies the kind of an item.
constexpr i32 item_plusBomb = 0;     // "u_plusbombe"
constexpr i32 item_plusRange = 1;    // "u_plusexplo"
constexpr i32 item_speedUp = 2;      // "u_speedup"
constexpr i32 item_remote = 3;       // "u_fernzuender"
constexpr i32 item_shield = 4;       // "u_schild"
constexpr i32 item_kick = 5;         // "u_kick"
constexpr i32 item_heart = 6;        // "u_herz"
constexpr i32 item_ghost = 7;        // "u_geist"
constexpr i32 item_slowMotion = 8;   // "u_slowmo"
constexpr i32 item_extraLife = 9;    // "u_extralive"
constexpr i32 item_invert = 10;      // "u_invert"
constexpr i32 item_fastMotion = 11;  // "u_zeitraffer"
constexpr i32 item_throw = 12;       // "u_bomb"
constexpr i32 item_random = 13;      // "u_zufall"
constexpr i32 item_crown = 14;       // "u_krone"
constexpr i32 item_autoLay = 15;     // only the outcome of a random item
constexpr i32 item_kindCount = 16;

constexpr u32 itemModelFirst = 0xA000FB10;   // kinds 0..13 follow on
constexpr u32 itemModelCrown = 0xA000FB25;
constexpr u32 itemModelAutoLay = 0xA0006051;
constexpr u32 itemModelRandom = itemModelFirst + item_random;

u32 sceneryModelId(i32 world, i32 tile, i32 alt);
u32 blockModelId(i32 world);
u32 wallModelId(i32 world);
u32 arrowModelId(i32 world);
// The item's model: kinds 0..13 in order, every other kind the crown.
u32 itemIconId(i32 kind);
// Monster kinds 0..4 from 0xa000f010, the others one further on.
u32 monsterModelId(i32 kind);

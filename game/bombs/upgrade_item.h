// upgrade_item: an item lying on the floor, turning slowly, until a player
// figure picks it up. Its model is its kind.
#pragma once

#include "engine/script/classes/base.h"

struct upgrade_item : base {};

constexpr int upgrade_item_slotKind = base_slotCount + 0;             // i32 (item, ZS_object* figure)
constexpr int upgrade_item_slotPlayPickupSound = base_slotCount + 1;  // void (item)
constexpr int upgrade_item_slotRemove = base_slotCount + 2;           // state: deletes the item
constexpr int upgrade_item_slotCount = base_slotCount + 3;

constexpr u32 upgrade_item_stateRemove = 0xE747D52E;
constexpr f32 upgrade_item_noticeTime = 2.3f;

// init (item, parent, kind, position).
ZS_object* upgrade_item_init(upgrade_item* self, ZS_object* parent, i32 kind, const f32* position);
// The kind, 0..15; a random item first turns into its outcome, which a local
// figure shows in its notice.
i32 upgrade_item_kind(upgrade_item* self, ZS_object* figure);

const ZS_class& upgrade_item_class();

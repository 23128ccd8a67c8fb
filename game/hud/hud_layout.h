// What the pieces of the in-game display share: the slot of a player (its
// index), the two layouts (large in single player, small otherwise), the
// positions by slot and the drawing of a text line.
#pragma once

#include "engine/script/classes/base_nocam.h"
#include "engine/script/strings.h"

constexpr i32 hud_slotCount = 8;
constexpr f32 hud_depth = 30.0f;       // screen depth of every piece but the small counter
constexpr f32 hud_textScale = 0.1f;    // counter and timer draw in units ten times smaller
constexpr f32 hud_iconLargeScale = 5.0f;  // item and badge icons
constexpr f32 hud_iconSmallScale = 3.5f;

// The screen positions (x, y) of a slot's pieces in one layout.
struct hud_slotPlace {
  f32 player[2];
  f32 portrait[2];
  f32 badge[2];
  f32 counter[2];  // small layout only, in the counter's scaled space
};

// The slot clamped into 0 .. 7.
i32 hud_clampSlot(i32 slot);
// True in every game type but single player.
bool hud_smallLayout();
const hud_slotPlace& hud_place(i32 slot, bool small);
// Places an image piece: position (x, y, 30), scale x and y, z scale 1.
void hud_placeImage(base_nocam* piece, const f32* xy, f32 scale);
// Draws the text with the current view matrix moved by the position, in the
// display's font.
void hud_drawText(const f32* position, const ZS_string* text);

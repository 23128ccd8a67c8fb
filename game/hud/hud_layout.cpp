/*
 * Supplies the other display pieces with positions, scale and text drawing. A caller asks
 * hud_smallLayout once, passes the answer with its slot to hud_place, and gives the resulting
 * coordinates to hud_placeImage.
 */
#include "game/hud/hud_layout.h"

#include <algorithm>

#include "game/world/world.h"
#include "graphics/matrix.h"
#include "graphics/text/text_natives.h"

namespace {

constexpr u32 kFont = 0x10001002;
constexpr f32 kSpacing = 0.1f;
constexpr f32 kWidth = 1000.0f;
constexpr u32 kFlags = 2;

constexpr hud_slotPlace kLarge = {{-27.0f, -20.0f}, {-27.0f, -13.0f}, {-22.0f, -13.0f}, {-750.0f, -250.0f}};
// Indexed by slot: 0, 1, 4 and 5 lie at negative y, and 2, 3, 6 and 7 at positive y.
constexpr hud_slotPlace kSmall[hud_slotCount] = {
    {{-28.0f, -20.5f}, {-28.0f, -18.0f}, {-25.0f, -18.0f}, {-750.0f, -250.0f}},
    {{19.0f, -20.5f}, {28.0f, -18.0f}, {25.0f, -18.0f}, {-210.0f, -250.0f}},
    {{-28.0f, 20.5f}, {-28.0f, 18.0f}, {-25.0f, 18.0f}, {-750.0f, 230.0f}},
    {{18.5f, 20.5f}, {28.0f, 18.0f}, {25.0f, 18.0f}, {-210.0f, 230.0f}},
    {{-13.0f, -20.5f}, {-13.0f, -18.0f}, {-10.0f, -18.0f}, {-580.0f, -250.0f}},
    {{3.0f, -20.5f}, {3.0f, -18.0f}, {6.0f, -18.0f}, {-390.0f, -250.0f}},
    {{-13.0f, 20.5f}, {-13.0f, 18.0f}, {-10.0f, 18.0f}, {-580.0f, 230.0f}},
    {{3.0f, 20.5f}, {3.0f, 18.0f}, {6.0f, 18.0f}, {-390.0f, 230.0f}},
};

}  // namespace

// Slot -1 becomes 0 and slot 9 becomes 7, so the table lookup stays in range.
i32 hud_clampSlot(i32 slot) { return std::clamp(slot, 0, hud_slotCount - 1); }

bool hud_smallLayout() {
  const world* w = world_get();
  // Without a world the small layout is assumed.
  return w == nullptr || w->gameType != world_gameSingle;
}

// The large layout has one place, whatever the slot. The reference points into constant tables and
// stays valid.
const hud_slotPlace& hud_place(i32 slot, bool small) { return small ? kSmall[hud_clampSlot(slot)] : kLarge; }

void hud_placeImage(base_nocam* piece, const f32* xy, f32 scale) {
  piece->position[0] = xy[0];
  piece->position[1] = xy[1];
  piece->position[2] = hud_depth;
  piece->scale[0] = piece->scale[1] = scale;
  piece->scale[2] = 1.0f;
}

void hud_drawText(const f32* position, const ZS_string* text) {
  // The font matrix is shared, so it is reloaded from the view for each line; otherwise the
  // offsets of successive lines would add up.
  ZXgetViewMatrix(&ZXfont3Matrix);
  ZXmatTranslateBy(&ZXfont3Matrix, position);
  ZXfont3PutsPara(kFont, kSpacing, text, kWidth, kFlags);
}

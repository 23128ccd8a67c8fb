// "hud_counter": a player's score and, in the large layout, lives. Run level 8:
// drawn by the overlay pass, which steps it.
#pragma once

#include "engine/script/classes/base_nocam.h"
#include "engine/script/strings.h"

struct hud_counter : base_nocam {
  ZS_stringOf<32> scoreText;
  ZS_stringOf<32> livesText;
  f32 scorePosition[3];
  f32 livesPosition[3];
  f32 slotPosition[3];
  i32 hidden;        // non-zero: draws nothing
  i32 smallLayout;
};

constexpr int hud_counter_slotSetScore = ZS_slotFirstOwn + 0;   // void (counter, i32 score)
constexpr int hud_counter_slotSetLives = ZS_slotFirstOwn + 1;   // void (counter, i32 lives)
constexpr int hud_counter_slotSetHidden = ZS_slotFirstOwn + 2;  // void (counter, i32 flag)
constexpr int hud_counter_slotCount = ZS_slotFirstOwn + 3;

ZS_object* hud_counter_init(hud_counter* self, i32 slot);
// The decimal number, with leading "0"s up to five digits.
void hud_counter_setScore(hud_counter* self, i32 score);
// " x " and the decimal number.
void hud_counter_setLives(hud_counter* self, i32 lives);
void hud_counter_setHidden(hud_counter* self, i32 flag);

const ZS_class& hud_counter_class();

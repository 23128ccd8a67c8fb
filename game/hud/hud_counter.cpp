/*
 * Keeps a player's score and lives as ready-made text, so that drawing does no formatting. The
 * setters rebuild a string when they are called, and main draws the strings on each step unless
 * the counter is hidden. Which lines appear, and where, is settled once in init from the layout,
 * so a later change of game type does not move an existing counter.
 */
#include "game/hud/hud_counter.h"

#include "engine/script/shared_ops.h"
#include "engine/text/translations.h"
#include "game/hud/hud_layout.h"

namespace {

constexpr f32 kSmallDepth = 35.0f;
constexpr f32 kScorePosition[3] = {-720.0f, -180.0f, 0.0f};
constexpr f32 kLivesPosition[3] = {-720.0f, -210.0f, 0.0f};
constexpr i32 kScoreDigits = 5;

void hud_counter_main(hud_counter* self) {
  if (self->hidden) return;
  // The small layout has room for the score alone; the lives text is still kept up to date but not
  // drawn.
  if (self->smallLayout) {
    hud_drawText(self->slotPosition, self->scoreText);
  } else {
    hud_drawText(self->scorePosition, self->scoreText);
    hud_drawText(self->livesPosition, self->livesText);
  }
}

}  // namespace

ZS_object* hud_counter_init(hud_counter* self, i32 slot) {
  // Both strings must be initialised before the first assignment to them.
  self->scoreText.init();
  self->livesText.init();
  base_nocam_init(self);
  self->position[2] = hud_depth;
  if (hud_smallLayout()) {
    self->position[2] = kSmallDepth;
    self->smallLayout = 1;
  }
  for (f32& s : self->scale) s = hud_textScale;
  // A placeholder that stays until the first setScore.
  ZS_str_assign(self->scoreText, ZS_translate(ZS_str_temp("0000", 4)));
  // Asks for the small layout's place in either case, because the large layout draws from the two
  // fixed positions instead.
  const f32* at = hud_place(slot, true).counter;
  for (int k = 0; k < 3; ++k) {
    self->scorePosition[k] = kScorePosition[k];
    self->livesPosition[k] = kLivesPosition[k];
  }
  self->slotPosition[0] = at[0];
  self->slotPosition[1] = at[1];
  return self;
}

// Pads on the left: 123 becomes "00123", while 1234567 already has more than five digits and is
// shown whole. The text is emptied first because the zeros and the digits are appended to it.
void hud_counter_setScore(hud_counter* self, i32 score) {
  ZS_string* digits = ZS_str_from_int(score);
  ZS_str_set(self->scoreText, "", 0);
  for (i32 n = ZS_str_len(digits); n < kScoreDigits; ++n) ZS_str_append(self->scoreText, ZS_str_temp("0", 1));
  ZS_str_append(self->scoreText, digits);
}

void hud_counter_setLives(hud_counter* self, i32 lives) {
  ZS_str_assign(self->livesText, ZS_str_concat(ZS_str_temp(" x ", 3), ZS_str_from_int(lives)));
}

void hud_counter_setHidden(hud_counter* self, i32 flag) { self->hidden = flag; }

const ZS_class& hud_counter_class() {
  static const ZS_class cls("hud_counter", sizeof(hud_counter), ZS_runLevelMax, &base_nocam_class(),
                            {
                                {ZS_slotMain, ZS_fn<hud_counter_main>()},
                                {ZS_slotInit, ZS_fn<hud_counter_init>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_main_only>()},
                                {hud_counter_slotSetScore, ZS_fn<hud_counter_setScore>()},
                                {hud_counter_slotSetLives, ZS_fn<hud_counter_setLives>()},
                                {hud_counter_slotSetHidden, ZS_fn<hud_counter_setHidden>()},
                            });
  return cls;
}

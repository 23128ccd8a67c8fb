// The texts of the in-game display: score, lives and round time.

#include <gtest/gtest.h>

#include <string>

#include "engine/script/classes/initexit.h"
#include "game/hud/hud_counter.h"
#include "game/hud/hud_timer.h"

namespace {

std::string text(const ZS_string* s) { return std::string(s->chars(), ZS_str_len(s)); }

TEST(HudText, ScoreLivesAndTime) {
  // Starts from an empty object system, whatever an earlier test in the same process left behind.
  ZS_obj_delete_all();
  hud_counter* c = static_cast<hud_counter*>(ZS_obj_create(hud_counter_class()));
  hud_counter_init(c, 0);
  EXPECT_EQ(text(c->scoreText), "0000") << "the counter's first text";
  const struct {
    i32 score;
    const char* text;
  } scores[] = {{7, "00007"}, {0, "00000"}, {12345, "12345"}, {123456, "123456"}};
  // Scores are padded to at least five digits and never cut: 123456 keeps its six. Only the text
  // before the first setScore has four.
  for (const auto& s : scores) {
    hud_counter_setScore(c, s.score);
    EXPECT_EQ(text(c->scoreText), s.text);
  }
  hud_counter_setLives(c, 3);
  EXPECT_EQ(text(c->livesText), " x 3");
  hud_counter_setLives(c, 12);
  EXPECT_EQ(text(c->livesText), " x 12");

  const struct {
    f32 left;
    const char* text;
  } times[] = {{299.6f, "4:59"}, {65.0f, "1:05"}, {0.0f, "0:00"}, {245.0f, "4:05"}, {600.0f, "10:00"}, {59.9f, "0:59"}};
  ZS_stringOf<254> t;
  t.init();
  for (const auto& k : times) {
    // The cast drops the fraction, so 299.6 becomes 299 = 4 * 60 + 59 and reads 4:59, and 59.9
    // stays at 0:59.
    hud_timeText(t, static_cast<i32>(k.left));
    EXPECT_EQ(text(t), k.text) << k.left;
  }
  ZS_obj_delete_all();
}

}  // namespace

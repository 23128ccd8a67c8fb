// "hud_timer": the round time left in single player, as minutes:seconds. Run
// level 8: drawn by the overlay pass, which steps it.
#pragma once

#include "engine/script/classes/base_nocam.h"
#include "engine/script/objrefs.h"
#include "engine/script/strings.h"

struct hud_timer : base_nocam {
  ZS_objref arena;
  i32 lastSecond;        // the whole second the text shows
  ZS_stringOf<254> text;
  f32 textPosition[3];
};

ZS_object* hud_timer_init(hud_timer* self, ZS_object* arena);
// The text of t whole seconds: m:ss.
void hud_timeText(ZS_string* out, i32 seconds);

const ZS_class& hud_timer_class();

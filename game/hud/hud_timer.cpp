/*
 * Draws the arena's remaining round time on each step, but rebuilds the text only when the whole
 * second changes. It refers to the arena without owning it, and draws nothing once that reference
 * is null.
 */
#include "game/hud/hud_timer.h"

#include "engine/core/float_to_int.h"
#include "engine/script/shared_ops.h"
#include "game/arena/arena.h"
#include "game/hud/hud_layout.h"

namespace {

constexpr f32 kTextPosition[3] = {-270.0f, -220.0f, 0.0f};

void hud_timer_main(hud_timer* self) {
  if (self->arena == nullptr) return;
  ZS_object* a = self->arena;
  // The fraction is cut off, so 59.9 seconds left already reads 0:59.
  const i32 t = ZXtruncToI32(ZS_slotAs<f32(ZS_object*)>(a, arena_slotRoundTimeLeft)(a));
  if (t != self->lastSecond) {
    self->lastSecond = t;
    hud_timeText(self->text, t);
  }
  hud_drawText(self->textPosition, self->text);
}

// Only the link is released; the arena lives on.
void hud_timer_destroy(hud_timer* self) { ZS_objref_unlink(&self->arena); }

}  // namespace

void hud_timeText(ZS_string* out, i32 seconds) {
  // 125 seconds give 2 minutes and 5 seconds. Seconds below 10 take the separator ":0", which
  // makes the text "2:05", while 75 gives "1:15".
  const i32 m = seconds / 60, s = seconds - 60 * m;
  ZS_str_assign(out, ZS_str_concat(ZS_str_from_int(m), ZS_str_temp(s < 10 ? ":0" : ":", s < 10 ? 2 : 1)));
  ZS_str_append(out, ZS_str_from_int(s));
}

ZS_object* hud_timer_init(hud_timer* self, ZS_object* arena) {
  // The text must be initialised before main first assigns to it.
  self->text.init();
  base_nocam_init(self);
  ZS_objref_assign(&self->arena, arena);
  for (f32& s : self->scale) s = hud_textScale;
  self->position[2] = hud_depth;
  for (int k = 0; k < 3; ++k) self->textPosition[k] = kTextPosition[k];
  return self;
}

const ZS_class& hud_timer_class() {
  static const ZS_class cls("hud_timer", sizeof(hud_timer), ZS_runLevelMax, &base_nocam_class(),
                            {
                                {ZS_slotMain, ZS_fn<hud_timer_main>()},
                                {ZS_slotInit, ZS_fn<hud_timer_init>()},
                                {ZS_slotDestroy, ZS_fn<hud_timer_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_main_only>()},
                            },
                            {ZS_pointerField(&hud_timer::arena)});
  return cls;
}

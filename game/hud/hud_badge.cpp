/*
 * Puts the badge image at its slot's place, scaled 3.5 in the small layout and 5 in the large one;
 * init leaves the choice of image to the figure.
 */
#include "game/hud/hud_badge.h"

#include "game/hud/hud_layout.h"

ZS_object* hud_badge_init(hud_badge* self, i32 slot) {
  base_nocam_init(self);
  const bool small = hud_smallLayout();
  hud_placeImage(self, hud_place(slot, small).badge, small ? hud_iconSmallScale : hud_iconLargeScale);
  return self;
}

const ZS_class& hud_badge_class() {
  static const ZS_class cls("hud_badge", sizeof(hud_badge), 1, &base_nocam_class(),
                            {{ZS_slotInit, ZS_fn<hud_badge_init>()}});
  return cls;
}

/*
 * Puts the item icon at its slot's portrait place, scaled 3.5 or 5 by the layout; the image itself
 * is set later through the figure.
 */
#include "game/hud/hud_portrait.h"

#include "game/hud/hud_layout.h"

ZS_object* hud_portrait_init(hud_portrait* self, i32 slot) {
  base_nocam_init(self);
  const bool small = hud_smallLayout();
  hud_placeImage(self, hud_place(slot, small).portrait, small ? hud_iconSmallScale : hud_iconLargeScale);
  return self;
}

const ZS_class& hud_portrait_class() {
  static const ZS_class cls("hud_portrait", sizeof(hud_portrait), 1, &base_nocam_class(),
                            {{ZS_slotInit, ZS_fn<hud_portrait_init>()}});
  return cls;
}

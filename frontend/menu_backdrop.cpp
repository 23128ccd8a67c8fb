/*
 * Defines a base-derived object that shows a fixed model at the origin and does nothing in its
 * main state. Creation allocates it from its class, then runs the init slot, which hands the model
 * to base_init.
 */
#include "frontend/menu_backdrop.h"

#include "engine/script/shared_ops.h"

namespace {
ZS_object* menu_backdrop_init(menu_backdrop* self) {
  const f32 origin[3] = {0.0f, 0.0f, 0.0f};
  return base_init(self, menu_backdrop_model, origin, 0.0f);
}
}  // namespace

// The caller receives what init returns, not the pointer from the allocation.
ZS_object* menu_backdrop_create() {
  ZS_object* b = ZS_obj_create(menu_backdrop_class());
  return ZS_slotAs<ZS_object*(ZS_object*)>(b, ZS_slotInit)(b);
}

const ZS_class& menu_backdrop_class() {
  static const ZS_class cls("menu_backdrop", sizeof(menu_backdrop), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<menu_backdrop_init>()},
                            });
  return cls;
}

// createMonster: the class of each monster kind.
#include "game/monsters/g_ameise.h"
#include "game/monsters/g_baer.h"
#include "game/monsters/g_ei.h"
#include "game/monsters/g_geist.h"
#include "game/monsters/g_kanone.h"
#include "game/monsters/g_kasper.h"
#include "game/monsters/g_kroete.h"
#include "game/monsters/g_pac.h"
#include "game/monsters/g_pengu.h"
#include "game/monsters/g_pilz_gr.h"
#include "game/monsters/g_pilz_rt.h"
#include "game/monsters/g_pupsy.h"
#include "game/monsters/g_robot.h"
#include "game/monsters/g_schneem.h"
#include "game/monsters/g_wizard.h"
#include "game/monsters/monster_base.h"

// The position in the table is the kind number, so reordering entries changes which monster a
// level gets: kind 2 is g_geist and kind 13 is g_ei.
ZS_object* createMonster(ZS_object* parent, i32 kind, i32 cellX, i32 cellY) {
  using ClassOf = const ZS_class& (*)();
  static constexpr ClassOf kKinds[monster_kindCount] = {
      g_ameise_class, g_baer_class,  g_geist_class,  g_kanone_class, g_kasper_class,
      g_pac_class,    g_pengu_class, g_pilz_gr_class, g_pilz_rt_class, g_pupsy_class,
      g_robot_class,  g_kroete_class, g_schneem_class, g_ei_class,     g_wizard_class,
  };
  // Tested before the table is indexed: -1 and 15 both take this branch and become a plain monster
  // that still receives its kind number.
  if (kind < 0 || kind >= monster_kindCount) {
    ZS_object* plain = ZS_obj_create(monster_base_class());
    return monster_base_init(static_cast<monster_base*>(plain), parent, kind, cellX, cellY);
  }
  ZS_object* m = ZS_obj_create(kKinds[kind]());
  // Called through the init slot because the class is known only at run time; these inits take no
  // kind, since the class already settles it.
  return ZS_slotAs<ZS_object*(ZS_object*, ZS_object*, i32, i32)>(m, ZS_slotInit)(m, parent, cellX, cellY);
}

// The world's main menu state with the process's command line: prints the
// state the world is in after each of three entries of main_menu, and the
// number of addresses the network layer holds then.
//   world_modes -mode:1 ...   prints "cmd_host, addresses 0" three times

#include <cstdio>

#include "engine/net/net_module.h"
#include "engine/script/classes/initexit.h"
#include "game/world/world.h"
#include "tests/support/quiet_settings.h"

int main() {
  ZS_obj_create(initexit_class());
  ZS_object* w = ZS_obj_create(world_class());
  // Settings that write no options.txt, with the names the modes fill in.
  settings* st = quietSettings();
  st->dxplay_spiel_name.init();
  st->dxplay_mitspiel_name.init();
  st->serverAddress.init();
  ZS_objref_assign(&static_cast<world*>(w)->settings, st);
  i32 time = 10000;
  for (int entry = 0; entry < 3; ++entry) {
    world_setState(w, world_stateMainMenu);
    ZS_obj_step(w, time += 16);
    const char* state = w->stateId == world_stateCmdHost   ? "cmd_host"
                        : w->stateId == world_stateCmdJoin ? "cmd_join"
                                                           : "other";
    ZS_obj_step(w, time += 16);  // the mode's own state runs once
    std::printf("%s, addresses %zu\n", state, ZXnetState().addressElements.size());
  }
  ZS_obj_delete_all();
  return 0;
}

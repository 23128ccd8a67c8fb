// The world's main menu state with the process's command line: prints the
// state the world is in after each of three entries of main_menu.
//   world_modes -mode:1 ...   prints "cmd_host" three times

#include <cstdio>

#include "engine/script/classes/initexit.h"
#include "game/world.h"

int main() {
  ZS_obj_create(initexit_class());
  ZS_object* w = ZS_obj_create(world_class());
  i32 time = 10000;
  for (int entry = 0; entry < 3; ++entry) {
    world_setState(w, world_stateMainMenu);
    ZS_obj_step(w, time += 16);
    std::printf("%s\n", w->stateId == world_stateCmdHost   ? "cmd_host"
                        : w->stateId == world_stateCmdJoin ? "cmd_join"
                                                           : "other");
    ZS_obj_step(w, time += 16);  // the mode's own state runs once
  }
  ZS_obj_delete_all();
  return 0;
}

// A world without its start-up for tests of the front end's screens: a
// placeholder as object 0, the world as object 1 with quiet settings and the
// front end; methods called as the world calls them and states stepped at a
// frame time of 1/32 s.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/poll.h"
#include "engine/script/classes/base_nocam.h"
#include "engine/script/objects.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/menu_list.h"
#include "game/world/world.h"
#include "tests/support/net_handlers_kept.h"
#include "tests/support/quiet_settings.h"

class FrontEndFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    handlers_ = std::make_unique<NetHandlersKept>();
    clearInput();
    ZS_obj_create(base_nocam_class());
    w = static_cast<world*>(ZS_obj_create(world_class()));
    st = quietSettings();
    ZS_objref_assign(&w->settings, st);
    fe = static_cast<front_end*>(ZS_obj_create(front_end_class()));
    ZS_slotAs<ZS_object*(ZS_object*)>(fe, ZS_slotInit)(fe);
    ZS_objref_assign(&w->frontEnd, fe);
  }
  void TearDown() override {
    ZS_obj_delete_all();
    clearInput();
    handlers_.reset();
  }
  static void clearInput() { std::memset(ZXinputAxes(), 0, 100 * sizeof(f32)); }
  // A method of the front end, as the world or a screen calls it (it may leave).
  void call(int slot) {
    ZS_jump_mark([&] { ZS_slotAs<void(ZS_object*)>(fe, slot)(fe); });
  }
  // One frame of the object's state at a frame time of 1/32 s.
  static void frameOf(ZS_object* obj) {
    ZS_frame_dt = 1.0f / 32;
    ZS_jump_mark([&] { obj->state(obj); });
  }
  void frame() { frameOf(fe); }
  menu_list* page() { return static_cast<menu_list*>(fe->menu); }
  void choose(i32 value) { menu_list_setChosen(page(), value); }
  static std::vector<std::string> lines(ZS_object* page) {
    std::vector<std::string> out;
    menu_list* list = static_cast<menu_list*>(page);
    for (i32 i = 0; i < menu_list_lineCount(list); ++i) {
      const menu_line& line = menu_list_line(list, i);
      out.emplace_back(line.text.text, line.text.length);
    }
    return out;
  }
  world* w = nullptr;
  settings* st = nullptr;
  front_end* fe = nullptr;

 private:
  std::unique_ptr<NetHandlersKept> handlers_;  // what the screens register is cleared
};

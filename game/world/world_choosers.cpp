// The developer choosers of the world: any world's intro scene, or any
// single-player level, chosen from a menu page of the world's own. The texts
// are German in every language.
#include <cstring>

#include "engine/text/translations.h"
#include "frontend/widgets/menu_page.h"
#include "game/world/world_intro.h"
#include "game/world/world_states.h"

namespace {

constexpr i32 worlds = 4;
constexpr i32 levels = 5;
constexpr i32 endSequence = 4;  // the sequence chooser's item after the worlds

ZS_string* text(const char* s) { return ZS_translate(ZS_str_temp(s, std::strlen(s))); }

menu_page* newMenu(world* self, const char* title) {
  menu_page* page = menu_page_create(menu_page_class());
  ZS_objref_assign(&self->menu, page);
  menu_list_addLabel(page, text(title));
  menu_list_addLabel(page, text(""));
  return page;
}

void addWorldItems(menu_page* page) {
  for (i32 n = 1; n <= worlds; ++n) {
    ZS_stringOf<254> item;
    item.init();
    ZS_str_assign(item, text("Welt "));
    ZS_str_append(item, ZS_str_from_int(n));
    menu_list_addItem(page, item);
  }
}

// The page's choice, the page deleted; -1 while nothing is chosen.
i32 takeChoice(world* self) {
  if (self->menu == nullptr) return -1;
  const i32 c = menu_list_getChosen(static_cast<menu_list*>(self->menu));
  if (c >= 0) ZS_obj_delete(self->menu);
  return c;
}

void chooseSequenceBody(world* self) {
  const i32 c = takeChoice(self);
  if (c < 0) return;
  if (c <= endSequence) {
    self->worldIndex = c;
    world_enter(self, world_slotPlaySequence, world_statePlaySequence);
  }
  world_enter(self, world_slotMainMenu, world_stateMainMenu);
}

void playSequenceBody(world* self) {
  if (self->sequenceIntro == nullptr) world_enter(self, world_slotChooseSequence, world_stateChooseSequence);
}

void chooseWorldBody(world* self) {
  const i32 c = takeChoice(self);
  if (c < 0) return;
  if (c < worlds) {
    self->worldIndex = c;
    world_enter(self, world_slotChooseLevel, world_stateChooseLevel);
  }
  world_enter(self, world_slotMainMenu, world_stateMainMenu);
}

void chooseLevelBody(world* self) {
  const i32 c = takeChoice(self);
  if (c < 0) return;
  if (c < levels) {
    self->levelIndex = c;
    world_enter(self, world_slotStartSingle, world_stateStartSingle);
  }
  world_enter(self, world_slotMainMenu, world_stateMainMenu);
}

}  // namespace

void world_chooseSequence(world* self) {
  world_deleteMenuBackdrop(self);
  menu_page* page = newMenu(self, "Sequenz ausw\xe4hlen");
  addWorldItems(page);
  menu_list_addItem(page, text("Endsequenz"));
  menu_list_addItem(page, text("Abbruch"));
  world_runBody<chooseSequenceBody>(self);
}

// The world's intro scene (world index 4: the end sequence), started without
// a return to the front end; the chooser comes back when it has gone.
void world_playSequence(world* self) {
  ZS_objref_assign(&self->sequenceIntro, world_intro_create(self->worldIndex, 0, world_intro_returnNone));
  world_runBody<playSequenceBody>(self);
}

void world_chooseWorld(world* self) {
  menu_page* page = newMenu(self, "Welt ausw\xe4hlen");
  addWorldItems(page);
  menu_list_addItem(page, text("Abbruch"));
  world_runBody<chooseWorldBody>(self);
}

void world_chooseLevel(world* self) {
  menu_page* page = newMenu(self, "Level ausw\xe4hlen");
  for (i32 n = 1; n <= levels; ++n) {
    ZS_stringOf<254> item;
    item.init();
    ZS_str_assign(item, text("Level "));
    ZS_str_append(item, ZS_str_from_int(self->worldIndex + 1));
    ZS_str_append(item, text("/"));
    ZS_str_append(item, ZS_str_from_int(n));
    menu_list_addItem(page, item);
  }
  menu_list_addItem(page, text("Abbruch"));
  world_runBody<chooseLevelBody>(self);
}

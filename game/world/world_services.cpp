// The world's services, slots 4 to 46, and the suspension of objects.
#include <cstdio>
#include <string>

#include "engine/core/random.h"
#include "engine/script/classes/base.h"
#include "engine/script/classes/camera.h"
#include "engine/script/classes/light.h"
#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/text/translations.h"
#include "frontend/lobby/tbgs_client.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/grid_select.h"
#include "frontend/widgets/menu_backdrop.h"
#include "frontend/widgets/menu_page.h"
#include "game/arena/arena.h"
#include "game/arena/light_fader.h"
#include "game/bombs/destructible_block.h"
#include "game/figures/player_figure.h"
#include "game/monsters/monster_base.h"
#include "game/network/net_game.h"
#include "game/network/netevent_leave.h"
#include "game/network/netevent_pause.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "game/world/world_states.h"

namespace {

constexpr i32 kLevelsPerWorld = 5;
constexpr i32 kWorldCount = 4;
constexpr i32 kFirstWorldTrack = 3;

ZS_string* text(const char* s) { return ZS_translate(ZS_str_temp(s, std::char_traits<char>::length(s))); }

void setStateById(ZS_object* obj, u32 stateId) {
  ZS_state_set_by_id(obj, ZS_slotAs<i32(u32)>(obj, ZS_slotLookupState), stateId);
}

void deleteRef(ZS_objref ref) {
  if (ref) ZS_obj_delete(ref);
}

bool isFigure(const ZS_object* obj) { return ZS_obj_isa_name(obj, "player_figure"); }

// The record of a figure's player, null for no figure or an index past the records.
player_record* recordOf(world* self, ZS_object* figure) {
  if (figure == nullptr) return nullptr;
  i32 index = ZS_slotAs<i32(ZS_object*)>(figure, player_figure_slotPlayerIndex)(figure);
  if (index < 0 || index >= ZS_vec_count(self->players)) return nullptr;
  return &ZS_vec_at<player_record>(self->players, index);
}

arena* currentArena(world* self) { return static_cast<arena*>(self->arena); }

// ---------------------------------------------------------------- suspension
//
// The frozen byte of an object counts its suspensions (it runs at 0). The
// menus' list (suspended) and the pause's (pauseSuspended) are lifted apart;
// within one list an object suspended twice is listed twice, and one resume
// of the list lifts both. An object of class base keeps its velocity in
// heldVelocities from its first suspension until its last is lifted.

struct heldVelocity {
  ZS_objref obj;
  f32 velocity[3];
};
constexpr ZSword kHeldWords = (sizeof(heldVelocity) + sizeof(ZSword) - 1) / sizeof(ZSword);
constexpr ZS_typeDesc<1> kHeldDesc{{0}, {nullptr, ZS_objref_unlink_leaf, ZS_objref_unlink_leaf,
                                         ZS_objref_link_leaf, kHeldWords}};

// Besides the world, the front end, lights, the level exit and the backdrop,
// the objects of the whole session run on: the settings (whose main state
// starts the music track again after its end), the high scores and the
// program module.
bool skippedBySuspension(const ZS_object* obj) {
  static const char* const kKept[] = {"light",        "world",    "script_debugger", "front_end",  "level_exit",
                                      "menu_backdrop", "settings", "high_scores",     "initexit"};
  for (const char* name : kKept)
    if (ZS_obj_isa_name(obj, name)) return true;
  return false;
}

// What the pause and the quit dialog leave running over the halted game: the
// world's menu page (the dialog), the arena's pause label and the display's
// counters and timer. Each of them draws in its own state, so a frozen one
// would vanish from the screen (and the dialog would ignore its keys).
bool overlayOfPlay(world* self, const ZS_object* obj) {
  if (obj == self->menu) return true;
  if (const arena* a = currentArena(self); a && obj == a->pauseLabel) return true;
  return ZS_obj_isa_name(obj, "hud_counter") || ZS_obj_isa_name(obj, "hud_timer");
}

enum class Overlays { halted, kept };

void suspendInto(world* self, ZS_vector* list, Overlays overlays) {
  const u32 baseId = base_class().id();
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i) {
    if (skippedBySuspension(obj)) continue;
    if (overlays == Overlays::kept && overlayOfPlay(self, obj)) continue;
    ZS_vec_grow(list, ZS_objrefElem.words(), 1);
    ZS_objref_assign(&ZS_vec_at<ZS_objref>(*list, ZS_vec_count(*list) - 1), obj);
    if (obj->frozen == 0 && ZS_obj_isa(obj, baseId)) {
      auto* b = static_cast<base*>(obj);
      ZS_vec_grow(&self->heldVelocities, kHeldDesc.words(), 1);
      auto& held = ZS_vec_at<heldVelocity>(self->heldVelocities, ZS_vec_count(self->heldVelocities) - 1);
      ZS_objref_assign(&held.obj, obj);
      for (int k = 0; k < 3; ++k) {
        held.velocity[k] = b->velocity[k];
        b->velocity[k] = 0.0f;
      }
    }
    if (obj->frozen < 0xFF) ++obj->frozen;
  }
}

void giveVelocityBack(world* self, ZS_object* obj) {
  for (i32 i = 0; i < ZS_vec_count(self->heldVelocities); ++i) {
    auto& held = ZS_vec_at<heldVelocity>(self->heldVelocities, i);
    if (held.obj != obj) continue;
    auto* b = static_cast<base*>(obj);
    for (int k = 0; k < 3; ++k) b->velocity[k] = held.velocity[k];
    ZS_vec_erase(&self->heldVelocities, kHeldDesc.words(), i);
    return;
  }
}

void resumeFrom(world* self, ZS_vector* list) {
  while (ZS_vec_count(*list) > 0) {
    ZS_object* obj = ZS_vec_at<ZS_objref>(*list, 0);
    if (obj && obj->frozen > 0 && --obj->frozen == 0) giveVelocityBack(self, obj);
    ZS_vec_erase(list, ZS_objrefElem.words(), 0);
  }
  // Entries of deleted objects are null: drop them.
  for (i32 i = ZS_vec_count(self->heldVelocities) - 1; i >= 0; --i)
    if (ZS_vec_at<heldVelocity>(self->heldVelocities, i).obj == nullptr)
      ZS_vec_erase(&self->heldVelocities, kHeldDesc.words(), i);
}

void openQuitDialog(world* self) {
  world_brightenLight(self);
  suspendInto(self, &self->suspended, Overlays::kept);
  menu_page* page = menu_page_create(menu_page_class());
  ZS_objref_assign(&self->menu, page);
  auto* st = static_cast<settings*>(self->settings);
  i32 language = st ? st->language : 1;
  if (language == 0) {
    menu_list_addLabel(page, text("M\xf6" "chten Sie das"));
    menu_list_addLabel(page, text("Spiel beenden ?"));
    menu_list_addLabel(page, text(""));
    menu_list_addItem(page, text("Ja, zum Hauptmen\xfc"));
    menu_list_addItem(page, text("Nein, zur\xfc" "ck"));
  } else if (language == 1) {
    menu_list_addLabel(page, text("do you want to"));
    menu_list_addLabel(page, text("quit the game ?"));
    menu_list_addLabel(page, text(""));
    menu_list_addItem(page, text("yes, quit"));
    menu_list_addItem(page, text("no, back"));
  }
}

void quitChosen(world* self, i32 item) {
  self->quitDialogOpen = 0;
  world_resumeObjects(self);
  ZS_obj_delete(self->menu);
  if (item == 0) {
    world_leaveGame(self, self->gameType == world_gameInternet || self->gameType == world_gameLan);
    if (self->lobbyClient) {
      world_setState(self, world_stateLobby);
      world_ensureMenuBackdrop(self);
      // The lobby client closes its game and the lobby channel screen opens
      // once the lobby exists.
      ZS_slotAs<void(ZS_object*)>(self->lobbyClient, tbgs_client_slotCloseGame)(self->lobbyClient);
      if (self->frontEnd)
        ZS_slotAs<void(ZS_object*)>(self->frontEnd, front_end_slotShowLobbyChannel)(self->frontEnd);
    }
    deleteRef(self->levelLight);
    world_enter(self, world_slotMainMenu, world_stateMainMenu);
  }
  if (arena* a = currentArena(self)) {
    for (i32 i = 0; i < 8; ++i)
      if (ZS_object* f = a->players[i]) ZS_slotAs<void(ZS_object*)>(f, player_figure_slotStartBombCooldown)(f);
  }
  world_normalLight(self);
}

// Deletes the arena (after its clean-up), the level light and the camera,
// and lifts both suspensions: what outlives the level runs again, and the
// lists do not grow from level to level.
void dropLevel(world* self) {
  if (arena* a = currentArena(self)) {
    ZS_slotAs<void(ZS_object*)>(a, arena_slotClear)(a);
    ZS_obj_delete(a);
  }
  deleteRef(self->levelLight);
  deleteRef(self->currentCamera);
  world_resumeFromPause(self);
  world_resumeObjects(self);
}

}  // namespace

void world_suspendForPause(world* self) { suspendInto(self, &self->pauseSuspended, Overlays::kept); }
void world_resumeFromPause(world* self) { resumeFrom(self, &self->pauseSuspended); }

void world_dropSuspensions(world* self) {
  ZS_vec_shrink(&self->suspended, ZS_objrefElem.words(), ZS_vec_count(self->suspended));
  ZS_vec_shrink(&self->pauseSuspended, ZS_objrefElem.words(), ZS_vec_count(self->pauseSuspended));
  ZS_vec_shrink(&self->heldVelocities, kHeldDesc.words(), ZS_vec_count(self->heldVelocities));
}

void world_setBackdropValue(world* self, f32 value) {
  if (self->menuBackdrop) static_cast<base*>(self->menuBackdrop)->position[2] = value;
}

void world_selectWorldTrack(world* self) {
  auto* st = static_cast<settings*>(self->settings);
  if (st && self->worldIndex >= 0 && self->worldIndex < kWorldCount)
    settings_selectTrack(st, kFirstWorldTrack + self->worldIndex);
}

void world_setPlayerCount(world* self, i32 n) { self->localPlayerCount = n; }
void world_setNetPlayerCount(world* self, i32 n) { self->netPlayerCount = n; }
void world_setLanPlayerCount(world* self, i32 n) { self->lanPlayerCount = n; }

void world_askQuit(world* self) {
  if (inputValue(inputPause) > 0.0f) {
    if (arena* a = currentArena(self)) {
      i32 flag = ZS_slotAs<i32(ZS_object*)>(a, arena_slotPauseFlag)(a);
      ZS_slotAs<void(ZS_object*, i32)>(a, arena_slotSetPauseFlag)(a, 1 - flag);
      ZS_slotAs<void(ZS_object*)>(a, arena_slotApplyPause)(a);
      if (self->gameType == world_gameInternet || self->gameType == world_gameLan) netSendPause(1 - flag);
    }
  }
  if (inputValue(inputEsc) > 0.0f) self->quitDialogOpen = 1 - self->quitDialogOpen;
  if (self->menu == nullptr) {
    if (self->quitDialogOpen) openQuitDialog(self);
    return;
  }
  if (!self->quitDialogOpen) {
    world_closeMenu(self);
    return;
  }
  i32 chosen = menu_list_getChosen(static_cast<menu_list*>(self->menu));
  if (chosen >= 0) quitChosen(self, chosen);
}

void world_closeMenu(world* self) {
  world_resumeObjects(self);
  deleteRef(self->menu);
  world_normalLight(self);
}

// Only an open quit dialog is closed: a player leaving the session must not
// take the page of another screen (the waiting screen of a joining machine).
void world_closeQuitDialog(world* self) {
  if (!self->quitDialogOpen) return;
  self->quitDialogOpen = 0;
  world_closeMenu(self);
}

// The slot keeps its name, but the state it selects dims the level light
// (toward 0.4 times its targets) while a menu covers the game.
void world_brightenLight(world* self) {
  if (self->levelLight) setStateById(self->levelLight, light_fader_stateDim);
}

void world_normalLight(world* self) {
  if (self->levelLight) setStateById(self->levelLight, light_fader_stateEase);
}

void world_leaveGame(world* self, i32 network) {
  dropLevel(self);
  ZS_vec_shrink(&self->players, player_record_desc(), ZS_vec_count(self->players));
  // A network game tells the others (message 8) and leaves the session,
  // which also ends the world's client flag.
  if (network) {
    netSendLeave();
    netCloseSession();
  }
}

void world_cancelToIdle(world* self) {
  self->internetGame = 0;
  deleteRef(self->lobbyClient);
  world_setState(self, world_stateBoot);
}

i32 world_reachedPointLimit(world* self, i32 score) { return score >= self->pointLimit ? 1 : 0; }

i32 world_nextRound(world* self) {
  --self->roundsLeft;
  return self->roundsLeft <= 0 ? 1 : 0;
}

i32 world_mpMode(world* self) { return self->mpMode; }

void world_addLife(world* self, ZS_object* figure) {
  if (player_record* r = recordOf(self, figure)) ++r->lives;
}

i32 world_gameType(world* self) { return self->gameType; }

i32 world_livesOf(world* self, ZS_object* figure) {
  player_record* r = recordOf(self, figure);
  return r ? r->lives : 0;
}

void world_handleLevelExit(world* self, ZS_object* figure) {
  if (figure && ZS_obj_isa(figure, base_class().id())) static_cast<base*>(figure)->scale = 0.0f;
  if (self->gameType == world_gameSingle && ++self->levelIndex >= kLevelsPerWorld) {
    self->levelIndex = 0;
    ++self->worldIndex;
  }
  if (self->worldIndex >= kWorldCount)
    world_setState(self, world_stateAllLevelsWon);
  else
    world_setState(self, world_stateLevelWon);
}

i32 world_levelIndex(world* self) { return self->levelIndex; }

void world_loseLife(world* self, ZS_object* figure) {
  player_record* r = recordOf(self, figure);
  if (r) --r->lives;
  if (self->gameType != world_gameSingle) return;
  if (r && r->lives > 0)
    world_setState(self, world_stateLifeLost);
  else
    world_setState(self, world_stateGameOver);
}

void world_endLevel(world* self) { dropLevel(self); }

void world_restartLevel(world* self) {
  if (arena* a = currentArena(self); a && a->players[0]) {
    setStateById(a->players[0], player_figure_stateIdRespawn);
    if (ZS_slotAs<f32(ZS_object*)>(a, arena_slotRoundTimeLeft)(a) <= 0.0f)
      ZS_slotAs<void(ZS_object*)>(a, arena_slotResetRoundTime)(a);
  }
  world_resumeObjects(self);
  world_setState(self, world_statePlayLevel);
}

void world_deleteCamera(world* self) { deleteRef(self->currentCamera); }

void world_ensureCamera2d(world* self) {
  if (self->currentCamera) return;
  ZS_object* cam = ZS_obj_create(camera_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(cam, ZS_slotInit)(cam);
  static_cast<camera*>(cam)->halfWidth = 1.333f;
  static_cast<camera*>(cam)->halfHeight = 1.0f;
  ZS_objref_assign(&self->currentCamera, cam);
}

void world_ensureMenuBackdrop(world* self) {
  if (self->menuBackdrop == nullptr) ZS_objref_assign(&self->menuBackdrop, menu_backdrop_create());
}

void world_deleteMenuBackdrop(world* self) { deleteRef(self->menuBackdrop); }

void world_loadArena(world* self) {
  world_selectWorldTrack(self);
  auto* st = static_cast<settings*>(self->settings);
  // The test level is the host's choice: a client loads the arena it was sent.
  if (st && st->netTestLevel && !self->netClient) {
    self->levelIndex = 0;
    self->worldIndex = 0;
  }
  char name[32];
  std::snprintf(name, sizeof name, "mp-%d.txt", self->levelIndex + 1);
  ZS_objref_assign(&self->arena, arena_create(name));
}

// The inventory panel over a copy of the player record; without such a
// record it shows an empty one.
void world_openRecordEditor(world* self, i32 record) {
  if (self->recordEditor != nullptr) return;
  grid_select* panel = grid_select_create();
  ZS_objref_assign(&self->recordEditor, panel);
  if (record >= 0 && record < ZS_vec_count(self->players)) panel->record = ZS_vec_at<player_record>(self->players, record);
}

// The panel's record goes back into the player record while that record
// still exists; the panel is deleted either way.
void world_closeRecordEditor(world* self, i32 record) {
  auto* panel = static_cast<grid_select*>(self->recordEditor);
  if (panel == nullptr) return;
  if (record >= 0 && record < ZS_vec_count(self->players)) ZS_vec_at<player_record>(self->players, record) = panel->record;
  ZS_obj_delete(panel);
}

void world_suspendObjects(world* self) { suspendInto(self, &self->suspended, Overlays::halted); }
void world_resumeObjects(world* self) { resumeFrom(self, &self->suspended); }

i32 world_totalRounds(world* self) { return self->totalRounds; }
void world_setTotalRounds(world* self, i32 n) { self->totalRounds = n; }

void world_setWorldAndLevel(world* self, i32 worldIndex, i32 levelIndex) {
  self->worldIndex = worldIndex;
  self->levelIndex = levelIndex;
}

i32 world_worldIndex(world* self) { return self->worldIndex; }

void world_freezePlayers(world*) {
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i) {
    if (!isFigure(obj)) continue;
    ZS_slotAs<void(ZS_object*)>(obj, player_figure_slotStoreRoundBombs)(obj);
    ZS_slotAs<void(ZS_object*)>(obj, player_figure_slotStoreRoundPoints)(obj);
    setStateById(obj, player_figure_stateIdFrozen);
  }
}

void world_clearItems(world* self, i32 record) {
  player_record& r = ZS_vec_at<player_record>(self->players, record);
  for (i32& item : r.items) item = -1;
  for (i32& s : r.stock) s = -1;
}

void world_deleteMenuLight(world*) { deleteRef(ZXfindObjectOfClass(light_class().id())); }

void world_pickRandomLevel(world* self) { self->levelIndex = ZXrandom() % kLevelsPerWorld + self->worldIndex * kLevelsPerWorld; }

void world_worldAndLevel(world* self, i32* worldIndex, i32* levelIndex) {
  *worldIndex = self->worldIndex;
  *levelIndex = self->levelIndex;
}

// The developer's actions; nothing in the game sets a code.
void world_debugAction(world* self) {
  if (self->debugActionCode != 1 && self->debugActionCode != 2) return;
  const u32 blockId = destructible_block_class().id(), monsterId = monster_base_class().id();
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i) {
    if (self->debugActionCode == 1 && ZS_obj_isa(obj, blockId)) {
      i32 x = 0, y = 0;
      ZS_slotAs<void(ZS_object*, i32*, i32*)>(obj, destructible_block_slotCell)(obj, &x, &y);
      ZS_slotAs<void(ZS_object*)>(obj, destructible_block_slotBlowUp)(obj);
      if (arena* a = currentArena(self)) arena_takeObject(a, x, y);
    } else if (self->debugActionCode == 2 && ZS_obj_isa(obj, monsterId)) {
      ZS_slotAs<void(ZS_object*)>(obj, walker_slotHit)(obj);
    }
  }
}

f32 world_sendInterval(world*) { return 0.04f; }

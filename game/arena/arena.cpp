// The arena's construction, main state, pause, network event lists, item
// timers, preload and clean-up.
#include "game/arena/arena.h"

#include <cstring>

#include "engine/resources/preload.h"
#include "engine/script/classes/base.h"
#include "engine/script/shared_ops.h"
#include "engine/text/translations.h"
#include "frontend/widgets/menu_page.h"
#include "game/arena/level_file.h"
#include "game/arena/level_setup.h"
#include "game/arena/round_check.h"
#include "game/bombs/bomb_dummy.h"
#include "game/figures/player_figure.h"
#include "game/hud/hud_timer.h"
#include "game/network/chat_input.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

constexpr f32 kDefaultRoundTime = 300.0f;
constexpr i32 kMaxPower = 9;
constexpr i32 kSecondsPerPowerStep = 10;
constexpr f32 kInvertSeconds = 15.0f;
constexpr f32 kFastSeconds = 15.0f;
constexpr f32 kSlowSeconds = 10.0f;

// Rounds up, so a record whose size is not a multiple of a word still gets room for its last
// bytes.
constexpr ZSword wordsFor(size_t bytes) { return (bytes + sizeof(ZSword) - 1) / sizeof(ZSword); }
// Each descriptor gives the element size of one event list. The list must be grown and shrunk with
// the same one, as append and arena_destroy do.
constexpr ZS_typeDesc<1> kBombEventDesc = ZS_plainDesc(wordsFor(sizeof(arena_bombEvent)));
constexpr ZS_typeDesc<1> kExplodeEventDesc = ZS_plainDesc(wordsFor(sizeof(arena_explodeEvent)));
constexpr ZS_typeDesc<1> kBombPositionDesc = ZS_plainDesc(wordsFor(sizeof(arena_bombPosition)));
constexpr ZS_typeDesc<1> kBlockEventDesc = ZS_plainDesc(1);

// The models and sounds every round needs besides the level's own objects.
constexpr u32 kIconFirst = 0xa000fb10, kIconLast = 0xa000fb1d;
constexpr u32 kExtraModels[] = {0xa0006051, 0xa000fb25};
// Each run is a first id and a count: {0x30000007, 4} stands for 0x30000007 to 0x3000000a.
constexpr u32 kSoundRuns[][2] = {{0x30000000, 6}, {0x30000007, 4}};
constexpr u32 kSounds[] = {0x30000013, 0x3000000f, 0x30000011, 0x30000017, 0x3000001a,
                           0x3000001b, 0x3000001c, 0x3000001e, 0x3000001f, 0x30000046,
                           0x30000020};

// Reads the type from the world at each call and gives 0 when there is no world.
i32 gameType() {
  world* w = world_get();
  return w ? w->gameType : 0;
}

bool networkGame() { return gameType() == world_gameInternet || gameType() == world_gameLan; }

// Calls through the object's slot table, not the function itself, so a derived class that fills
// the slot differently gets its own version. Sig must match the function in that slot, since the
// cast checks nothing.
template <class Sig, class... A>
auto call(arena* self, int slot, A... args) {
  return ZS_slotAs<Sig>(self, slot)(self, args...);
}

void tickTimer(f32& timer) {
  if (timer > 0.0f) {
    timer -= ZS_frame_dt;
    if (timer < 0.0f) timer = 0.0f;
  }
}

// Accepts an empty reference, so clean-up code can pass optional objects without testing them
// first.
void deleteRef(ZS_objref ref) {
  if (ref) ZS_obj_delete(ref);
}

// Grows the list by one element and writes the record into the new last place. T must be the type
// that desc was made for, or the index would address the wrong bytes.
template <class T>
void append(ZS_vector* list, const ZSword* desc, const T& record) {
  ZS_vec_grow(list, desc, 1);
  ZS_vec_at<T>(*list, ZS_vec_count(*list) - 1) = record;
}

// ---------------------------------------------------------------- slots 0 to 3

void arena_main(arena* self) {
  // The arena is frozen while paused: the chat opens only in a running round.
  if (self->pauseFlag) return;
  // In a network game the chat input works as a toggle: an open chat line is deleted, otherwise a
  // new one is created and given the arena. The reference chatInput doubles as the open or closed
  // state that arena_isChatOpen reports.
  const i32 type = gameType();
  if ((type == world_gameInternet || type == world_gameLan) && inputValue(inputChat) > 0.0f) {
    if (self->chatInput) {
      deleteRef(self->chatInput);
    } else {
      ZS_object* input = ZS_obj_create(chat_input_class());
      chat_input_init(static_cast<chat_input*>(input), self);
      ZS_objref_assign(&self->chatInput, input);
    }
  }
  // Monsters tick before the timers go down, so whatever they read from the arena's timers is the
  // value before this frame's deduction.
  call<void(ZS_object*)>(self, arena_slotTickMonsters);
  tickTimer(self->invertTimer);
  tickTimer(self->fastMonsterTimer);
  tickTimer(self->slowMonsterTimer);
  // The outer test makes the expiry run once: after the time is set to 0, later frames skip this
  // block until arena_resetRoundTime fills it again.
  if (self->roundTimeLeft > 0.0f) {
    self->roundTimeLeft -= ZS_frame_dt;
    if (self->roundTimeLeft <= 0.0f) {
      self->roundTimeLeft = 0.0f;
      ZS_object* figure = self->players[0];
      // Running out of time kills the player only in a single-player game. The class name is
      // checked first because the die slot number has its meaning only for a player_figure.
      if (gameType() == world_gameSingle && figure && ZS_obj_isa_name(figure, "player_figure"))
        ZS_slotAs<void(ZS_object*)>(figure, player_figure_slotDie)(figure);
    }
  }
}

// ---------------------------------------------------------------- slots 4 to 28

void arena_resetRoundTime(arena* self) { self->roundTimeLeft = self->roundTime; }
i32 arena_pauseFlag(arena* self) { return self->pauseFlag; }
// Only stores the flag. The suspended world and the label follow when arena_applyPause runs.
void arena_setPauseFlag(arena* self, i32 value) { self->pauseFlag = value; }

// Brings world and label into line with pauseFlag. The label's existence records which state was
// applied last, so repeated calls with an unchanged flag do nothing: pausing needs a flag and no
// label, resuming needs a label and no flag.
void arena_applyPause(arena* self) {
  world* w = world_get();
  if (self->pauseFlag && self->pauseLabel == nullptr) {
    if (w) world_suspendForPause(w);
    menu_page* label = menu_page_create(menu_page_class());
    ZS_objref_assign(&self->pauseLabel, label);
    settings* s = settings_get();
    // Without settings the language counts as 1. The second argument of ZS_str_temp below is the
    // text's length, so it must change along with the text.
    i32 language = s ? s->language : 1;
    if (language == 0) menu_list_addLabel(label, ZS_translate(ZS_str_temp("Pause", 5)));
    if (language == 1) menu_list_addLabel(label, ZS_translate(ZS_str_temp("Paused", 6)));
  } else if (!self->pauseFlag && self->pauseLabel) {
    // pauseLabel is not cleared by hand: the code counts on an object reference reading null once
    // its object is deleted. Otherwise the next pause would find a label and not suspend the
    // world.
    ZS_obj_delete(self->pauseLabel);
    if (w) world_resumeFromPause(w);
  }
}

void arena_setRoundStateSeen(arena* self) { self->roundStateSeen = 1; }
i32 arena_roundStateSeen(arena* self) { return self->roundStateSeen; }

// Events are kept only in the two network game types; in other games the call does nothing, so the
// list does not grow there.
void arena_recordBombEvent(arena* self, i32 x, i32 y, i32 player, i32 hold, i32 range, i32 what) {
  if (networkGame()) append(&self->bombEvents, kBombEventDesc.words(), arena_bombEvent{x, y, player, hold, range, what});
}

void arena_recordExplodeEvent(arena* self, i32 x, i32 y) {
  if (networkGame()) append(&self->explodeEvents, kExplodeEventDesc.words(), arena_explodeEvent{x, y});
}

// Copies the three coordinates, so the caller's array need not outlive the call.
void arena_recordBombPosition(arena* self, const f32* position) {
  if (networkGame())
    append(&self->bombPositions, kBombPositionDesc.words(),
           arena_bombPosition{{position[0], position[1], position[2]}});
}

ZS_object* arena_sceneryObject(arena* self) { return self->scenery; }
f32 arena_elapsed(arena* self) { return self->timeInState; }
i32 arena_invertActive(arena* self) { return self->invertTimer > 0.0f; }
// A second call while the effect runs ends it instead of extending it: with 6 s left the timer
// goes to 0, and the next call starts a full 15 s.
void arena_toggleInvert(arena* self) { self->invertTimer = self->invertTimer > 0.0f ? 0.0f : kInvertSeconds; }

// Fast and slow exclude each other, so starting one clears the other's timer. Repeated starts add
// up: with 4 s of fast time left, another start gives 19 s.
void arena_startFastMonsters(arena* self) {
  self->slowMonsterTimer = 0.0f;
  self->fastMonsterTimer = self->fastMonsterTimer > 0.0f ? self->fastMonsterTimer + kFastSeconds : kFastSeconds;
}

i32 arena_fastMonstersActive(arena* self) { return self->fastMonsterTimer > 0.0f; }

// The mirror image of arena_startFastMonsters with a shorter step: 4 s left become 14 s, and any
// fast time is dropped.
void arena_startSlowMonsters(arena* self) {
  self->fastMonsterTimer = 0.0f;
  self->slowMonsterTimer = self->slowMonsterTimer > 0.0f ? self->slowMonsterTimer + kSlowSeconds : kSlowSeconds;
}

i32 arena_slowMonstersActive(arena* self) { return self->slowMonsterTimer > 0.0f; }

// Builds a new preload list from the models of the existing objects plus the fixed ids, then loads
// it entry by entry. Objects created after this call add nothing to the list, which is why
// arena_init calls it last.
void arena_preloadResources(arena* self) {
  ZXpreloadClear();
  const u32 baseId = base_class().id();
  // The walk ends at the first index that yields no object.
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i) {
    // Only objects derived from base have the model field, so this test has to come before the
    // cast below.
    if (obj == self || !ZS_obj_isa(obj, baseId)) continue;
    // A model id of 0 means the object has none and adds no entry.
    if (u32 model = static_cast<base*>(obj)->model) {
      ZXpreloadAdd(model);
      ++self->preloadListed;
    }
  }
  // Both ends are included: 0xa000fb10 to 0xa000fb1d are 14 ids.
  for (u32 id = kIconFirst; id <= kIconLast; ++id) ZXpreloadAdd(id);
  for (u32 id : kExtraModels) ZXpreloadAdd(id);
  for (const auto& run : kSoundRuns)
    for (u32 k = 0; k < run[1]; ++k) ZXpreloadAdd(run[0] + k);
  for (u32 id : kSounds) ZXpreloadAdd(id);
  for (u32 i = 0; i < ZXpreloadCount(); ++i) {
    ZXpreloadRun(i);
    ++self->preloadLoaded;
  }
}

f32 arena_roundTimeLeft(arena* self) { return self->roundTimeLeft; }
i32 arena_isChatOpen(arena* self) { return self->chatInput != nullptr; }

// Deletes the listed objects but does not shorten the list; arena_destroy empties it later.
// Entries that are already null are passed over.
void deleteListed(ZS_vector list) {
  for (i32 i = 0; i < ZS_vec_count(list); ++i) deleteRef(ZS_vec_at<ZS_objref>(list, i));
}


// Goes through the slot table again, so a class that replaces the clearObjects slot also changes
// what this slot does.
void arena_clear(arena* self) { call<void(ZS_object*)>(self, arena_slotClearObjects); }

}  // namespace

// Builds a round in a fixed order: defaults, level file, players, monsters, blocks, upgrades,
// round time, timer display and preload. The steps run through slots, so a derived class can
// replace single ones. Monsters, hidden upgrades and the timer display belong to single-player
// games.
ZS_object* arena_init(arena* self, ZS_string* fileName) {
  self->levelName.init();
  self->levelDescription.init();
  self->testFlag = 0;
  // These defaults are set before the level file is loaded; set afterwards, they would overwrite
  // anything the loader put there.
  for (arena_decoration& d : self->decorations) {
    d.br = 1;
    d.ho = 1;
    d.collide = 1;
  }
  const bool single = gameType() == world_gameSingle;
  call<void(ZS_object*, ZS_string*)>(self, arena_slotLoadLevelFile, fileName);
  call<void(ZS_object*)>(self, arena_slotPlacePlayers);
  if (single) call<void(ZS_object*)>(self, arena_slotPlaceMonsters);
  call<void(ZS_object*)>(self, arena_slotPlaceBlocks);
  if (single) call<void(ZS_object*)>(self, arena_slotHideUpgrades);
  call<void(ZS_object*)>(self, arena_slotRandomUpgradeCounts);
  settings* s = settings_get();
  const i32 power = s ? s->game_power : 5;
  // A time already set by the steps above is kept. The negated test also sends negative values and
  // NaN to the default.
  if (!(self->roundTimeLeft > 0.0f)) self->roundTimeLeft = kDefaultRoundTime;
  // Lower power gives more time, 10 s for each step below 9: power 5 turns the default 300 s into
  // 340 s, and power 9 adds nothing.
  self->roundTimeLeft += static_cast<f32>((kMaxPower - power) * kSecondsPerPowerStep);
  // Keeps the full time, bonus included, as the value arena_resetRoundTime restores.
  self->roundTime = self->roundTimeLeft;
  if (single) {
    ZS_object* timer = ZS_obj_create(hud_timer_class());
    hud_timer_init(static_cast<hud_timer*>(timer), self);
    ZS_objref_assign(&self->roundTimerDisplay, timer);
  }
  call<void(ZS_object*)>(self, arena_slotPreloadResources);
  return self;
}

// Releases the arena's references and empties its lists but deletes none of the objects. To remove
// those too, arena_clearObjects has to run first, while the references still lead to them.
void arena_destroy(arena* self) {
  // Goes over the whole fixed-size grids, not just width by height, so references in cells outside
  // the level's area are released too.
  for (ZS_objref* grid : {self->objectGrid, self->bombGrid, self->refGrid})
    for (i32 i = 0; i < arena_gridCells; ++i) ZS_objref_unlink(&grid[i]);
  for (ZS_objref& p : self->players) ZS_objref_unlink(&p);
  for (ZS_objref* r : {&self->scenery, &self->chatInput, &self->camera, &self->roundTimerDisplay,
                       &self->pauseLabel, &self->chatWindow})
    ZS_objref_unlink(r);
  // Shrinking a list by its own count empties it. The descriptor must be that of the list's
  // elements: object references here, plain records for the event lists below.
  for (ZS_vector* list : {&self->objectList, &self->figures, &self->localPlayers})
    ZS_vec_shrink(list, ZS_objrefElem.words(), ZS_vec_count(*list));
  ZS_vec_shrink(&self->blockEvents, kBlockEventDesc.words(), ZS_vec_count(self->blockEvents));
  ZS_vec_shrink(&self->bombEvents, kBombEventDesc.words(), ZS_vec_count(self->bombEvents));
  ZS_vec_shrink(&self->bombPositions, kBombPositionDesc.words(), ZS_vec_count(self->bombPositions));
  ZS_vec_shrink(&self->explodeEvents, kExplodeEventDesc.words(), ZS_vec_count(self->explodeEvents));
}

// Deletes the objects the arena holds while the arena itself stays alive. An object may be reached
// by more than one path, such as a grid and a list; this relies on its other references reading
// null after the first deletion, so that deleteRef skips them.
void arena_clearObjects(arena* self) {
  // Only the cells of the level's own width and height are visited. refGrid is left out, so its
  // objects are not deleted through it.
  for (ZS_objref* grid : {self->objectGrid, self->bombGrid})
    for (i32 x = 0; x < self->width; ++x)
      for (i32 y = 0; y < self->height; ++y) deleteRef(grid[arena_cellIndex(x, y)]);
  deleteRef(self->scenery);
  deleteRef(self->chatWindow);
  deleteRef(self->chatInput);
  deleteRef(self->roundTimerDisplay);
  deleteListed(self->objectList);
  deleteListed(self->figures);
  deleteRef(self->pauseLabel);
  bomb_dummy_deleteAll();  // the other machines' stand-ins are in no list of the arena
}

// Adds an object to the list whose members arena_clearObjects deletes; null is ignored. The new
// place is filled with ZS_objref_assign, not by the plain copy append uses, because it holds an
// object reference.
void arena_addObject(arena* self, ZS_object* obj) {
  if (obj == nullptr) return;
  ZS_vec_grow(&self->objectList, ZS_objrefElem.words(), 1);
  ZS_objref_assign(&ZS_vec_at<ZS_objref>(self->objectList, ZS_vec_count(self->objectList) - 1), obj);
}

// Figures have a list of their own, which arena_clearObjects deletes after objectList.
void arena_addFigure(arena* self, ZS_object* figure) {
  ZS_vec_grow(&self->figures, ZS_objrefElem.words(), 1);
  ZS_objref_assign(&ZS_vec_at<ZS_objref>(self->figures, ZS_vec_count(self->figures) - 1), figure);
}

// Allocates the arena and then runs its init through the slot, which builds the whole round before
// this returns. fileName must be a terminated, non-null string, since its length is measured here.
ZS_object* arena_create(const char* fileName) {
  ZS_object* a = ZS_obj_create(arena_class());
  ZS_string* name = ZS_str_temp(fileName, std::strlen(fileName));
  return ZS_slotAs<ZS_object*(ZS_object*, ZS_string*)>(a, ZS_slotInit)(a, name);
}

// The class is built on the first call and shared afterwards. Each function must have the
// signature its callers name for that slot. The pointer fields at the end are the same references,
// grids and lists that arena_destroy releases, so a new field of that kind belongs in both places.
const ZS_class& arena_class() {
  static const ZS_class cls(
      "arena", sizeof(arena), 1, &arena_base_class(),
      {
          {ZS_slotMain, ZS_fn<arena_main>()},
          {ZS_slotInit, ZS_fn<arena_init>()},
          {ZS_slotDestroy, ZS_fn<arena_destroy>()},
          {ZS_slotLookupState, ZS_fn<ZS_state_lookup_main_only>()},
          {arena_slotSetCellRef, ZS_fn<arena_setCellRef>()},
          {arena_slotCellRef, ZS_fn<arena_cellRef>()},
          {arena_slotResetRoundTime, ZS_fn<arena_resetRoundTime>()},
          {arena_slotPauseFlag, ZS_fn<arena_pauseFlag>()},
          {arena_slotSetPauseFlag, ZS_fn<arena_setPauseFlag>()},
          {arena_slotApplyPause, ZS_fn<arena_applyPause>()},
          {arena_slotSetRoundStateSeen, ZS_fn<arena_setRoundStateSeen>()},
          {arena_slotRoundStateSeen, ZS_fn<arena_roundStateSeen>()},
          {arena_slotRecordBombEvent, ZS_fn<arena_recordBombEvent>()},
          {arena_slotRecordExplodeEvent, ZS_fn<arena_recordExplodeEvent>()},
          {arena_slotRecordBombPosition, ZS_fn<arena_recordBombPosition>()},
          {arena_slotSceneryObject, ZS_fn<arena_sceneryObject>()},
          {arena_slotElapsed, ZS_fn<arena_elapsed>()},
          {arena_slotAddObject, ZS_fn<arena_addObject>()},
          {arena_slotOverlayAt, ZS_fn<arena_overlayAt>()},
          {arena_slotInvertActive, ZS_fn<arena_invertActive>()},
          {arena_slotToggleInvert, ZS_fn<arena_toggleInvert>()},
          {arena_slotStartFastMonsters, ZS_fn<arena_startFastMonsters>()},
          {arena_slotFastMonstersActive, ZS_fn<arena_fastMonstersActive>()},
          {arena_slotStartSlowMonsters, ZS_fn<arena_startSlowMonsters>()},
          {arena_slotSlowMonstersActive, ZS_fn<arena_slowMonstersActive>()},
          {arena_slotPreloadResources, ZS_fn<arena_preloadResources>()},
          {arena_slotRoundTimeLeft, ZS_fn<arena_roundTimeLeft>()},
          {arena_slotIsChatOpen, ZS_fn<arena_isChatOpen>()},
          {arena_slotClearObjects, ZS_fn<arena_clearObjects>()},
          {arena_slotLoadLevelFile, ZS_fn<arena_loadLevelFile>()},
          {arena_slotMergeWallFaces, ZS_fn<arena_mergeWallFaces>()},
          {arena_slotPlacePlayers, ZS_fn<arena_placePlayers>()},
          {arena_slotTooCloseToPlayer, ZS_fn<arena_tooCloseToPlayer>()},
          {arena_slotPlaceMonsters, ZS_fn<arena_placeMonsters>()},
          {arena_slotAddWaitingMonster, ZS_fn<arena_addWaitingMonster>()},
          {arena_slotThinWaitingMonsters, ZS_fn<arena_thinWaitingMonsters>()},
          {arena_slotWakeRandomMonster, ZS_fn<arena_wakeRandomMonster>()},
          {arena_slotAddTickingMonster, ZS_fn<arena_addTickingMonster>()},
          {arena_slotTickMonsters, ZS_fn<arena_tickMonsters>()},
          {arena_slotPlaceBlocks, ZS_fn<arena_placeBlocks>()},
          {arena_slotHideUpgrades, ZS_fn<arena_hideUpgrades>()},
          {arena_slotRandomUpgradeCounts, ZS_fn<arena_randomUpgradeCounts>()},
          {arena_slotSetObject, ZS_fn<arena_setObject>()},
          {arena_slotTakeObject, ZS_fn<arena_takeObject>()},
          {arena_slotObjectAt, ZS_fn<arena_objectAt>()},
          {arena_slotSetBomb, ZS_fn<arena_setBomb>()},
          {arena_slotMarkBomb, ZS_fn<arena_markBomb>()},
          {arena_slotTakeBomb, ZS_fn<arena_takeBomb>()},
          {arena_slotBombAt, ZS_fn<arena_bombAt>()},
          {arena_slotSetCellFlags, ZS_fn<arena_setCellFlags>()},
          {arena_slotNextFigureInCell, ZS_fn<arena_nextFigureInCell>()},
          {arena_slotCheckRoundEnd, ZS_fn<arena_checkRoundEnd>()},
          {arena_slotClear, ZS_fn<arena_clear>()},
          {arena_slotRandomFreeCell, ZS_fn<arena_randomFreeCell>()},
          {arena_slotMayHeroReturn, ZS_fn<arena_mayHeroReturn>()},
          {arena_slotVictimCount, ZS_fn<arena_victimCount>()},
          {arena_slotWidth, ZS_fn<arena_width>()},
          {arena_slotHeight, ZS_fn<arena_height>()},
          {arena_slotRemovePlayerSlot, ZS_fn<arena_removePlayerSlot>()},
          {arena_slotShowChatLine, ZS_fn<arena_showChatLine>()},
      },
      {ZS_pointerField(&arena::scenery), ZS_pointerField(&arena::objectGrid), ZS_pointerField(&arena::objectList),
       ZS_pointerField(&arena::figures), ZS_pointerField(&arena::bombGrid), ZS_pointerField(&arena::chatInput),
       ZS_pointerField(&arena::refGrid), ZS_pointerField(&arena::camera), ZS_pointerField(&arena::localPlayers),
       ZS_pointerField(&arena::blockEvents), ZS_pointerField(&arena::bombEvents),
       ZS_pointerField(&arena::bombPositions), ZS_pointerField(&arena::explodeEvents), ZS_pointerField(&arena::players),
       ZS_pointerField(&arena::roundTimerDisplay), ZS_pointerField(&arena::pauseLabel),
       ZS_pointerField(&arena::chatWindow)});
  return cls;
}

// The single-player game through the real start-up and frame loop with the
// game's own world, archive and level files, driven by injected keys on the
// test clock: Single Player, the first profile of the first start's roster
// confirmed twice, the first world's scene ended by a key, then
// sp-1-1 to sp-1-5: the developer's actions hit every monster and blow up
// every block, the figure walks to the opened exit with the arrow keys along
// the way the grid path search gives, the tally runs and "Save and continue"
// is chosen (after the first level, once an item was moved in the inventory
// panel with the keys). It prints the front end's and the world's states as
// they change, and after each level "record <loaded> <world> <level> <lives>
// <points> items ... stock ..." of the saved profile; it ends on the second
// world's scene ("second world intro"). With the argument "resume" (a second
// start in the same folder) the profile goes on where it was saved
// ("continued <world> <level> <lives> <points> items ... stock ..."), and
// its level ends with "Save and exit" back in the main menu; then the
// profile goes on once more and its last life runs out with the round time:
// game over, and back in the main menu. With "killed" it saves after sp-1-1
// and runs on until it is killed.
//
// Music and suspension: the program's CD drive is a disc of a data track
// and five audio tracks of one second each, which counts the plays of each
// track. Each level prints "frozen: none" (or the class ids of the objects
// still suspended) once it plays; on the save choice of the first two levels
// and in the main menu (after "Save and exit" and after the game over) it
// prints "music: track <n> again" once the track was asked for again after
// its end, or "music: track <n> stopped" when it was not within 15 seconds.
//
// The screens between the levels run on the test clock at 100 ms a frame, the
// levels themselves at 40 ms.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "engine/script/classes/base.h"
#include "engine/script/script_helpers.h"
#include "engine/stats/clock.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/grid_select.h"
#include "game/arena/arena.h"
#include "game/arena/level_exit.h"
#include "game/figures/path_search.h"
#include "game/figures/player_figure.h"
#include "game/world/profile_record.h"
#include "game/world/world.h"
#include "game/world/world_intro.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "platform/sound/cd_drive.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/support/game_walk.h"

namespace {

// A disc of a data track and five audio tracks of a second each; counts the
// plays of each track (the poll thread reads the disc too).
class CountingDrive final : public PLcdDrive {
 public:
  static constexpr u32 kTracks = 6;
  static constexpr u32 kTrackFrames = PLcdFramesPerSecond;

  PLcdDriveStatus readToc(PLcdToc& toc) override {
    for (u32 t = 0; t < kTracks; ++t) toc.tracks.push_back({t * kTrackFrames, t != 0});
    toc.leadOut = kTracks * kTrackFrames;
    return PLcdDriveStatus::ready;
  }
  bool play(u32 start, u32) override {
    std::lock_guard<std::mutex> hold(lock_);
    if (const u32 track = start / kTrackFrames + 1; track <= kTracks) ++plays_[track];
    return true;
  }
  bool stop() override { return true; }
  u32 currentTrack() override { return 0; }
  void setVolume(f32) override {}

  static u32 plays(u32 track) {
    std::lock_guard<std::mutex> hold(lock_);
    return track <= kTracks ? plays_[track] : 0;
  }

 private:
  static inline std::mutex lock_;
  static inline u32 plays_[kTracks + 1] = {};
};

world* theWorld() { return kftest::walkWorld(); }
u32 frontEndState() { return kftest::walkFrontEndState(); }
u32 worldState() { return kftest::walkWorldState(); }
bool frame() { return kftest::walkFrame(); }
bool frames(int n) { return kftest::walkFrames(n); }
bool tap(u8 key) { return kftest::walkTap(key); }

template <typename Pred>
bool waitUntil(Pred pred, int limit = 1500) {
  return kftest::walkUntil(pred, limit);
}

bool waitFrontEnd(u32 state) { return waitUntil([&] { return frontEndState() == state; }); }
bool waitWorld(u32 state) { return waitUntil([&] { return worldState() == state; }); }

// "frozen: none", or the class id of every object still suspended.
void printFrozen() {
  std::string ids;
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i) {
    if (obj->frozen == 0) continue;
    char id[16];
    std::snprintf(id, sizeof id, " %08x", static_cast<u32>(ZS_obj_class(obj)->classId));
    ids += id;
  }
  std::printf("frozen:%s\n", ids.empty() ? " none" : ids.c_str());
}

// Frames until the track is asked for again (it lasts 11 seconds with the
// settings' pause after its end), at most 15 seconds; false once the world
// has gone.
bool musicAgain(u32 track) {
  const u32 before = CountingDrive::plays(track);
  const int frames15s = static_cast<int>(15000 / kftest::walkStepMs);
  const bool again = waitUntil([&] { return CountingDrive::plays(track) > before; }, frames15s);
  std::printf("music: track %u %s\n", track, again ? "again" : "stopped");
  return worldState() != 0;
}

level_exit* findExit() {
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i)
    if (ZS_obj_isa(obj, level_exit_class().id())) return static_cast<level_exit*>(obj);
  return nullptr;
}

// Holds one arrow key at a time, as a player's hand on the keys.
class Keys {
 public:
  void hold(u8 key) {
    if (key == held_) return;
    if (held_ != 0) PLinjectKey(held_, false);
    if (key != 0) PLinjectKey(key, true);
    held_ = key;
  }
  ~Keys() { hold(0); }

 private:
  u8 held_ = 0;
};

u8 arrowFor(i32 dx, i32 dz, bool inverted) {
  if (inverted) dx = -dx, dz = -dz;
  if (dx > 0) return PLkeyRight;
  if (dx < 0) return PLkeyLeft;
  return dz > 0 ? PLkeyUp : PLkeyDown;  // up on the keys is +z on the field
}

// The first cell of the way from the figure's cell to the exit, by the grid
// path search; the exit's own cell once the figure stands in it.
bool nextCell(arena* a, i32 cx, i32 cz, const level_exit* exit, i32* nx, i32* nz) {
  const gridCell target{exit->cellX, exit->cellY};
  ZS_vector path = nullptr;
  const i32 found = findPath(a, cx, cz, 1, &target, 0, arena_gridCells, &path);
  const i32 turns = ZS_vec_count(path);
  *nx = target.x, *nz = target.y;
  if (turns >= 2) {
    const gridCell turn = ZS_vec_at<gridCell>(path, 1);
    *nx = cx + (turn.x > cx) - (turn.x < cx);
    *nz = cz + (turn.y > cz) - (turn.y < cz);
  }
  ZS_vec_shrink(&path, gridCellElem.words(), turns);
  return found != findPath_noTarget;
}

// Walks the figure into the opened exit with the arrow keys: each time it
// stands near the middle of a cell the path search gives the next one, and
// the key toward it is held until the figure nears that cell's middle. The
// figure's own movement tells whether its controls are inverted (a picked-up
// item), so the walk presses the other key then. Ends when the level is won
// or a life is lost.
bool walkToExit(world* w, const level_exit* exit) {
  constexpr f32 kNear = 0.2f;
  Keys keys;
  bool inverted = false, heading = false;
  i32 nx = 0, nz = 0, stepX = 0, stepZ = 0, against = 0;
  f32 lastX = 0, lastZ = 0;
  for (int frameCount = 0; frameCount < 3000; ++frameCount) {
    if (worldState() != world_statePlayLevel) return true;
    auto* a = static_cast<arena*>(w->arena);
    auto* figure = a ? static_cast<player_figure*>(a->players[0]) : nullptr;
    if (figure == nullptr) return false;
    const f32 px = figure->position[0], pz = figure->position[2];
    // Moved against the key for two frames: the controls are inverted.
    const f32 moved = (px - lastX) * static_cast<f32>(stepX) + (pz - lastZ) * static_cast<f32>(stepZ);
    against = moved < -0.01f ? against + 1 : 0;
    if (against == 2) {
      inverted = !inverted;
      against = 0;
    }
    const i32 cx = static_cast<i32>(std::floor(px)), cz = static_cast<i32>(std::floor(pz));
    const bool arrived = std::fabs(px - (static_cast<f32>(nx) + 0.5f)) < kNear &&
                         std::fabs(pz - (static_cast<f32>(nz) + 0.5f)) < kNear;
    if (!heading || arrived) {
      if (!nextCell(a, cx, cz, exit, &nx, &nz)) {
        std::printf("no way from %d,%d to the exit at %d,%d\n", cx, cz, exit->cellX, exit->cellY);
        return false;
      }
      heading = true;
    }
    // Toward the cell's middle on the axis that still differs most.
    const f32 ex = static_cast<f32>(nx) + 0.5f - px, ez = static_cast<f32>(nz) + 0.5f - pz;
    const bool alongX = std::fabs(ex) >= std::fabs(ez);
    stepX = alongX ? (ex > 0) - (ex < 0) : 0;
    stepZ = alongX ? 0 : (ez > 0) - (ez < 0);
    keys.hold(arrowFor(stepX, stepZ, inverted));
    lastX = px, lastZ = pz;
    if (!frame()) return false;
  }
  std::printf("the figure did not reach the exit\n");
  return false;
}

i32 itemsOfKind(const i32* items, i32 kind) {
  i32 n = 0;
  for (i32 i = 0; i < player_itemCount; ++i) n += items[i] == kind;
  return n;
}

// On the save choice: up into the panel's grid (item cell 4), up twice to
// the first stock row, left to stock cell 0, "Bombe" takes its item into an
// item slot, down three times back to the menu.
bool moveStockItemWithKeys() {
  const u8 keys[] = {PLkeyUp, PLkeyUp, PLkeyUp, PLkeyLeft, PLkeyLeft, PLkeyLeft, PLkeyLeft, PLkeyLeft,
                     PLkeyReturn, PLkeyDown, PLkeyDown, PLkeyDown};
  for (u8 key : keys)
    if (!tap(key) || !frames(15)) return false;
  return true;
}

// " items <8 kinds> stock <20 kinds>" and the line's end.
void printSlots(const i32* items, const i32* stock) {
  std::printf(" items");
  for (i32 i = 0; i < player_itemCount; ++i) std::printf(" %d", items[i]);
  std::printf(" stock");
  for (i32 i = 0; i < player_stockCount; ++i) std::printf(" %d", stock[i]);
  std::printf("\n");
}

bool playLevel(i32 worldIndex, i32 levelIndex, int saveItem = 0) {
  if (!waitWorld(world_statePlayLevel)) return false;
  world* w = theWorld();
  if (w->worldIndex != worldIndex || w->levelIndex != levelIndex) return false;
  std::printf("playing sp-%d-%d\n", worldIndex + 1, levelIndex + 1);
  printFrozen();
  kftest::WalkStep play(40);
  level_exit* exit = findExit();
  if (exit == nullptr) return false;
  // The developer's actions until the exit opens, then the walk to it; a
  // lost life is continued ("Weiter" is the choice's first line).
  for (int tries = 0; worldState() != world_stateLevelWon; ++tries) {
    if (tries == 60) return false;
    if (worldState() == world_stateLifeLost) {
      std::printf("life lost\n");
      if (!waitFrontEnd(front_end_stateRoundEndChoice) || !frames(40) || !tap(PLkeyReturn) ||
          !waitWorld(world_statePlayLevel))
        return false;
    }
    if (exit->active) {
      if (!walkToExit(w, exit)) return false;
      continue;
    }
    w->debugActionCode = 2;
    if (!frame()) return false;
    w->debugActionCode = 1;
    if (!frame()) return false;
    w->debugActionCode = 0;
    // Up to two seconds for the monsters to die and the round check to open the exit.
    waitUntil([&] { return exit->active || worldState() != world_statePlayLevel; }, 50);
  }
  std::printf("reached the exit\n");
  // The screens after the level count time: 100 ms a frame.
  kftest::WalkStep screens(100);
  // A confirm during the tally ends the screen as soon as the tally is done.
  if (!waitFrontEnd(front_end_stateLevelBonus) || !tap(PLkeyReturn)) return false;
  const bool movePanelItem = worldIndex == 0 && levelIndex == 0;
  // An item in the stock, as one collected beyond the item slots.
  if (movePanelItem) ZS_vec_at<player_record>(w->players, 0).stock[0] = 2;
  if (!waitFrontEnd(front_end_stateSaveChoice) || !frames(30)) return false;
  if (levelIndex < 2 && !musicAgain(3 + static_cast<u32>(worldIndex))) return false;
  i32 kindTwoBefore = 0;
  if (movePanelItem) {
    kindTwoBefore = itemsOfKind(ZS_vec_at<player_record>(w->players, 0).items, 2);
    if (!moveStockItemWithKeys()) return false;
  }
  for (int i = 0; i < saveItem; ++i)
    if (!tap(PLkeyDown) || !frames(15)) return false;
  if (!tap(PLkeyReturn)) return false;
  if (!waitUntil([] { return frontEndState() != front_end_stateSaveChoice; })) return false;
  const saved_game& g = theWorld()->savedGame;
  saved_game copy = g;
  const i32 loaded = profileRecordLoad(static_cast<front_end*>(theWorld()->frontEnd)->profileIndex);
  std::printf("record %d %d %d %d %d", loaded, g.world, g.level, g.lives, g.points);
  printSlots(g.items, g.stock);
  if (movePanelItem)
    std::printf("panel: stock 0 %d, items of kind 2 %+d\n", g.stock[0], itemsOfKind(g.items, 2) - kindTwoBefore);
  theWorld()->savedGame = copy;
  return true;
}

// From the main menu to the profile screen, the first profile confirmed twice.
bool chooseProfileFromMenu() {
  kftest::WalkStep screens(100);
  if (!waitFrontEnd(front_end_stateMainMenuWait)) return false;
  if (!tap(PLkeyReturn) || !waitFrontEnd(front_end_stateProfileChoice) || !frames(40)) return false;
  return tap(PLkeyReturn) && frames(10) && tap(PLkeyReturn);
}

// From the title to the profile screen, as above.
bool chooseProfile() {
  kftest::WalkStep screens(100);
  for (int i = 0; i < 2; ++i)
    if (!frame() || !tap(PLkeySpace)) return false;
  return chooseProfileFromMenu();
}

// The last life runs out with the round time; Escape answers "continue ?"
// with no, and Return passes the high-score screens back to the main menu.
bool gameOver() {
  if (!waitWorld(world_statePlayLevel)) return false;
  ZS_vec_at<player_record>(theWorld()->players, 0).lives = 1;
  static_cast<arena*>(theWorld()->arena)->roundTimeLeft = 0.02f;
  if (!waitFrontEnd(front_end_stateGameOverWait) || !frames(30) || !tap(PLkeyEscape)) return false;
  std::printf("game over\n");
  for (int screens = 0; screens < 5; ++screens) {
    const bool settled = waitUntil([] {
      const u32 s = frontEndState();
      return s == front_end_stateMainMenuWait || s == front_end_stateNewHighScore || s == front_end_stateSpHighScores ||
             s == front_end_stateScoresWait;
    });
    if (!settled) return false;
    if (frontEndState() == front_end_stateMainMenuWait) return true;
    if (!frames(60) || !tap(PLkeyReturn)) return false;
  }
  return false;
}

// A second start in the same folder: the saved profile goes on where it
// was saved; that level is saved with "Save and exit".
bool resume() {
  if (!chooseProfile() || !waitWorld(world_statePlayLevel)) return false;
  const player_record& r = ZS_vec_at<player_record>(theWorld()->players, 0);
  std::printf("continued %d %d %d %d", theWorld()->worldIndex, theWorld()->levelIndex, r.lives, r.roundPoints);
  printSlots(r.items, r.stock);
  if (!playLevel(theWorld()->worldIndex, theWorld()->levelIndex, 1) || !waitFrontEnd(front_end_stateMainMenuWait))
    return false;
  std::printf("main menu, %d records\n", ZS_vec_count(theWorld()->players));
  if (!musicAgain(2) || !chooseProfileFromMenu() || !gameOver()) return false;
  std::printf("main menu after the game over\n");
  printFrozen();
  return musicAgain(2);
}

bool walk() {
  if (!chooseProfile()) return false;
  {
    kftest::WalkStep scene(100);
    if (!waitFrontEnd(front_end_stateWorldIntroWait) || !frames(10) || !tap(PLkeySpace)) return false;
  }
  for (i32 level = 0; level < 5; ++level)
    if (!playLevel(0, level)) return false;
  // Past sp-1-5: the scene of the second world.
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i)
    if (ZS_obj_isa(obj, world_intro_class().id()) && static_cast<world_intro*>(obj)->worldIndex == 1 &&
        static_cast<world_intro*>(obj)->skip == 0) {
      std::printf("second world intro\n");
      return true;
    }
  return false;
}

}  // namespace

// With the argument "killed": the first level is saved, then the game runs
// on until the test kills it.
bool saveFirstLevelAndRunOn() {
  if (!chooseProfile()) return false;
  if (!waitFrontEnd(front_end_stateWorldIntroWait) || !frames(30) || !tap(PLkeySpace)) return false;
  if (!playLevel(0, 0)) return false;
  std::printf("waiting to be killed\n");
  std::fflush(stdout);
  return frames(100000);
}

int main(int argc, char** argv) {
  const bool resuming = argc > 1 && std::strcmp(argv[1], "resume") == 0;
  const bool killed = argc > 1 && std::strcmp(argv[1], "killed") == 0;
  PLcdUseDrive(std::make_unique<CountingDrive>());
  PLtestClockInstall();
  if (!ZXstartup(nullptr)) return 3;
  ZXinitDisplay();
  ZXstartObjects();
  ZXgameTimeBase = ZXtimeMs();
  const bool walked = resuming ? resume() : killed ? saveFirstLevelAndRunOn() : walk();
  std::printf("walked: %s\n", walked ? "yes" : "no");
  ZXexitSequence();
  return walked ? 0 : 5;
}

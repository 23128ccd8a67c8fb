// arena: the playing field of one single-player level or one multiplayer
// round. It keeps the arena_base prefix that the physics step reads (size
// and cell flags), then the grids, lists and round values of the game.
// The world creates it with the name of a level file and keeps it as its
// current arena; every gameplay object reaches it there.
//
// Its code is split by concern: game/arena/arena.cpp (init, main state, pause,
// event lists, clean-up), game/arena/arena_grid.cpp (the cell services),
// game/arena/level_file.cpp (the reader), game/arena/level_setup.cpp (placement),
// game/arena/round_check.cpp (round end and the Hero rules).
#pragma once

#include "engine/script/classes/arena_base.h"
#include "engine/script/objrefs.h"
#include "engine/script/strings.h"
#include "engine/script/vectors.h"

constexpr i32 arena_decorationCount = 9;
constexpr i32 arena_upgradeKinds = 20;
constexpr i32 arena_monsterKinds = 15;
constexpr i32 arena_playerEntries = 10;  // entries 0..7 are used
constexpr i32 arena_nameCapacity = 64;

// Overlay codes of a cell.
constexpr i32 overlayNone = 0;
constexpr i32 overlayStart = 1;
constexpr i32 overlayConveyorUp = 2;     // pushes toward +y
constexpr i32 overlayConveyorDown = 3;   // toward -y
constexpr i32 overlayConveyorLeft = 4;   // toward -x
constexpr i32 overlayConveyorRight = 5;  // toward +x
constexpr i32 overlayIce = 6;
constexpr i32 overlayTeleporterA = 7;    // 7..10: groups A to D
constexpr i32 overlayTeleporterD = 10;
constexpr i32 overlaySolid = 12;

struct arena_decoration {
  u32 bit;      // model id
  i32 br;       // footprint width in cells
  i32 ho;       // footprint height in cells
  i32 collide;  // 1: the footprint blocks
  i32 explo;
};

// Records of the network event lists (little-endian 32-bit fields).
struct arena_bombEvent {
  i32 x, y, player, hold, range, what;  // what: 0 laid, 1 exploded, -1 kicked away
};
struct arena_explodeEvent {
  i32 x, y;
};
struct arena_bombPosition {
  f32 position[3];
};

struct arena : arena_base {
  i32 worldIndex;            // 0..3
  ZS_stringOf<arena_nameCapacity> levelName;
  ZS_stringOf<arena_nameCapacity> levelDescription;
  i32 blockCount;            // "numexplo": random destructible blocks to place
  arena_decoration decorations[arena_decorationCount];
  i32 upgradeCounts[arena_upgradeKinds];
  i32 monsterCounts[arena_monsterKinds];
  ZS_objref scenery;         // the level_scenery: parent of every level object
  ZS_objref objectGrid[arena_gridCells];
  i32 overlayGrid[arena_gridCells];
  ZS_vector objectList;      // references: every other object the arena owns
  ZS_vector figures;         // references: player figures, then monsters
  ZS_objref bombGrid[arena_gridCells];
  f32 invertTimer;           // seconds, running while above 0
  f32 fastMonsterTimer;
  f32 slowMonsterTimer;
  f32 roundTimeLeft;
  f32 roundTime;
  ZS_objref chatInput;
  ZS_objref refGrid[arena_gridCells];  // arm cells of rotating barriers
  ZS_objref camera;          // the game_camera found at player placement
  ZS_vector localPlayers;    // references: figures of this machine's players
  ZS_vector blockEvents;     // never filled (8-byte records)
  ZS_vector bombEvents;      // arena_bombEvent
  ZS_vector bombPositions;   // arena_bombPosition
  ZS_vector explodeEvents;   // arena_explodeEvent
  ZS_objref players[arena_playerEntries];  // figure of player record i
  ZS_objref roundTimerDisplay;
  i32 pauseFlag;
  i32 roundStateSeen;
  ZS_objref pauseLabel;
  i32 testFlag;              // stays 0
  i32 placedBlocks;          // = blockCount once placed
  i32 waitingCount;          // 0 after the monster placement
  i32 preloadListed;         // models put on the preload list
  i32 preloadLoaded;         // entries loaded
  i32 crownPlaced;           // 1 when the set-up laid the crown
  f32 crownPosition[3];
  ZS_objref chatWindow;
};

inline i32 arena_inField(const arena* a, i32 x, i32 y) {
  return x >= 0 && x < a->width && y >= 0 && y < a->height;
}

// Operations after the four common ones, in slot order.
constexpr int arena_slotSetCellRef = 4;           // void (a, i32 x, i32 y, ZS_object*)
constexpr int arena_slotCellRef = 5;              // ZS_object* (a, i32 x, i32 y)
constexpr int arena_slotResetRoundTime = 6;       // void (a)
constexpr int arena_slotPauseFlag = 7;            // i32 (a)
constexpr int arena_slotSetPauseFlag = 8;         // void (a, i32)
constexpr int arena_slotApplyPause = 9;           // void (a)
constexpr int arena_slotSetRoundStateSeen = 10;   // void (a)
constexpr int arena_slotRoundStateSeen = 11;      // i32 (a)
constexpr int arena_slotRecordBombEvent = 12;     // void (a, i32 x, y, player, hold, range, what)
constexpr int arena_slotRecordExplodeEvent = 13;  // void (a, i32 x, i32 y)
constexpr int arena_slotRecordBombPosition = 14;  // void (a, const f32* position)
constexpr int arena_slotSceneryObject = 15;       // ZS_object* (a)
constexpr int arena_slotElapsed = 16;             // f32 (a)
constexpr int arena_slotAddObject = 17;           // void (a, ZS_object*)
constexpr int arena_slotOverlayAt = 18;           // i32 (a, i32 x, i32 y)
constexpr int arena_slotInvertActive = 19;        // i32 (a)
constexpr int arena_slotToggleInvert = 20;        // void (a)
constexpr int arena_slotStartFastMonsters = 21;   // void (a)
constexpr int arena_slotFastMonstersActive = 22;  // i32 (a)
constexpr int arena_slotStartSlowMonsters = 23;   // void (a)
constexpr int arena_slotSlowMonstersActive = 24;  // i32 (a)
constexpr int arena_slotPreloadResources = 25;    // void (a)
constexpr int arena_slotRoundTimeLeft = 26;       // f32 (a)
constexpr int arena_slotIsChatOpen = 27;          // i32 (a)
constexpr int arena_slotClearObjects = 28;        // void (a)
constexpr int arena_slotLoadLevelFile = 29;       // void (a, ZS_string* file name)
constexpr int arena_slotMergeWallFaces = 30;      // void (a, i32 x, i32 y)
constexpr int arena_slotPlacePlayers = 31;        // void (a)
constexpr int arena_slotTooCloseToPlayer = 32;    // i32 (a, f32 x, f32 y)
constexpr int arena_slotPlaceMonsters = 33;       // void (a)
constexpr int arena_slotAddWaitingMonster = 34;   // void (a, ZS_object*); no effect
constexpr int arena_slotThinWaitingMonsters = 35; // void (a); no effect
constexpr int arena_slotWakeRandomMonster = 36;   // void (a); no effect
constexpr int arena_slotAddTickingMonster = 37;   // void (a, ZS_object*); no effect
constexpr int arena_slotTickMonsters = 38;        // void (a); no effect
constexpr int arena_slotPlaceBlocks = 39;         // void (a)
constexpr int arena_slotHideUpgrades = 40;        // void (a)
constexpr int arena_slotRandomUpgradeCounts = 41; // void (a)
constexpr int arena_slotSetObject = 42;           // void (a, i32 x, i32 y, ZS_object*)
constexpr int arena_slotTakeObject = 43;          // ZS_object* (a, i32 x, i32 y)
constexpr int arena_slotObjectAt = 44;            // ZS_object* (a, i32 x, i32 y)
constexpr int arena_slotSetBomb = 45;             // void (a, i32 x, i32 y, ZS_object*)
constexpr int arena_slotMarkBomb = 46;            // void (a, i32 x, i32 y, ZS_object*)
constexpr int arena_slotTakeBomb = 47;            // ZS_object* (a, i32 x, i32 y)
constexpr int arena_slotBombAt = 48;              // ZS_object* (a, i32 x, i32 y)
constexpr int arena_slotSetCellFlags = 49;        // void (a, i32 x, i32 y, u32 flags)
constexpr int arena_slotNextFigureInCell = 50;    // ZS_object* (a, i32* cursor, i32 x, i32 y, i32 sunk)
constexpr int arena_slotCheckRoundEnd = 51;       // i32 (a)
constexpr int arena_slotClear = 52;               // void (a)
constexpr int arena_slotRandomFreeCell = 53;      // void (a, f32* position)
constexpr int arena_slotMayHeroReturn = 54;       // i32 (a, ZS_object* figure)
constexpr int arena_slotVictimCount = 55;         // i32 (a, ZS_object* figure)
constexpr int arena_slotWidth = 56;               // i32 (a)
constexpr int arena_slotHeight = 57;              // i32 (a)
constexpr int arena_slotRemovePlayerSlot = 58;    // void (a, i32 player index)
constexpr int arena_slotShowChatLine = 59;        // void (a, ZS_string* sender, ZS_string* text)
constexpr int arena_slotCount = 60;

// Height at or above which (y at or below) a figure counts as sunk or on a wall top.
constexpr f32 arena_sunkHeight = -0.4f;

// Creates an arena, runs its init with the level file's name.
ZS_object* arena_create(const char* fileName);

// The cell services (game/arena/arena_grid.cpp).
void arena_setCellRef(arena* self, i32 x, i32 y, ZS_object* obj);
ZS_object* arena_cellRef(arena* self, i32 x, i32 y);
i32 arena_overlayAt(arena* self, i32 x, i32 y);
void arena_setObject(arena* self, i32 x, i32 y, ZS_object* obj);
ZS_object* arena_takeObject(arena* self, i32 x, i32 y);
ZS_object* arena_objectAt(arena* self, i32 x, i32 y);
void arena_setBomb(arena* self, i32 x, i32 y, ZS_object* bomb);
void arena_markBomb(arena* self, i32 x, i32 y, ZS_object* any);
ZS_object* arena_takeBomb(arena* self, i32 x, i32 y);
ZS_object* arena_bombAt(arena* self, i32 x, i32 y);
void arena_setCellFlags(arena* self, i32 x, i32 y, u32 flags);
ZS_object* arena_nextFigureInCell(arena* self, i32* cursor, i32 x, i32 y, i32 sunk);
void arena_randomFreeCell(arena* self, f32* position);
i32 arena_width(arena* self);
i32 arena_height(arena* self);
void arena_removePlayerSlot(arena* self, i32 playerIndex);
void arena_showChatLine(arena* self, ZS_string* sender, ZS_string* text);
// Appends an object to the object list (null is ignored).
void arena_addObject(arena* self, ZS_object* obj);
// Appends a figure to the figures list.
void arena_addFigure(arena* self, ZS_object* figure);
// Deletes every object the arena owns.
void arena_clearObjects(arena* self);

// The arena's own operations (game/arena/arena.cpp), for the files of its other parts.
ZS_object* arena_init(arena* self, ZS_string* fileName);
void arena_destroy(arena* self);

const ZS_class& arena_class();

// player_record: what the game knows of one player of the current game, apart
// from the figure on the field. The world keeps them in its players vector;
// the index of a record is the player index of figures, displays, result
// tables and network messages. Whole records are copied as one value.
#pragma once

#include "engine/script/strings.h"
#include "engine/script/vectors.h"

constexpr i32 player_itemCount = 8;    // items carried into the next round
constexpr i32 player_stockCount = 20;  // special items in reserve
constexpr i32 player_nameCapacity = 12;
constexpr i32 player_maxRecords = 8;

struct player_record {
  i32 controlSet;    // input-action set 0..7 (the single player uses 0)
  i32 reserved;      // -1 when a game is set up, 0 when a saved game is continued
  i32 items[player_itemCount];   // item kinds, -1 = empty
  i32 stock[player_stockCount];  // -1 = empty
  i32 lives;
  i32 roundPoints;   // points of the running round or level
  i32 figureModel;   // 0xa000f000 + figure index
  ZS_stringOf<player_nameCapacity> name;
  i32 team;
  i32 roundKills;
  i32 roundDeaths;
  i32 roundBombs;
  i32 totalPoints;
  i32 totalKills;
  i32 totalDeaths;
  i32 totalBombs;
  i32 remote;        // 1: the player sits at another machine
  i32 netId;         // network player id
  i32 joinTag;       // join tag 0..1000 of the machine the player was entered at
  // 1 once the player left a running match: the figure is gone, the record
  // keeps its place so that no index moves. Never sent in a message.
  i32 left;
};

// The single player's saved-game copy; a profile record holds these values
// in this order.
struct saved_game {
  i32 level;
  i32 world;
  i32 lives;
  i32 points;
  i32 figureModel;
  i32 kills;
  i32 deaths;
  i32 bombs;
  ZS_stringOf<player_nameCapacity> name;
  i32 items[player_itemCount];
  i32 stock[player_stockCount];
};

// The element descriptor of the world's players vector (the name's capacity
// is set when an element is made).
const ZSword* player_record_desc();

// The players vector of the world: count, and record i (fatal outside).
i32 player_count();
player_record& player_at(i32 index);
// Appends a record made by the descriptor (name capacity 12, the rest 0)
// and returns it.
player_record& player_append();

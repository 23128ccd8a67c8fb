// high_scores: the high-score store. Seven ranked tables of ten entries (the
// single player, the five multiplayer modes and the table of the match
// losers), read from scores.txt when the store is made and written back
// when it is deleted. The world holds it for the whole run.
#pragma once

#include "engine/script/objects.h"
#include "engine/script/strings.h"

constexpr i32 high_scores_tableCount = 7;
constexpr i32 high_scores_tableSize = 10;
constexpr i32 high_scores_nameCapacity = 16;
constexpr const char* high_scores_fileName = "scores.txt";

// Table numbers; tables 1..6 are also the multiplayer mode numbers.
constexpr i32 high_scores_single = 0;
constexpr i32 high_scores_match = 1;
constexpr i32 high_scores_matchTeam = 2;
constexpr i32 high_scores_king = 3;
constexpr i32 high_scores_kingTeam = 4;
constexpr i32 high_scores_hero = 5;
constexpr i32 high_scores_looser = 6;

struct score_record {
  ZS_stringOf<high_scores_nameCapacity> name;  // player or joined team name
  i32 value;                                   // 0 marks an empty entry
  i32 team;                                    // tables 2 and 4 only
};

struct high_scores : ZS_object {
  score_record tables[high_scores_tableCount][high_scores_tableSize];
  i32 tableSize;   // 10
  i32 lastInsert;  // position of the last successful insert, -1 before the first
  i32 fileKept;    // scores.txt is there but could not be read: never written over
};

// Slots, in order.
constexpr int high_scores_slotLastInsertPosition = 4;  // i32 (hs)
constexpr int high_scores_slotSubmitSinglePlayer = 5;  // i32 (hs)
constexpr int high_scores_slotInsertSinglePlayer = 6;  // i32 (hs, i32 value, const ZS_string* name)
// i32 (hs, i32 mode, i32 score, i32 rounds, i32 nameCount, i32 team, ZS_string* name1 .. name4)
constexpr int high_scores_slotSubmitMultiplayer = 7;
constexpr int high_scores_slotInsertMatch = 8;      // i32 (hs, i32 value, const ZS_string* name)
constexpr int high_scores_slotInsertHero = 9;       // i32 (hs, i32 value, const ZS_string* name)
constexpr int high_scores_slotInsertKing = 10;      // i32 (hs, i32 value, const ZS_string* name)
constexpr int high_scores_slotInsertKingTeam = 11;  // i32 (hs, i32 value, i32 team, ZS_string* name1 .. name4)
constexpr int high_scores_slotInsertMatchTeam = 12; // i32 (hs, i32 value, i32 team, ZS_string* name1 .. name4)
constexpr int high_scores_slotInsertLooser = 13;    // i32 (hs, i32 value, const ZS_string* name)
// void (hs, i32 table, i32 index, ZS_string* name, i32* value, i32* team)
constexpr int high_scores_slotEntry = 14;
constexpr int high_scores_slotParseLine = 15;      // void (hs, const ZS_string* line, ZS_string* name, i32* value)
constexpr int high_scores_slotParseTeamLine = 16;  // i32 (hs, const ZS_string* line, ZS_string* name, i32* value, i32* team)
constexpr int high_scores_slotLoad = 17;           // void (hs)
constexpr int high_scores_slotSave = 18;           // void (hs)

// Direct forms of the slots the screens call.
i32 high_scores_submitMultiplayer(high_scores* self, i32 mode, i32 score, i32 rounds, i32 nameCount, i32 team,
                                  ZS_string* name1, ZS_string* name2, ZS_string* name3, ZS_string* name4);
void high_scores_entry(high_scores* self, i32 table, i32 index, ZS_string* name, i32* value, i32* team);

const ZS_class& high_scores_class();

#include "game/world/high_scores.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/debug/hooks.h"
#include "engine/script/shared_ops.h"
#include "engine/script/vectors.h"
#include "game/world/player_record.h"
#include "platform/system/atomic_file.h"
#include "platform/system/regular_file.h"

namespace {

constexpr i32 kReadCapacity = 254;    // a line read, its line feed included
constexpr i32 kValueChars = 32;       // characters of a value text that count
constexpr i32 kNameTemp = 32;         // the reader's name temporary
constexpr i32 kWrittenLine = 40;      // a written line is cut at this length
constexpr i32 kTeamNameLimit = 20;    // a longer joined team (with "+++") cuts each name to 4
constexpr i32 kTeamNameCut = 4;
constexpr i32 kMaxValue = std::numeric_limits<i32>::max();
constexpr i32 kLastTeam = 3;          // the team numbers are 0..3

// Written before the blocks of tables 1..6.
constexpr const char* kLabels[high_scores_tableCount] = {"", "match", "match-team", "king", "king-team", "hero",
                                                         "looser"};

bool isTeamTable(i32 table) { return table == high_scores_matchTeam || table == high_scores_kingTeam; }

// The value text c[from, to): right to left each digit 1..9 times its place
// value; any other character is a zero digit that still takes its place. A
// "-" directly after the leading colon makes the value negative (a negative
// value is written with its sign). Sums above the i32 range read as its
// largest value.
i32 valueOf(const char* c, i32 from, i32 to) {
  if (to - from > kValueChars) to = from + kValueChars;
  i64 sum = 0;
  i64 place = 1;
  bool saturated = false;
  for (i32 i = to - 1; i >= from; --i) {
    const char d = c[i];
    if (d >= '1' && d <= '9') {
      if (place > kMaxValue) {
        saturated = true;
      } else {
        sum += static_cast<i64>(d - '0') * place;
        if (sum > kMaxValue) saturated = true;
      }
    }
    if (place <= kMaxValue) place *= 10;
    else place = static_cast<i64>(kMaxValue) + 1;
  }
  const i32 magnitude = saturated ? kMaxValue : static_cast<i32>(sum);
  const bool negative = to - from >= 2 && c[from] == ':' && c[from + 1] == '-';
  return negative ? -magnitude : magnitude;
}

// The team text c[from, to) with its sign, each character as a digit (any
// other than 0..9 a zero digit), held to the team numbers 0..kLastTeam.
i32 teamOf(const char* c, i32 from, i32 to) {
  if (from < to && c[from] == '-') return 0;
  i32 team = 0;
  for (i32 i = from; i < to && team <= kLastTeam; ++i) team = team * 10 + (c[i] >= '0' && c[i] <= '9' ? c[i] - '0' : 0);
  return std::min(team, kLastTeam);
}

// The name part of a line: characters up to the first ":" (or the end); the
// position of that ":" or -1.
i32 readName(const char* c, i32 end, ZS_string* name) {
  i32 p = 0;
  while (p < end && c[p] != ':') ++p;
  ZS_str_set(name, c, static_cast<size_t>(p));
  return p < end ? p : -1;
}

void parseLine(high_scores*, const ZS_string* line, ZS_string* name, i32* value) {
  const i32 n = ZS_str_len(line);
  if (n < 2) return;
  const char* c = line->chars();
  const i32 end = n - 1;  // the last character stands for the line feed
  *value = 0;
  const i32 colon = readName(c, end, name);
  if (colon >= 0) *value = valueOf(c, colon, end);
}

i32 parseTeamLine(high_scores*, const ZS_string* line, ZS_string* name, i32* value, i32* team) {
  const i32 n = ZS_str_len(line);
  if (n < 2) return 0;
  const char* c = line->chars();
  const i32 end = n - 1;
  *value = 0;
  const i32 colon = readName(c, end, name);
  if (colon < 0) return 0;
  i32 second = colon + 1;
  while (second < end && c[second] != ':') ++second;
  *team = teamOf(c, colon + 1, second);
  if (second < end) *value = valueOf(c, second, end);
  return 0;
}

// The insert rule of every table: before the first empty entry or the first
// entry not above the new value (so an equal value goes above the older one);
// entry 9 drops out. 0 when all ten entries are above the value.
i32 insert(high_scores* self, i32 table, i32 value, const ZS_string* name, const i32* team) {
  score_record* rows = self->tables[table];
  i32 i = 0;
  while (i < self->tableSize && rows[i].value >= 1 && rows[i].value > value) ++i;
  if (i >= self->tableSize) return 0;
  for (i32 j = self->tableSize - 1; j > i; --j) {
    ZS_str_assign(rows[j].name, rows[j - 1].name);
    rows[j].value = rows[j - 1].value;
    if (team != nullptr) rows[j].team = rows[j - 1].team;
  }
  ZS_str_assign(rows[i].name, name);
  rows[i].value = value;
  if (team != nullptr) rows[i].team = *team;
  self->lastInsert = i;
  return 1;
}

// The team's name: the members joined by "+", each cut to 4 characters when
// the whole would exceed 20 (the callers' strings themselves are cut).
i32 insertTeam(high_scores* self, i32 table, i32 value, i32 team, ZS_string* n1, ZS_string* n2, ZS_string* n3,
               ZS_string* n4) {
  ZS_string* names[] = {n1, n2, n3, n4};
  i32 joined = 3;
  for (ZS_string* s : names) joined += ZS_str_len(s);
  if (joined > kTeamNameLimit)
    for (ZS_string* s : names) ZS_str_left(s, s, kTeamNameCut);
  ZS_stringOf<255> teamName;
  teamName.init();
  ZS_str_assign(teamName, n1);
  for (i32 k = 1; k < 4; ++k) {
    if (ZS_str_len(names[k]) == 0) continue;
    ZS_str_append(teamName, ZS_str_temp("+", 1));
    ZS_str_append(teamName, names[k]);
  }
  return insert(self, table, value, teamName, &team);
}

i32 lastInsertPosition(high_scores* self) { return self->lastInsert; }

i32 insertSinglePlayer(high_scores* self, i32 value, const ZS_string* name) {
  return insert(self, high_scores_single, value, name, nullptr);
}

i32 submitSinglePlayer(high_scores* self) {
  if (player_count() == 0) return 0;
  const player_record& r = player_at(0);
  return ZS_slotAs<i32(ZS_object*, i32, const ZS_string*)>(self, high_scores_slotInsertSinglePlayer)(
      self, r.totalPoints + r.roundPoints, r.name);
}

i32 insertMatch(high_scores* self, i32 value, const ZS_string* name) {
  return insert(self, high_scores_match, value, name, nullptr);
}
i32 insertHero(high_scores* self, i32 value, const ZS_string* name) {
  return insert(self, high_scores_hero, value, name, nullptr);
}
i32 insertKing(high_scores* self, i32 value, const ZS_string* name) {
  return insert(self, high_scores_king, value, name, nullptr);
}
i32 insertLooser(high_scores* self, i32 value, const ZS_string* name) {
  return insert(self, high_scores_looser, value, name, nullptr);
}
i32 insertKingTeam(high_scores* self, i32 value, i32 team, ZS_string* n1, ZS_string* n2, ZS_string* n3,
                   ZS_string* n4) {
  return insertTeam(self, high_scores_kingTeam, value, team, n1, n2, n3, n4);
}
i32 insertMatchTeam(high_scores* self, i32 value, i32 team, ZS_string* n1, ZS_string* n2, ZS_string* n3,
                    ZS_string* n4) {
  return insertTeam(self, high_scores_matchTeam, value, team, n1, n2, n3, n4);
}

using PlainInsert = i32(ZS_object*, i32, const ZS_string*);
using TeamInsert = i32(ZS_object*, i32, i32, ZS_string*, ZS_string*, ZS_string*, ZS_string*);

void load(high_scores* self) {
  bool exists = false;
  std::string why;
  std::FILE* f = PLopenRegularFile(high_scores_fileName, &exists, &why);
  if (f == nullptr) {
    // The player's scores may be in what cannot be read: kept, never written over.
    self->fileKept = exists ? 1 : 0;
    if (exists) ZXtrace("$$$ %s cannot be read (%s): empty tables, and the file is kept\n", high_scores_fileName, why.c_str());
    return;
  }
  char buffer[kReadCapacity + 1];
  ZS_stringOf<kReadCapacity> line;
  ZS_stringOf<kNameTemp> name;
  line.init();
  name.init();
  i32 value = 0;
  i32 team = 0;
  bool atEnd = false;
  for (i32 t = 0; t < high_scores_tableCount && !atEnd; ++t) {
    for (i32 i = 0;; ++i) {
      const long start = std::ftell(f);
      if (std::fgets(buffer, sizeof buffer, f) == nullptr) {
        atEnd = true;
        break;
      }
      // A longer line (an entry or a label) is one line: the rest of it up
      // to its line feed is skipped, so that the lines after it keep their
      // places. The bytes taken tell it, whatever zero bytes the line holds.
      if (std::ftell(f) - start == kReadCapacity && buffer[kReadCapacity - 1] != '\n') {
        int ch;
        while ((ch = std::fgetc(f)) != EOF && ch != '\n') {}
      }
      if (i >= self->tableSize) break;  // the next block's label
      size_t n = std::strlen(buffer);
      // A line ended by CR LF is the same line as one ended by LF.
      if (n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
        buffer[n - 2] = '\n';
        --n;
      }
      ZS_str_set(line, buffer, n);
      score_record& r = self->tables[t][i];
      if (isTeamTable(t)) {
        ZS_slotAs<i32(ZS_object*, const ZS_string*, ZS_string*, i32*, i32*)>(self, high_scores_slotParseTeamLine)(
            self, line, name, &value, &team);
        r.team = team;
      } else {
        ZS_slotAs<void(ZS_object*, const ZS_string*, ZS_string*, i32*)>(self, high_scores_slotParseLine)(
            self, line, name, &value);
      }
      ZS_str_assign(r.name, name);
      r.value = value;
    }
  }
  if (std::ferror(f)) {
    self->fileKept = 1;
    ZXtrace("$$$ %s could not be read to its end: the file is kept\n", high_scores_fileName);
  }
  std::fclose(f);
  // A file edited by hand may hold a table out of order: each is sorted as
  // the inserts keep it, the values above 0 highest first and the entries
  // below 1 (empty to the insert rule) behind them, each group in the file's
  // order, so that an insert lands where its value belongs.
  for (auto& table : self->tables)
    std::stable_sort(table, table + self->tableSize, [](const score_record& a, const score_record& b) {
      return a.value > 0 && a.value > b.value;
    });
}

std::string text(const ZS_string* s) { return std::string(s->chars(), ZS_str_len(s)); }

void save(high_scores* self) {
  std::string out;
  for (i32 t = 0; t < high_scores_tableCount; ++t) {
    if (t > 0) out += std::string(kLabels[t]) + "\n";
    for (i32 i = 0; i < self->tableSize; ++i) {
      const score_record& r = self->tables[t][i];
      std::string line = text(r.name) + ":";
      if (isTeamTable(t)) line += std::to_string(r.team) + ":";
      line += std::to_string(r.value);
      // The line is assembled in 40 characters; the line feed is kept so
      // that a cut line never joins the next one.
      if (line.size() > kWrittenLine - 1) line.resize(kWrittenLine - 1);
      out += line + "\n";
    }
  }
  if (self->fileKept) {
    ZXtrace("$$$ %s not written: it could not be read at the start\n", high_scores_fileName);
    return;
  }
  // Written whole or not at all: a crash or a full disk leaves the old file.
  if (!PLwriteFileAtomic(high_scores_fileName, out.data(), out.size(), PLfileReadableByAll))
    ZXtrace("$$$ %s not written: %s\n", high_scores_fileName, std::strerror(errno));
}

ZS_object* init(high_scores* self) {
  for (auto& table : self->tables)
    for (score_record& r : table) {
      r.name.init();
      r.value = 0;
      r.team = 0;
    }
  self->lastInsert = -1;
  self->tableSize = high_scores_tableSize;
  ZS_slotAs<void(ZS_object*)>(self, high_scores_slotLoad)(self);
  return self;
}

void destroy(high_scores* self) { ZS_slotAs<void(ZS_object*)>(self, high_scores_slotSave)(self); }

}  // namespace

i32 high_scores_submitMultiplayer(high_scores* self, i32 mode, i32 score, i32 rounds, i32, i32 team,
                                  ZS_string* name1, ZS_string* name2, ZS_string* name3, ZS_string* name4) {
  const i32 value = score / (rounds < 1 ? 1 : rounds);
  switch (mode) {
    case high_scores_match:
      return ZS_slotAs<PlainInsert>(self, high_scores_slotInsertMatch)(self, value, name1);
    case high_scores_matchTeam:
      return ZS_slotAs<TeamInsert>(self, high_scores_slotInsertMatchTeam)(self, value, team, name1, name2, name3,
                                                                           name4);
    case high_scores_king:
      return ZS_slotAs<PlainInsert>(self, high_scores_slotInsertKing)(self, value, name1);
    case high_scores_kingTeam:
      return ZS_slotAs<TeamInsert>(self, high_scores_slotInsertKingTeam)(self, value, team, name1, name2, name3,
                                                                          name4);
    case high_scores_hero:
      return ZS_slotAs<PlainInsert>(self, high_scores_slotInsertHero)(self, value, name1);
    case high_scores_looser:
      return ZS_slotAs<PlainInsert>(self, high_scores_slotInsertLooser)(self, value, name1);
    default:
      return 0;
  }
}

void high_scores_entry(high_scores* self, i32 table, i32 index, ZS_string* name, i32* value, i32* team) {
  if (index >= self->tableSize || static_cast<u32>(table) >= static_cast<u32>(high_scores_tableCount)) return;
  ZS_index_check(index, high_scores_tableSize);
  const score_record& r = self->tables[table][index];
  ZS_str_assign(name, r.name);
  *value = r.value;
  if (isTeamTable(table)) *team = r.team;
}

const ZS_class& high_scores_class() {
  static const ZS_class cls("high_scores", sizeof(high_scores), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {high_scores_slotLastInsertPosition, ZS_fn<lastInsertPosition>()},
                                {high_scores_slotSubmitSinglePlayer, ZS_fn<submitSinglePlayer>()},
                                {high_scores_slotInsertSinglePlayer, ZS_fn<insertSinglePlayer>()},
                                {high_scores_slotSubmitMultiplayer, ZS_fn<high_scores_submitMultiplayer>()},
                                {high_scores_slotInsertMatch, ZS_fn<insertMatch>()},
                                {high_scores_slotInsertHero, ZS_fn<insertHero>()},
                                {high_scores_slotInsertKing, ZS_fn<insertKing>()},
                                {high_scores_slotInsertKingTeam, ZS_fn<insertKingTeam>()},
                                {high_scores_slotInsertMatchTeam, ZS_fn<insertMatchTeam>()},
                                {high_scores_slotInsertLooser, ZS_fn<insertLooser>()},
                                {high_scores_slotEntry, ZS_fn<high_scores_entry>()},
                                {high_scores_slotParseLine, ZS_fn<parseLine>()},
                                {high_scores_slotParseTeamLine, ZS_fn<parseTeamLine>()},
                                {high_scores_slotLoad, ZS_fn<load>()},
                                {high_scores_slotSave, ZS_fn<save>()},
                            });
  return cls;
}

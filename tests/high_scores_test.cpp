// The high-score store: the insert rule, team names, the multiplayer
// submission, and scores.txt read and written through the real files.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/script/strings.h"
#include "game/world/high_scores.h"
#include "tests/support/temp_folder.h"

namespace {

std::string str(const ZS_string* s) { return std::string(s->chars(), ZS_str_len(s)); }

template <int N>
struct Text {
  ZS_stringOf<N> s;
  explicit Text(const char* t = "") {
    s.init();
    ZS_str_set(s, t);
  }
  operator ZS_string*() { return s.str(); }
};
using Name = Text<16>;

class HighScores : public ::testing::Test {
 protected:
  kftest::TempFolder dir;
  kftest::ScopedCurrentFolder here{dir.path()};

  void TearDown() override { ZS_obj_delete_all(); }

  high_scores* start(const std::string* file = nullptr) {
    if (file) kftest::writeFile(dir / "scores.txt", *file);
    ZS_object* obj = ZS_obj_create(high_scores_class());
    return static_cast<high_scores*>(ZS_slotAs<ZS_object*(ZS_object*)>(obj, ZS_slotInit)(obj));
  }
  high_scores* startWith(const std::string& file) { return start(&file); }
  std::string written(high_scores* hs) {
    ZS_obj_delete(hs);
    return kftest::readFile(dir / "scores.txt");
  }
  static i32 insertMatch(high_scores* hs, i32 value, const char* name) {
    Name n(name);
    return ZS_slotAs<i32(ZS_object*, i32, const ZS_string*)>(hs, high_scores_slotInsertMatch)(hs, value, n);
  }
  static i32 submit(high_scores* hs, i32 mode, i32 score, i32 rounds, i32 team, const char* a, const char* b = "",
                    const char* c = "", const char* d = "") {
    Name n1(a), n2(b), n3(c), n4(d);
    return ZS_slotAs<i32(ZS_object*, i32, i32, i32, i32, i32, ZS_string*, ZS_string*, ZS_string*, ZS_string*)>(
        hs, high_scores_slotSubmitMultiplayer)(hs, mode, score, rounds, 4, team, n1, n2, n3, n4);
  }
  static std::string values(high_scores* hs, i32 table) {
    std::string out;
    for (const score_record& r : hs->tables[table]) out += std::to_string(r.value) + " ";
    return out;
  }
};

TEST_F(HighScores, InsertRuleOrdersByValueAndKeepsTen) {
  high_scores* hs = start();
  EXPECT_EQ(hs->lastInsert, -1);
  EXPECT_EQ(insertMatch(hs, 50, "A"), 1);
  EXPECT_EQ(insertMatch(hs, 70, "B"), 1);
  EXPECT_EQ(hs->lastInsert, 0);
  EXPECT_EQ(insertMatch(hs, 50, "C"), 1);  // equal: above the older entry
  EXPECT_EQ(hs->lastInsert, 1);
  EXPECT_EQ(str(hs->tables[1][1].name), "C");
  EXPECT_EQ(str(hs->tables[1][2].name), "A");
  EXPECT_EQ(insertMatch(hs, 0, "Z"), 1);  // not refused: before the first empty entry
  EXPECT_EQ(insertMatch(hs, -4, "N"), 1);  // also before the first empty entry
  EXPECT_EQ(hs->lastInsert, 3);
  EXPECT_EQ(values(hs, 1), "70 50 50 -4 0 0 0 0 0 0 ");
  for (i32 v = 100; v < 110; ++v) insertMatch(hs, v, "F");
  EXPECT_EQ(values(hs, 1), "109 108 107 106 105 104 103 102 101 100 ");
  EXPECT_EQ(insertMatch(hs, 99, "R"), 0);  // a full table of better entries refuses
  EXPECT_EQ(hs->lastInsert, 0);
  EXPECT_EQ(insertMatch(hs, 200, "T"), 1);  // entry 9 (100) drops out
  EXPECT_EQ(values(hs, 1), "200 109 108 107 106 105 104 103 102 101 ");
  EXPECT_EQ(str(hs->tables[1][0].name), "T");
}

TEST_F(HighScores, SubmitMultiplayerDividesAndPicksTheTable) {
  struct Case {
    i32 mode, score, rounds, table, value;
  };
  const Case cases[] = {
      {1, 25, 4, 1, 6}, {1, 30, 0, 1, 30}, {1, 40, -3, 1, 40}, {3, 9, 3, 3, 3}, {5, 8, 1, 5, 8}, {6, 12, 2, 6, 6},
  };
  for (const Case& c : cases) {
    high_scores* hs = start();
    EXPECT_EQ(submit(hs, c.mode, c.score, c.rounds, 0, "ANNA"), 1) << c.mode;
    EXPECT_EQ(hs->tables[c.table][0].value, c.value) << c.mode;
    ZS_obj_delete(hs);
    std::filesystem::remove(dir / "scores.txt");
  }
  high_scores* hs = start();
  for (i32 mode : {0, 7, -1}) EXPECT_EQ(submit(hs, mode, 10, 1, 0, "X"), 0) << mode;
  for (i32 t = 0; t < high_scores_tableCount; ++t) EXPECT_EQ(hs->tables[t][0].value, 0);
}

TEST_F(HighScores, TeamNamesAreJoinedAndCut) {
  high_scores* hs = start();
  Name a("ABCDEF"), b("GHIJKL"), c("MNOPQ"), d("RST");
  ZS_slotAs<i32(ZS_object*, i32, i32, ZS_string*, ZS_string*, ZS_string*, ZS_string*)>(
      hs, high_scores_slotInsertMatchTeam)(hs, 10, 1, a, b, c, d);
  EXPECT_EQ(str(hs->tables[2][0].name), "ABCD+GHIJ+MNOP+R");  // 18 joined, 16 kept
  EXPECT_EQ(hs->tables[2][0].team, 1);
  EXPECT_EQ(str(a), "ABCD");  // the caller's names are cut
  EXPECT_EQ(str(d), "RST");
  EXPECT_EQ(submit(hs, 4, 20, 1, 1, "HANNA", "", "PETER", ""), 1);
  EXPECT_EQ(str(hs->tables[4][0].name), "HANNA+PETER");
  EXPECT_EQ(submit(hs, 4, 30, 1, 0, "HANNA", "PETER"), 1);
  EXPECT_EQ(str(hs->tables[4][0].name), "HANNA+PETER");
  EXPECT_EQ(hs->tables[4][0].team, 0);
  EXPECT_EQ(hs->tables[4][1].team, 1);  // the team moves down with its entry
}

TEST_F(HighScores, ParseLinesAsTheFileHoldsThem) {
  struct Case {
    const char* line;
    const char* name;
    i32 value;
  };
  const Case cases[] = {
      {"ANNA:1x5\n", "ANNA", 105},
      {"ANNA:12\n", "ANNA", 12},
      {"ANNA:42", "ANNA", 4},  // without a line feed the last character is lost
      {"NOCOLON\n", "NOCOLON", 0},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:3\n", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 3},  // name temp of 32
      {"A:2147483647\n", "A", 2147483647},
      {"A:2147483648\n", "A", 2147483647},                                      // above the range
      {"A:1000000000000000000000000000000000000000\n", "A", 2147483647},     // 40 digits
      {"A:0000000000000000000000000000000000000001\n", "A", 0},  // the first 32 characters count
      {"A:-25\n", "A", -25},
      {"A:2-5\n", "A", 205},
  };
  high_scores* hs = start();
  for (const Case& c : cases) {
    Text<254> line(c.line);
    Text<32> name("before");
    i32 value = -99;
    ZS_slotAs<void(ZS_object*, const ZS_string*, ZS_string*, i32*)>(hs, high_scores_slotParseLine)(hs, line, name,
                                                                                                   &value);
    EXPECT_EQ(str(name), c.name) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
  }
  Text<254> teamLine("KAI+MIA:1:300\n");
  Text<32> name;
  i32 value = 0, team = 7;
  using TeamParse = i32(ZS_object*, const ZS_string*, ZS_string*, i32*, i32*);
  EXPECT_EQ(ZS_slotAs<TeamParse>(hs, high_scores_slotParseTeamLine)(hs, teamLine, name, &value, &team), 0);
  EXPECT_EQ(str(name), "KAI+MIA");
  EXPECT_EQ(team, 1);
  EXPECT_EQ(value, 300);
  Text<254> noValue("KAI:1\n");
  ZS_slotAs<TeamParse>(hs, high_scores_slotParseTeamLine)(hs, noValue, name, &value, &team);
  EXPECT_EQ(value, 0);
  Text<254> noTeam("LEA\n");
  team = 5;
  ZS_slotAs<TeamParse>(hs, high_scores_slotParseTeamLine)(hs, noTeam, name, &value, &team);
  EXPECT_EQ(team, 5);  // without a colon the team stays
}

TEST_F(HighScores, FreshStoreWritesSeventySixLinesAndReadsThemBack) {
  std::string file = written(start());
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 76);
  EXPECT_EQ(file.substr(0, 3), ":0\n");
  EXPECT_NE(file.find("\nmatch\n:0\n"), std::string::npos);
  EXPECT_NE(file.find("\nmatch-team\n:0:0\n"), std::string::npos);
  EXPECT_EQ(file.rfind("\nlooser\n"), file.size() - 10 * 3 - 8);
  high_scores* hs = startWith(file);
  for (i32 t = 0; t < high_scores_tableCount; ++t)
    for (const score_record& r : hs->tables[t]) {
      EXPECT_EQ(ZS_str_len(r.name), 0);
      EXPECT_EQ(r.value, 0);
    }
}

TEST_F(HighScores, FilledTablesSurviveARestart) {
  high_scores* hs = start();
  insertMatch(hs, 1500, "ANNA");
  insertMatch(hs, -3, "NEG");
  submit(hs, 2, 900, 1, 1, "KAI", "MIA");
  Name sp("SOLO");
  ZS_slotAs<i32(ZS_object*, i32, const ZS_string*)>(hs, high_scores_slotInsertSinglePlayer)(hs, 77, sp);
  std::string file = written(hs);
  EXPECT_EQ(file.substr(0, 8), "SOLO:77\n");
  EXPECT_NE(file.find("\nmatch\nANNA:1500\nNEG:-3\n"), std::string::npos);
  EXPECT_NE(file.find("\nmatch-team\nKAI+MIA:1:900\n"), std::string::npos);
  hs = startWith(file);
  Text<32> name;
  i32 value = 0, team = 0;
  high_scores_entry(hs, 1, 1, name, &value, &team);
  EXPECT_EQ(str(name), "NEG");
  EXPECT_EQ(value, -3);
  high_scores_entry(hs, 2, 0, name, &value, &team);
  EXPECT_EQ(str(name), "KAI+MIA");
  EXPECT_EQ(value, 900);
  EXPECT_EQ(team, 1);
  // Outside the tables the outputs stay untouched.
  value = 5;
  high_scores_entry(hs, 7, 0, name, &value, &team);
  high_scores_entry(hs, -1, 0, name, &value, &team);
  high_scores_entry(hs, 0, 10, name, &value, &team);
  EXPECT_EQ(value, 5);
}

TEST_F(HighScores, ReaderTakesShortAndOddFiles) {
  // A line of only its line feed repeats the previous entry (the first such
  // line is an empty entry, sorted behind the others); CR LF is one line
  // end; a short file fills what it reaches.
  high_scores* hs = startWith("\nANNA:30\r\n\nBEN:2\n");
  EXPECT_EQ(str(hs->tables[0][0].name), "ANNA");
  EXPECT_EQ(hs->tables[0][0].value, 30);
  EXPECT_EQ(str(hs->tables[0][1].name), "ANNA");
  EXPECT_EQ(hs->tables[0][1].value, 30);
  EXPECT_EQ(str(hs->tables[0][2].name), "BEN");
  EXPECT_EQ(hs->tables[0][2].value, 2);
  EXPECT_EQ(str(hs->tables[0][3].name), "");
  EXPECT_EQ(hs->tables[0][3].value, 0);
  ZS_obj_delete(hs);
  // The eleventh line of a block is its label, whatever it says.
  std::string file;
  for (int i = 0; i < 10; ++i) file += "P:" + std::to_string(10 - i) + "\n";
  file += "whatever:999\nQ:5\n";
  hs = startWith(file);
  EXPECT_EQ(hs->tables[0][9].value, 1);
  EXPECT_EQ(str(hs->tables[1][0].name), "Q");
  EXPECT_EQ(hs->tables[1][0].value, 5);
  EXPECT_EQ(hs->tables[2][0].value, 0);
}

// Ten entry lines from the given ones, padded with empty entries.
std::string block(std::initializer_list<std::string> lines, const char* empty = ":0\n") {
  std::string out;
  int n = 0;
  for (const std::string& line : lines) out += line + "\n", ++n;
  for (; n < 10; ++n) out += empty;
  return out;
}

TEST_F(HighScores, HandEditedFilesKeepTheirTablesInPlace) {
  // A line longer than the reader's 254 characters is one entry; the team
  // is read with its sign and held to 0..3; each table is sorted on load
  // (values above 0 highest first, the rest behind them in the file's order).
  // A zero byte ends what the entry takes of its line, not the line; a long
  // label line is one line too.
  const std::string longLine = "LONG" + std::string(300, 'x') + ":7";
  const std::string file = block({"B:5", longLine, "A:30", ":0", "C:30", "N:-2", std::string("Z\0:99", 5), "D:1"}) +
                           "match" + std::string(300, '-') + "\n" +
                           block({"Q:5"}) + "match-team\n" +
                           block({"KAI:-1:300", "LEA:7:200", "MIA:4294967297:100", "NOA:2:50", "EVA:+1:40"},
                                 ":0:0\n") +
                           "king\nK:9\n";
  high_scores* hs = startWith(file);
  EXPECT_EQ(values(hs, 0), "30 30 5 1 0 0 -2 -2 0 0 ") << "the line cut by its zero byte repeats the entry before it";
  EXPECT_EQ(str(hs->tables[0][0].name), "A") << "equal values keep the file's order";
  EXPECT_EQ(str(hs->tables[0][1].name), "C");
  EXPECT_EQ(str(hs->tables[0][4].name), "LONGxxxxxxxxxxxx") << "the long line's entry is where it stood among the rest";
  EXPECT_EQ(str(hs->tables[0][6].name), "N");
  EXPECT_EQ(str(hs->tables[1][0].name), "Q") << "the block after the long line stays in place";
  EXPECT_EQ(hs->tables[1][0].value, 5);
  EXPECT_EQ(str(hs->tables[3][0].name), "K");
  EXPECT_EQ(hs->tables[3][0].value, 9);
  const i32 teams[] = {0, 3, 3, 2, 1};
  for (i32 i = 0; i < 5; ++i) EXPECT_EQ(hs->tables[2][i].team, teams[i]) << str(hs->tables[2][i].name);
  // An insert lands where its value belongs, not by the file's order.
  Name sp("NEW");
  EXPECT_EQ(ZS_slotAs<i32(ZS_object*, i32, const ZS_string*)>(hs, high_scores_slotInsertSinglePlayer)(hs, 20, sp), 1);
  EXPECT_EQ(hs->lastInsert, 2);
}

TEST_F(HighScores, TheFileIsReadableByAllUnderTheUmask) {
  for (mode_t mask : {022, 077}) {
    const mode_t before = umask(mask);
    struct stat info {};
    const std::string file = written(start());
    umask(before);
    ASSERT_EQ(stat((dir / "scores.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644 & ~mask) << std::oct << mask;
    std::filesystem::remove(dir / "scores.txt");
  }
}

}  // namespace

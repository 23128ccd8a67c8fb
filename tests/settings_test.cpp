// The settings object and options.txt: reading, splitting lines, writing,
// and what survives a restart.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <limits>
#include <string>

#include "engine/script/script_helpers.h"
#include "engine/script/strings.h"
#include "game/world/settings.h"
#include "tests/support/temp_folder.h"

namespace {

// The length comes from ZS_str_len and not from a scan for the terminator, so a comparison covers
// exactly the characters the string counts.
std::string str(const ZS_string* s) { return std::string(s->chars(), ZS_str_len(s)); }

// Each test gets its own folder and makes it the current one, because options.txt is looked up by
// its bare name. dir stands before here because here is initialised from dir.path(), and members
// are destroyed in reverse order.
class Settings : public ::testing::Test {
 protected:
  kftest::TempFolder dir;
  kftest::ScopedCurrentFolder here{dir.path()};

  // Deleting a settings object writes its file. TearDown runs before here and dir are destroyed,
  // so a late write still lands in the test's folder.
  void TearDown() override { ZS_obj_delete_all(); }

  // The file has to exist before the init slot runs, because that is where it is read. Without an
  // argument the folder is left as it is, so a second start() reads what an earlier object wrote.
  settings* start(const std::string* file = nullptr) {
    if (file) kftest::writeFile(dir / "options.txt", *file);
    ZS_object* obj = ZS_obj_create(settings_class());
    return static_cast<settings*>(ZS_slotAs<ZS_object*(ZS_object*)>(obj, ZS_slotInit)(obj));
  }
  settings* startWith(const std::string& file) { return start(&file); }
  // Deleting the object writes the file.
  std::string written(settings* s) {
    // s must not be used after this; a test that needs its values reads them first or starts a new
    // object.
    ZS_obj_delete(s);
    return kftest::readFile(dir / "options.txt");
  }
};

struct ParseCase {
  const char* line;
  const char* key;
  i32 value;
  const char* text;
};

TEST_F(Settings, ParseLineSplitsKeyIntegerAndText) {
  // The number is built as value * 10 + digit, with 0 for a non-digit: "1a2" gives 1, 10, 102. It
  // uses the same ten characters the text keeps, so 12345678901 ends as 1234567890, and 9999999999
  // wraps at 32 bits to 1410065407.
  const ParseCase cases[] = {
      {"game_power            7\n", "game_power", 7, "7"},
      {"x -5\n", "x", 5, "-5"},                         // no sign
      {"x 1a2\n", "x", 102, "1a2"},                     // a non-digit is a zero digit
      {"x 100\n", "x", 100, "100"},
      {"name ABCDEFGHIJKLMN\n", "name", 0, "ABCDEFGHIJ"},  // the text keeps 10 characters
      {"x 12345678901\n", "x", static_cast<i32>(1234567890u), "1234567890"},
      {"x 9999999999\n", "x", static_cast<i32>(9999999999ull & 0xFFFFFFFFu), "9999999999"},
      {"nokey\n", "nokey", 0, "before"},                // no blank: text unchanged
      {"blanks   \n", "blanks", 0, "before"},           // nothing after the blanks
      {"x 42", "x", 4, "4"},                            // no final line feed: the last character is lost
  };
  settings* s = start();
  for (const ParseCase& c : cases) {
    ZS_stringOf<254> line, text;
    ZS_stringOf<64> key;
    line.init(), text.init(), key.init();
    ZS_str_set(line, c.line);
    ZS_str_set(text, "before");
    // The start values -1 and "before" show what a line touches: "nokey" leaves the text alone but
    // still sets the value to 0.
    i32 value = -1;
    settings_parseLine(s, line, key, &value, text);
    EXPECT_EQ(str(key), c.key) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
    EXPECT_EQ(str(text), c.text) << c.line;
  }
  // A line of one character changes nothing.
  ZS_stringOf<254> line, text;
  ZS_stringOf<64> key;
  line.init(), text.init(), key.init();
  ZS_str_set(line, "\n");
  ZS_str_set(key, "k");
  ZS_str_set(text, "t");
  i32 value = 9;
  // Unlike "nokey", which sets the key and zeroes the value, this line must leave all three
  // outputs as they were.
  settings_parseLine(s, line, key, &value, text);
  EXPECT_EQ(str(key), "k");
  EXPECT_EQ(value, 9);
  EXPECT_EQ(str(text), "t");
}

TEST_F(Settings, WithoutAFileEveryDefaultHolds) {
  settings* s = start();
  EXPECT_EQ(s->game_power, 5);
  EXPECT_EQ(s->language, 1);
  EXPECT_EQ(s->lok_spieler, 0);
  EXPECT_EQ(ZXrenderTexSize(), 2);
  // The first eight names are checked by shape only, one to eight capitals; slot 8 and those after
  // it start empty.
  for (i32 i = 0; i < 8; ++i) {
    EXPECT_EQ(s->mplControl[i], i);
    EXPECT_EQ(s->pl_bit[i], i);
    const std::string name = str(s->pl_name[i]);
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 8u);
    for (char c : name) EXPECT_TRUE(c >= 'A' && c <= 'Z') << name;
  }
  EXPECT_EQ(ZS_str_len(s->pl_name[8]), 0);
}

TEST_F(Settings, TheFileWrittenHasItsLayout) {
  settings* s = start();
  ZS_str_set(s->dxplay_spiel_name, "HOST");
  // 130 characters are far more than the ten a value keeps when it is read, so this shows what the
  // writer does with a long name.
  ZS_str_set(s->login_name, std::string(130, 'L').c_str());
  s->lok_spieler = 2;
  ZS_str_set(s->dxplay_name[1], "ZWEI");
  s->tbgs_team[0] = 3;
  const std::string out = written(s);
  const std::string reference = kftest::readFile(KF_SOURCE_DIR "/tests/reference/options_written.txt");
  // The reference was read before this write, so a changed layout still fails in the run that
  // updates it and passes in the next one. Only the presence of the variable counts, not its
  // value.
  if (std::getenv("KF_UPDATE_REFERENCES")) kftest::writeFile(KF_SOURCE_DIR "/tests/reference/options_written.txt", out);
  EXPECT_EQ(out, reference);
}

TEST_F(Settings, KeysAreMatchedExactlyAndNetworkLinesOnlyBelowTheCountReadSoFar) {
  // The count starts at 0, so slot 0 is refused for EARLY and accepted for LATE once lok_spieler
  // is 1; BEYOND needs a count of 2. Slots of pl_name end at 11, and the capital G makes
  // Game_power an unknown key, so the default 5 stays.
  settings* s = startWith(
      "3pl_name        DREI\n"
      "12pl_name       ZWOELF\n"
      "Game_power            3\n"
      "0dxplay_name    EARLY\n"
      "lok_spieler           1\n"
      "0dxplay_name    LATE\n"
      "1dxplay_name    BEYOND\n"
      "0tbgs_team      4\n"
      "polycount             1\n");
  EXPECT_EQ(str(s->pl_name[3]), "DREI");
  EXPECT_EQ(str(s->pl_name[11]), "");
  EXPECT_EQ(s->game_power, 5);
  EXPECT_EQ(str(s->dxplay_name[0]), "LATE");
  EXPECT_EQ(str(s->dxplay_name[1]), "");
  EXPECT_EQ(s->tbgs_team[0], 4);
  EXPECT_EQ(ZXrenderTexSize(), 1);
}

TEST_F(Settings, DifficultyOutsideOneToNineBecomesFive) {
  // A value out of range is replaced, not moved to the nearest limit: 12 becomes 5 and not 9.
  for (const char* value : {"0", "12", "9", "1"}) {
    settings* s = startWith(std::string("game_power            ") + value + "\n");
    const i32 expected = std::strcmp(value, "9") == 0 ? 9 : std::strcmp(value, "1") == 0 ? 1 : 5;
    EXPECT_EQ(s->game_power, expected) << value;
    ZS_obj_delete(s);
  }
}

TEST_F(Settings, HandEditedValuesAreHeldToTheRangesTheGameReads) {
  struct Case {
    const char* line;
    // A pointer to member lets one table check different fields.
    i32 settings::*field;
    i32 value;
  };
  // The switches turn every number above 1 here into 1, whereas a world out of range falls back to
  // 0 and not to the highest one.
  const Case cases[] = {
      {"useGrid               2\n", &settings::useGrid, 1},
      {"useGrid               0\n", &settings::useGrid, 0},
      {"polycount             3\n", &settings::polycount, 1},
      {"polycount             40\n", &settings::polycount, 1},
      {"cd_off                2\n", &settings::cd_off, 1},
      {"schraeg_verboten      2\n", &settings::schraeg_verboten, 1},
      {"levelchoose           7\n", &settings::levelchoose, 1},
      {"reset_controls        5\n", &settings::reset_controls, 1},
      {"netTestLevel          3\n", &settings::netTestLevel, 1},
      {"fast_test_tbgs        9\n", &settings::fast_test_tbgs, 1},
      {"eigene_sprache        1\nlanguage              7\n", &settings::language, 1},
      {"language              0\n", &settings::language, 0},
      {"eigene_sprache        4\n", &settings::eigene_sprache, 1},
      {"world                 9\n", &settings::mpWorld, 0},
      {"world                 5\n", &settings::mpWorld, 5},
      {"world                 4294967295\n", &settings::mpWorld, 0},  // wraps to -1
  };
  for (const Case& c : cases) {
    settings* s = startWith(c.line);
    EXPECT_EQ(s->*c.field, c.value) << c.line;
    ZS_obj_delete(s);
  }
  // A polycount of 40 lowers the texture size by one step only.
  settings* s = startWith("polycount             40\n");
  EXPECT_EQ(ZXrenderTexSize(), 1);
  // The file gets the held value 1, not the 40 that was read. The texture size is checked first
  // because written() deletes s.
  EXPECT_NE(written(s).find("polycount             1\n"), std::string::npos);
}

TEST_F(Settings, TheTextureSizeIsHeldToItsThreeSizes) {
  // Below the range the result is 0 and above it 2; the smallest i32 checks that the limit holds
  // at the far end too.
  const i32 cases[][2] = {{-38, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {std::numeric_limits<i32>::min(), 0}};
  for (const auto& c : cases) {
    ZXsetRenderTexSize(c[0]);
    EXPECT_EQ(ZXrenderTexSize(), c[1]) << c[0];
  }
  // This test makes no settings object, and the size lives outside of one, so it is put back by
  // hand.
  ZXsetRenderTexSize(2);
}

TEST_F(Settings, AHostileFileIsReadSafely) {
  std::string file = "lok_spieler           99\n";
  file += "login_name            " + std::string(600, 'x') + "\n";
  file += "point_limit           9999999999\n";
  file += "polycount             9999999999\n";
  // If the carriage return counted as a character of the value, it would be a zero digit and turn
  // 5 into 50.
  file += "round_limit 5\r\n";
  settings* s = startWith(file);
  // A count too high is lowered to the eight slots there are, not reset to 0.
  EXPECT_EQ(s->lok_spieler, 8);
  EXPECT_EQ(s->point_limit, static_cast<i32>(9999999999ull & 0xFFFFFFFFu));
  EXPECT_EQ(s->round_limit, 5);  // CR LF is a line end, not a digit
  EXPECT_EQ(str(s->login_name), std::string(10, 'x'));
  // Writing it again with eight network slots is whole.
  const std::string out = written(s);
  EXPECT_NE(out.find("7tbgs_team       0\n"), std::string::npos);
  // The last line needs its line feed, since a line without one loses its last character when
  // read.
  EXPECT_EQ(out.back(), '\n');
}

TEST_F(Settings, WhatIsWrittenIsReadBack) {
  settings* s = start();
  s->useGrid = 1;
  s->game_power = 7;
  s->mpWorld = 4;
  s->point_limit = 250;
  s->eigene_sprache = 1;
  s->language = 0;
  // A count of 3 is what lets slot 2 of tbgs_name be read back, because network lines at or above
  // the count are skipped.
  s->lok_spieler = 3;
  ZS_str_set(s->pl_name[10], "ZEHNTER");
  s->pl_saved[10] = 1;
  ZS_str_set(s->mpl_name[7], "SIEBEN");
  ZS_str_set(s->tbgs_name[2], "NETZ");
  ZS_str_set(s->channel_name, "KANAL");
  ZS_str_set(s->pl_name[0], "ELFZEICHENX");  // 11 characters come back as 10
  written(s);
  // No text is passed, so t reads the file that deleting s has just written.
  settings* t = start();
  EXPECT_EQ(t->useGrid, 1);
  EXPECT_EQ(t->game_power, 7);
  EXPECT_EQ(t->mpWorld, 4);
  EXPECT_EQ(t->point_limit, 250);
  EXPECT_EQ(t->eigene_sprache, 1);
  EXPECT_EQ(t->language, 0);
  EXPECT_EQ(t->lok_spieler, 3);
  EXPECT_EQ(str(t->pl_name[10]), "ZEHNTER");
  EXPECT_EQ(t->pl_saved[10], 1);
  EXPECT_EQ(str(t->mpl_name[7]), "SIEBEN");
  EXPECT_EQ(str(t->tbgs_name[2]), "NETZ");
  EXPECT_EQ(str(t->channel_name), "KANAL");
  EXPECT_EQ(str(t->pl_name[0]), "ELFZEICHEN");
  // Empty names stay empty (their lines have no value and follow numbers).
  EXPECT_EQ(str(t->pl_name[8]), "");
  EXPECT_EQ(str(t->pl_name[11]), "");
  EXPECT_EQ(str(t->mpl_name[0]), "");
}

TEST_F(Settings, OptionsFileIsReadableByAllUnderTheUmask) {
  // The mask belongs to the whole process and acts when a file is created, so it is set before the
  // write into the empty folder and put back straight after.
  const mode_t before = umask(027);
  written(start());
  umask(before);
  struct stat info {};
  ASSERT_EQ(stat((dir / "options.txt").c_str(), &info), 0);
  // 0666 without the bits of 027 leaves 0640.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace

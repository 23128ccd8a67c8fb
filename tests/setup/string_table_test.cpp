#include <gtest/gtest.h>

#include "setup/format_check.h"
#include "setup/setup_inf.h"
#include "setup/string_table.h"
#include "setup_test_support.h"

namespace {

class StringTable : public SetupTest {};

TEST_F(StringTable, DefaultsAndWhatCountsAsDefined) {
  EXPECT_STREQ(getString(11), "Next >");
  EXPECT_STREQ(getString(7), "Halmberg");
  EXPECT_STREQ(getString(3), "");
  EXPECT_FALSE(hasString(2));  // default that does not count
  EXPECT_FALSE(hasString(7));
  EXPECT_TRUE(hasString(5));
  EXPECT_TRUE(hasString(10));
  EXPECT_FALSE(hasString(20));  // no default
  EXPECT_FALSE(hasString(999));
  defineString(2, "Knallfix");
  EXPECT_TRUE(hasString(2));
  ResetStringTable();
  EXPECT_FALSE(hasString(2));
  EXPECT_STREQ(getString(2), "Setup");

  EXPECT_EQ(FatalText([] { getString(20); }), "getString: undefined string 20");
  EXPECT_EQ(FatalText([] { getString(0); }), "getString: invalid range");
  EXPECT_EQ(FatalText([] { hasString(1000); }), "hasString: invalid range");
  EXPECT_EQ(FatalText([] { defineString(-1, "x"); }), "defineString: invalid range");
}

TEST_F(StringTable, DefaultFormatsFitTheirUse) {
  for (int id = 1; id <= kSetupStringCount; ++id) {
    const char* expected = ExpectedConversions(id);
    if (expected && hasString(id)) {
      EXPECT_TRUE(ConversionsMatch(getString(id), expected)) << id;
    }
  }
}

struct LineCase {
  const char* line;
  int id;
  const char* text;   // the text of id afterwards, or null
  const char* fatal;  // the fatal text, or null
};

// English user throughout.
const LineCase kLineCases[] = {
    {R"(s100:en="plain")", 100, "plain", nullptr},
    {R"(s100:EN="any case")", 100, "any case", nullptr},
    {R"(s100:*="any language")", 100, "any language", nullptr},
    {R"(s100:en="say \"hi\"")", 100, "say \"hi\"", nullptr},
    {R"(s100:en="a\nb\tc\\d\qe")", 100, "a\nb\tc\\dqe", nullptr},
    {R"(s100:en="text" anything after it)", 100, "text", nullptr},
    {R"(s100:en="")", 100, "", nullptr},
    {R"(s100:en="cut ~ here")", 0, nullptr, "SETUP.INF invalid: s100:en=\"cut "},
    {R"(s100:xx="x")", 0, nullptr, "SETUP.INF invalid: s100:xx=\"x\""},
    {R"(s100:="x")", 0, nullptr, "SETUP.INF invalid: s100:=\"x\""},
    {R"(s0100:en="x")", 0, nullptr, "SETUP.INF invalid: s0100:en=\"x\""},
    {R"(s100en="x")", 0, nullptr, "SETUP.INF invalid: s100en=\"x\""},
    {R"(s100:en)", 0, nullptr, "SETUP.INF invalid: s100:en"},
    {R"(s100:en=x)", 0, nullptr, "SETUP.INF invalid: s100:en=x"},
    {R"(s100:en= "x")", 0, nullptr, "SETUP.INF invalid: s100:en= \"x\""},
    {R"(s100:en="open)", 0, nullptr, "SETUP.INF invalid: s100:en=\"open"},
    {R"(s100:en="escaped end\")", 0, nullptr, "SETUP.INF invalid: s100:en=\"escaped end\\\""},
    {R"(s:en="x")", 0, nullptr, "SETUP.INF invalid: s:en=\"x\""},
    {R"(s1000:en="x")", 0, nullptr, "defineString: invalid range"},
    {R"(s99999999999:en="x")", 0, nullptr, "defineString: invalid range"},
    {R"(t100:en="x")", 0, nullptr, "SETUP.INF invalid: t100:en=\"x\""},
    // strings that are used as formats
    {R"(s25:en="Create '%s'?")", 25, "Create '%s'?", nullptr},
    {R"(s25:en="%s and %s")", 0, nullptr, "defineString: string 25 must have the conversions %s"},
    {R"(s25:en="no conversion")", 0, nullptr, "defineString: string 25 must have the conversions %s"},
    {R"(s31:en="V%i.%i")", 31, "V%i.%i", nullptr},
    {R"(s31:en="V%s.%i")", 0, nullptr, "defineString: string 31 must have the conversions %i %i"},
    {R"(s32:en="%d.%d %i.%i")", 32, "%d.%d %i.%i", nullptr},
    {R"(s33:en="%i.%i %i")", 0, nullptr, "defineString: string 33 must have the conversions %i %i %i %i"},
    {R"(s42:en="%s %i %i %i")", 42, "%s %i %i %i", nullptr},
    {R"(s43:en="%i %s %i %i")", 0, nullptr, "defineString: string 43 must have the conversions %s %i %i %i"},
    {R"(s41:en="%s %i %i %li")", 0, nullptr, "defineString: string 41 must have the conversions %s %i %i %i"},
    {R"(s45:en="%5s")", 0, nullptr, "defineString: string 45 must have the conversions %s"},
    {R"L(s54:en="%i%% (%i/%i)")L", 54, "%i%% (%i/%i)", nullptr},
    {R"(s54:en="%i%% of %i")", 0, nullptr, "defineString: string 54 must have the conversions %i %i %i"},
    {R"(s72:en="%n%s")", 0, nullptr, "defineString: string 72 must have the conversions %s"},
    {R"(s74:en="ends in %")", 0, nullptr, "defineString: string 74 must have the conversions %s"},
    // a line that takes no effect on this machine is checked as well
    {R"(s71:de="%i")", 0, nullptr, "defineString: string 71 must have the conversions %s"},
    {R"(s200:en="100%s %n free")", 200, "100%s %n free", nullptr},  // no format use
};

TEST_F(StringTable, StringLines) {
  for (const LineCase& c : kLineCases) {
    SetUp();
    std::string fatal = FatalText([&] { ParseSetupInfText(std::string(c.line) + "\r\n"); });
    if (c.fatal != nullptr) {
      EXPECT_EQ(fatal, c.fatal) << c.line;
    } else {
      EXPECT_EQ(fatal, "") << c.line;
      EXPECT_STREQ(getString(c.id), c.text) << c.line;
    }
  }
}

std::string stringAfter(u32 language, const std::string& file, int id) {
  ResetStringTable();
  SetSetupLanguage(language);
  ParseSetupInfText(file);
  return hasString(id) || id == 10 ? getString(id) : "(undefined)";
}

TEST_F(StringTable, LanguageDecidesWhichLineTakesEffect) {
  const u32 german = 7, english = 9, french = 12, polish = 21;
  // a default that counts is replaced by the user's language only
  std::string star10 = InfLines({R"(s10:*="Programs")"});
  EXPECT_EQ(stringAfter(german, star10, 10), "Start menu");
  std::string de10 = InfLines({R"(s10:de="Startmenü")"});
  EXPECT_EQ(stringAfter(german, de10, 10), "Startmenü");
  EXPECT_EQ(stringAfter(english, de10, 10), "Start menu");
  // a default that does not count: the first line of any language, then the user's
  std::string two = InfLines({R"(s2:en="English")", R"(s2:de="Deutsch")"});
  EXPECT_EQ(stringAfter(english, two, 2), "English");
  EXPECT_EQ(stringAfter(german, two, 2), "Deutsch");
  EXPECT_EQ(stringAfter(french, two, 2), "English");
  // no default: the same, and a later line of another language changes nothing
  std::string three = InfLines({R"(s300:fr="F")", R"(s300:de="D")", R"(s300:*="any")"});
  EXPECT_EQ(stringAfter(german, three, 300), "D");
  EXPECT_EQ(stringAfter(polish, three, 300), "F");
  // the user's language replaces an earlier line of its own language, too
  std::string twice = InfLines({R"(s301:de="eins")", R"(s301:DE="zwei")"});
  EXPECT_EQ(stringAfter(german, twice, 301), "zwei");
  EXPECT_EQ(stringAfter(english, twice, 301), "eins");
  // every one of the seven names
  for (auto [name, id] : {std::pair{"de", 7}, {"fr", 12}, {"en", 9}, {"nl", 19}, {"pl", 21},
                          {"it", 16}, {"sp", 10}}) {
    std::string lines = InfLines({std::string("s302:") + name + "=\"mine\""});
    EXPECT_EQ(stringAfter(id, lines, 302), "mine") << name;
    EXPECT_EQ(stringAfter(id, InfLines({R"(s302:*="any")"}) + lines, 302), "mine") << name;
  }
}

TEST_F(StringTable, TextBlocks) {
  const std::string deg = "\xB0";
  // line breaks become blanks, except after a line that ends with an escape;
  // "~" and quotes are text; what follows the closing mark is a line of its own
  std::string file = "s100:en=" + deg + "this part is not used\r\n" +
                     "First line\\n\r\n" + "second ~ \"quoted\"\r\n" + "third\\tend" + deg +
                     "  s101:en=\"after\"\r\n";
  ParseSetupInfText(file);
  EXPECT_STREQ(getString(100), "First line\nsecond ~ \"quoted\" third\tend");
  EXPECT_STREQ(getString(101), "after");

  // a block without its closing mark runs to the end of the file
  ResetStringTable();
  ParseSetupInfText("s100:en=" + deg + "\r\nto the\r\nend");
  EXPECT_STREQ(getString(100), "to the end");

  // a block of another language is read past all the same
  ResetStringTable();
  ParseSetupInfText("s10:de=" + deg + "\r\ns10:en=\"not a line\"" + deg + "\r\ns11:en=\"Go\"\r\n");
  EXPECT_STREQ(getString(10), "Start menu");
  EXPECT_STREQ(getString(11), "Go");
}

TEST_F(StringTable, LineFeedsAloneEndNoLine) {
  ParseSetupInfText("s1:*=\"first\"\ns2:*=\"second\"\n");
  EXPECT_STREQ(getString(1), "first");
  EXPECT_FALSE(hasString(2));
}

}  // namespace

/*
 * Checks how setup.inf is found, split into lines, unscrambled and turned into strings and
 * commands. The parser fills a process-wide string table and command list, which the tests read
 * back through getString, hasString and SetupCommands. A test that parses more than once calls
 * SetUp in between to start from empty tables. Fatal errors come back as text through FatalText,
 * and the scramble tool runs as a process of its own. The last test walks through the shipped
 * script and checks that its labels and strings exist.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "setup/commands.h"
#include "setup/setup_inf.h"
#include "setup/string_table.h"
#include "setup_test_support.h"
#include "tools/infscramble/inf_scrambler.h"

namespace {

class SetupInfFile : public SetupTest {};

const std::string kOurSetupInf = std::string(KF_SOURCE_DIR) + "/data/setup/setup.inf";

TEST_F(SetupInfFile, MissingFileAndTooLongBase) {
  TempFolder folder;
  EXPECT_EQ(FatalText([&] { ParseSetupInf(folder.path()); }), "ParseSetupInf: SETUP.INF not found");
  std::filesystem::create_directory(folder.file("setup.inf"));  // a folder is no file
  EXPECT_EQ(FatalText([&] { ParseSetupInf(folder.path()); }), "ParseSetupInf: SETUP.INF not found");
  // The folder doesn't exist either, so this message shows that the length of the base path is
  // checked before the file is looked for.
  EXPECT_EQ(FatalText([] { ParseSetupInf("/" + std::string(290, 'x')); }),
            "ParseSetupInf: pBasePath too long");
}

TEST_F(SetupInfFile, NameInAnyCase) {
  TempFolder folder;
  folder.write("SETUP.INF", InfLines({R"(s1:*="found")"}));
  ParseSetupInf(folder.path());
  EXPECT_STREQ(getString(1), "found");
}

TEST_F(SetupInfFile, LineSplitting) {
  TempFolder folder;
  // CR alone, CR LF and runs of them end lines; blanks and tabs in front are
  // skipped; comments, empty lines and blank lines are nothing
  folder.write("setup.inf",
               "~ a comment\r \t s1:*=\"one\" ~ comment\r\r\n\n\r\t\r\n"
               "ced=1\rc5:ju:5,5,5\r\n  \r\n\ts2:*=\"two\"");
  ParseSetupInf(folder.path());
  EXPECT_STREQ(getString(1), "one");
  EXPECT_STREQ(getString(2), "two");
  // "ced=1" has no label, and its type letter e is consumed, which leaves "d=1". "c5:ju:5,5,5"
  // carries label 5. It would jump to itself, but nothing runs here. The s2 line has no line end
  // and still counts.
  ASSERT_EQ(SetupCommands().size(), 2u);
  EXPECT_EQ(SetupCommands()[0].argument, "d=1");
  EXPECT_EQ(SetupCommands()[1].label, 5);

  // a zero byte ends the text
  SetUp();
  // The explicit length keeps the zero byte in the middle, where a plain conversion from char*
  // would stop. The 1 taken off is the literal's own terminating zero.
  const char withZero[] = "s1:*=\"before\"\r\n\0s2:*=\"after\"\r\n";
  ParseSetupInfText(std::string(withZero, sizeof withZero - 1));
  EXPECT_STREQ(getString(1), "before");
  EXPECT_FALSE(hasString(2));

  // A good command in front doesn't help: the first line that is no known form ends the parse, and
  // the text names just that line.
  EXPECT_EQ(FatalText([] { ParseSetupInfText(InfLines({"ced=1", "x=1"})); }),
            "SETUP.INF invalid: x=1");
}

// Runs the scramble tool; its exit code.
int runTool(const std::string& mode, const std::string& in, const std::string& out) {
  std::string command = std::string(KF_BINARY_DIR) + "/infscramble " + mode + " '" + in + "' '" +
                        out + "' 2>/dev/null";
  int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code. A tool killed by a signal gives -1, which
  // matches neither the 0 nor the 1 that the tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Strings 1 to 999 and the commands as one text, to compare two readings.
std::string tableDump() {
  std::string dump;
  // Ids without a string are left out, so two dumps also differ when one reading lacks a string
  // that the other has.
  for (int id = 1; id <= kSetupStringCount; ++id)
    if (hasString(id)) dump += std::to_string(id) + "=" + getString(id) + "\n";
  for (const SetupCommand& c : SetupCommands())
    dump += std::to_string(c.label) + "/" + std::to_string(static_cast<int>(c.type)) + "/" +
            c.argument + "\n";
  return dump;
}

TEST_F(SetupInfFile, ScrambledRoundTripThroughTheTool) {
  TempFolder plain, scrambled;
  std::string original = ReadBytes(kOurSetupInf);
  ASSERT_FALSE(original.empty());
  plain.write("setup.inf", original);
  ASSERT_EQ(runTool("scramble", plain.file("setup.inf"), scrambled.file("setup.inf")), 0);

  std::string bytes = ReadBytes(scrambled.file("setup.inf"));
  // Scrambling keeps the length and puts one byte, 0x1C, in front.
  ASSERT_EQ(bytes.size(), original.size() + 1);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x1C);
  EXPECT_EQ(bytes, ScrambleSetupInf(original));
  EXPECT_EQ(bytes.find("Knallfix"), std::string::npos);

  for (u32 language : {7u, 9u}) {
    SetUp();
    // SetUp sets the language back to 9, so the choice must follow it. It must also come before
    // the parse, which picks the texts by language.
    SetSetupLanguage(language);
    ParseSetupInf(plain.path());
    std::string fromPlain = tableDump();
    SetUp();
    SetSetupLanguage(language);
    ParseSetupInf(scrambled.path());
    EXPECT_EQ(tableDump(), fromPlain);
  }

  ASSERT_EQ(runTool("unscramble", scrambled.file("setup.inf"), plain.file("back.inf")), 0);
  EXPECT_EQ(ReadBytes(plain.file("back.inf")), original);
  // the tool refuses to scramble twice or to unscramble a plain file
  EXPECT_EQ(runTool("scramble", scrambled.file("setup.inf"), plain.file("x")), 1);
  EXPECT_EQ(runTool("unscramble", plain.file("setup.inf"), plain.file("x")), 1);
}

std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t pos = 0;
  // Empty parts are kept: "5,,7" gives "5", "" and "7", and an empty text gives one empty part.
  for (size_t next; (next = text.find(at, pos)) != std::string::npos; pos = next + 1)
    parts.push_back(text.substr(pos, next - pos));
  parts.push_back(text.substr(pos));
  return parts;
}

// The value after "=" of an entry "x=value", or the whole entry.
std::string valueOf(const std::string& entry) { return entry.substr(entry.find('=') + 1); }

TEST_F(SetupInfFile, OurSetupInfIsWhole) {
  // ParseSetupInf takes the folder and looks for the file itself, so the name is cut off.
  const std::string base = kOurSetupInf.substr(0, kOurSetupInf.rfind('/'));
  for (u32 language : {7u, 9u, 12u}) {
    SetUp();
    SetSetupLanguage(language);
    ParseSetupInf(base);
    EXPECT_STREQ(getString(2), "Knallfix");
    for (const SetupCommand& c : SetupCommands()) {
      bool jump = c.type == SetupCommandType::jump || c.type == SetupCommandType::languageJump;
      if (!jump && c.type != SetupCommandType::dialog) continue;
      // every label that is a target of a jump or a page button exists
      for (const std::string& entry : split(c.argument.substr(c.argument.rfind(':') + 1), ',')) {
        // Targets stand after the last colon. Without a colon rfind gives npos, and npos + 1 wraps
        // to 0, so the whole argument is split. A page button "x=120" yields "120", a jump's plain
        // "120" stays as it is.
        std::string target = valueOf(entry);
        // Entries that don't begin with a digit name no label, and std::stoi would throw on them.
        if (target.empty() || target[0] < '0' || target[0] > '9') continue;
        EXPECT_NE(FindLabelledCommand(std::stoi(target)), kNoCommand) << c.text;
      }
      if (jump) continue;
      // every string that a page shows exists
      for (const std::string& entry : split(split(c.argument, ':').at(1), ',')) {
        // A page's strings are in the second colon field; at(1) throws when that is missing. atoi
        // gives 0 for text that is no number, so such entries drop out below.
        int id = std::atoi(valueOf(entry).c_str());
        if (id > 0) {
          EXPECT_EQ(FatalText([&] { getString(id); }), "") << c.text;
        }
      }
    }
  }
  // the German texts were picked on a German system
  SetUp();
  SetSetupLanguage(7);
  ParseSetupInf(base);
  EXPECT_STREQ(getString(11), "Weiter >");
  // Umlauts are single bytes, \xF6 here. The literal is split after it because the c that follows
  // is a hex digit and would be read as part of the escape.
  EXPECT_STREQ(getString(3), "Bomben, Bl\xF6""cke und ein Raster");
  EXPECT_STREQ(getString(200),
               "Willkommen bei Knallfix!\n\nSetup kopiert das Spiel auf Ihren Computer und legt "
               "einen Eintrag im Startmen\xFC an. Klicken Sie auf \"Weiter >\", um fortzufahren, "
               "oder auf \"Abbrechen\", um Setup zu verlassen.");
}

}  // namespace

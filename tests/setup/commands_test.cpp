/*
 * Checks how single setup commands are parsed and how jumps and assignments run. ParseCommandLine
 * gets a command without its leading "c"; the other tests send whole lines through
 * ParseSetupInfText and then call RunCommand with an index into the command list. RunCommand runs
 * one command and returns the index to go on with, so a jump is judged by that number and an
 * assignment by the variables it leaves. The list, the variables and the language outlive a call,
 * so the order of the steps within a test matters.
 */
#include <gtest/gtest.h>

#include "setup/command_runner.h"
#include "setup/commands.h"
#include "setup/setup_inf.h"
#include "setup_test_support.h"

namespace {

using T = SetupCommandType;

class Commands : public SetupTest {};

struct ParseCase {
  const char* text;  // a command line without its "c"
  i32 label;
  T type;
  const char* argument;
};

// Label 0 means that the line has none. The argument is what follows the letters that choose the
// type, except that run keeps its own letter, as in "xdx,".
const ParseCase kValid[] = {
    {"d100:0=1:5=20", 0, T::dialog, "100:0=1:5=20"},
    {"5:ea=1", 5, T::assign, "a=1"},
    {"ju:1,2,3", 0, T::jump, "u:1,2,3"},
    {"Jen:1,2", 0, T::languageJump, "en:1,2"},
    {"lc", 0, T::clearLists, ""},
    {"lc12", 0, T::clearLists, "12"},
    {"l3\"*.kfz\"", 0, T::addFiles, "3\"*.kfz\""},
    {"ld1P", 0, T::listDestination, "1P"},
    {"lr", 0, T::copyLists, ""},
    {"mM+\"\\K\"=P", 0, T::menuLink, "M+\"\\K\"=P"},
    {"r\"a\"=P", 0, T::registryValue, "\"a\"=P"},
    {"X\"\",\"\"", 0, T::run, "X\"\",\"\""},
    {"xdx,", 0, T::run, "xdx,"},
    {"cdP", 0, T::deleteFiles, "P"},
    {"12:cdP", 12, T::deleteFiles, "P"},
    {"cuP", 0, T::removeDir, "P"},
    {"ctP", 0, T::deleteTree, "P"},
    {"cr", 0, T::removeRegistry, ""},
    {"cmM", 0, T::removeMenuLink, "M"},
    {"cs", 0, T::selfDelete, ""},
    {"2147483647:csjunk", 2147483647, T::selfDelete, ""},
    {"n\"K\"=P", 0, T::desktopLink, "\"K\"=P"},
    {"cn\"K\"", 0, T::removeDesktopLink, "\"K\""},
};

// A written label runs from 1 to 2147483647 without leading zeros; 0 is refused because it marks
// an unlabelled command.
const char* const kInvalid[] = {
    "", "q", "E", "D", "l", "l0\"x\"", "lx", "c", "cq", "0:ea=1", "05:ea=1", "5ea=1", "5:",
    "2147483648:ea=1", "99999999999:ea=1", ":ea=1",
};

TEST_F(Commands, ParseCommandLine) {
  for (const ParseCase& c : kValid) {
    ClearSetupCommands();
    ASSERT_TRUE(ParseCommandLine(c.text)) << c.text;
    const SetupCommand& command = SetupCommands().back();
    EXPECT_EQ(command.label, c.label) << c.text;
    EXPECT_EQ(command.type, c.type) << c.text;
    EXPECT_EQ(command.argument, c.argument) << c.text;
  }
  ClearSetupCommands();
  for (const char* text : kInvalid) EXPECT_FALSE(ParseCommandLine(text)) << text;
  EXPECT_TRUE(SetupCommands().empty());
  // An error found while parsing quotes the whole line; one found while running quotes it without
  // the first "c".
  EXPECT_EQ(FatalText([] { ParseSetupInfText("ccq\r\n"); }), "SETUP.INF invalid: ccq");
}

// Parses the lines and runs command index; the index it goes on with.
size_t stepFrom(size_t index) {
  SetupStepResult step = RunCommand(index);
  EXPECT_EQ(step.kind, SetupStepResult::Kind::next);
  return step.next;
}

TEST_F(Commands, JumpsBySign) {
  ParseSetupInfText(InfLines({"cjx:10,20,30", "c10:ea=1", "c20:ea=2", "c30:ea=3", "c20:ea=4"}));
  // Negative, zero and positive take the first, second and third target. Label 20 occurs twice and
  // the first one wins, index 2 and not 4.
  for (auto [x, next] : {std::pair{-5, 1u}, {0, 2u}, {7, 3u}}) {
    IntVariable('x') = x;
    EXPECT_EQ(stepFrom(0), next) << x;
  }
  // the expression may hold ":" in a literal and "," in $b; the targets come after it
  SetUp();
  ParseSetupInfText(InfLines({"c1:ea=0", "c2:j\"a:b\"+1:1,,2", "cj5+:,1,2", "c9:ea=1"}));
  EXPECT_EQ(stepFrom(1), 2u);  // a text has the number 0: the empty field, the first unlabelled
  EXPECT_EQ(stepFrom(2), 1u);  // 5 and a missing operand: positive
}

TEST_F(Commands, JumpFailures) {
  ParseSetupInfText(InfLines({"cj1:5,6,40", "cj1:5,6", "cj1", "c5:ea=1"}));
  EXPECT_EQ(FatalText([] { RunCommand(0); }), "Line 40 unknown");
  EXPECT_EQ(FatalText([] { RunCommand(1); }), "SETUP.INF invalid: j1:5,6");
  EXPECT_EQ(FatalText([] { RunCommand(2); }), "SETUP.INF invalid: j1");
  EXPECT_EQ(FatalText([] { JumpTarget(7, "line %i unknown"); }), "line 7 unknown");
  // Label 5 sits behind the three jumps, hence index 3.
  EXPECT_EQ(JumpTarget(5, "line %i unknown"), 3u);
}

TEST_F(Commands, JumpsByLanguage) {
  ParseSetupInfText(InfLines({"cea=0", "c10:Jen:30,20", "c20:Jde:,30", "cJEN:10,20", "cJ*:10,20",
                              "cJe", "cJen10,20", "c30:ea=1"}));
  // With 9 the "en" line takes its first target and the "de" line its second, both label 30 at
  // index 7; with 7 it is the other way round.
  SetSetupLanguage(9);
  EXPECT_EQ(stepFrom(1), 7u);
  EXPECT_EQ(stepFrom(2), 7u);
  SetSetupLanguage(7);
  EXPECT_EQ(stepFrom(1), 2u);
  EXPECT_EQ(stepFrom(2), 0u);  // empty target: the first command without a label
  EXPECT_EQ(FatalText([] { RunCommand(3); }), "Lng EN:10,20 unknown");
  EXPECT_EQ(FatalText([] { RunCommand(4); }), "Lng *:10,20 unknown");
  EXPECT_EQ(FatalText([] { RunCommand(5); }), "Lng e unknown");
  EXPECT_EQ(FatalText([] { RunCommand(6); }), "SETUP.INF invalid: Jen10,20");
}

TEST_F(Commands, Assignments) {
  SetTextVariable('A', "old");
  SetTextVariable('B', "new");
  ParseSetupInfText(InfLines({"cea=7/0", "ceA=A+\"\\x\"", "ceB=B+A", "ceA=B+A", "ce1=5",
                              "ceb", "ceC=5", "cez=a*a-0x10"}));
  // The commands run in order because later ones read earlier results: 7/0 leaves 7 in a, so z is
  // 7*7-16 = 33. "e1=5" and "eb" change nothing checked here and still go on to the next command.
  for (size_t i = 0; i < SetupCommands().size(); ++i) EXPECT_EQ(stepFrom(i), i + 1);
  EXPECT_EQ(IntVariable('a'), 7);
  EXPECT_EQ(IntVariable('b'), 0);
  EXPECT_EQ(IntVariable('z'), 33);
  EXPECT_EQ(TextVariable('B'), "newold\\x");
  // the result goes into A as it grows, so the second operand reads it
  EXPECT_EQ(TextVariable('A'), "newold\\xnewold\\x");
  EXPECT_EQ(TextVariable('C'), "");  // a number gives no text
}

}  // namespace

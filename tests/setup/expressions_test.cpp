/*
 * Checks the setup's expression evaluator in two layers: a table of expressions with the number,
 * text and stop position each must give, then the $b archive lookup run through the same
 * evaluator. The fixtures build on each other: Expressions gives a, b, P and B known values before
 * each test, and ArchiveTest adds a temporary folder and has(), which turns a file and an id into
 * a $b call. Variables are shared state, and has() overwrites F on each call.
 */
#include <gtest/gtest.h>

#include <limits>

#include "archive_fixture.h"
#include "setup/expressions.h"
#include "setup/variables.h"
#include "setup_test_support.h"

namespace {

class Expressions : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    IntVariable('a') = 2;
    IntVariable('b') = 3;
    SetTextVariable('P', "/opt/kf");
    SetTextVariable('B', "b");
  }
};

struct Case {
  const char* expression;
  i32 number;
  const char* text;  // the text result
  size_t stop;       // where evaluation stopped
};

constexpr i32 kMin = std::numeric_limits<i32>::min();

// Malformed input is no error: evaluation keeps what it has and reports where it stopped. "7/0"
// keeps the 7, "08" reads an octal 0 and stops at the 8, and "(5+)*2" stops at index 3, the
// closing parenthesis, so the *2 is never applied. Number and text are separate results: in
// "\"a\"+1+a" the numbers join the text as digits, giving "a12", while the number stays 0.
const Case kCases[] = {
    {"0x10+010", 24, "", 8},
    {"7/0", 7, "", 3},
    {"7/2", 3, "", 3},
    {"-7/2", -3, "", 4},
    {"2+3*4", 14, "", 5},
    {"(2+3)*4", 20, "", 7},
    {"10-2-3", 5, "", 6},
    {"2*3+4*5", 26, "", 7},
    {"a*b-a/b", 6, "", 7},
    {"3+-2", 1, "", 4},
    {"+9", 9, "", 2},
    {"2147483647+1", kMin, "", 12},
    {"-2147483648/-1", kMin, "", 14},
    {"0xffffffff", -1, "", 10},
    {"0XA000F000", static_cast<i32>(0xa000f000u), "", 10},
    {"0777", 511, "", 4},
    {"08", 0, "", 1},
    {"0x", 0, "", 1},
    {"5+", 5, "", 2},
    {"5+:1,2", 5, "", 2},
    {"5*(2", 10, "", 4},
    {"(5+)*2", 5, "", 3},
    {"5 +1", 5, "", 1},
    {"", 0, "", 0},
    {"-", 0, "", 0},
    {"?1", 0, "", 0},
    // texts
    {"P+\"\\kf.bit\"", 0, "/opt/kf\\kf.bit", 11},
    {"P-1", -1, "/opt/kf", 3},
    {"P*2/0", 0, "/opt/kf", 5},
    {"2-P", 2, "", 3},
    {"\"a\"+\"b\"+B", 0, "abb", 9},
    {"\"a\"+1+a", 0, "a12", 7},
    {"1+\"a\"", 1, "a", 5},
    {"\"x\"+(1+2)", 0, "x3", 9},
    {"(\"a\"+B)+\"c\"", 0, "abc", 11},
    {"\"a:b\":rest", 0, "a:b", 5},
    {"\"open", 0, "open", 5},
    {"Q", 0, "", 1},
    // $b that does not fit its shape stops right after the "$"
    {"1+$b(\"x\",\"f\")", 1, "", 3},
    {"$b(1,2)", 0, "", 1},
    {"$b(1,\"f\"", 0, "", 1},
    {"$c(1)", 0, "", 1},
};

TEST_F(Expressions, Values) {
  for (const Case& c : kCases) {
    // Both outputs start with values no case expects, so a result that is left unwritten fails the
    // comparison.
    std::string text = "stale";
    i32 number = 12345;
    size_t stop = EvalExpression(c.expression, &text, kSetupVariableSize, &number);
    EXPECT_EQ(number, c.number) << c.expression;
    EXPECT_EQ(text, c.text) << c.expression;
    EXPECT_EQ(stop, c.stop) << c.expression;
  }
}

TEST_F(Expressions, TextsAreCutToTheirResult) {
  std::string literal = "\"" + std::string(1500, 'x') + "\"";
  std::string text;
  EvalExpression(literal, &text, kSetupVariableSize, nullptr);
  // The size passed in counts one place more than the text may use, so a limit of 4 leaves three
  // characters, "/op".
  EXPECT_EQ(text.size(), kSetupVariableSize - 1);
  EvalExpression(literal, &text, kSetupArgumentSize, nullptr);
  EXPECT_EQ(text.size(), kSetupArgumentSize - 1);
  EvalExpression("P+P", &text, 4, nullptr);
  EXPECT_EQ(text, "/op");

  // growing a variable out of itself stays within the variable
  SetTextVariable('A', std::string(999, 'y'));
  std::string sum = "A";
  for (int i = 0; i < 2000; ++i) sum += "+A+1";
  // The destination is also the operand, read 2001 times here. A is full with 999 characters
  // already, so nothing appended may show, and reading it must not see a half-written result.
  EvalExpression(sum, &TextVariable('A'), kSetupVariableSize, nullptr);
  EXPECT_EQ(TextVariable('A'), std::string(999, 'y'));
}

TEST_F(Expressions, NestingIsBounded) {
  auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
  i32 number = 0;
  // 64 levels are read to the end: 64 + 1 + 64 = 129 characters. Deeper nesting stops at index 64,
  // the 65th opening parenthesis, with the number 0 instead of recursing further.
  EXPECT_EQ(EvalExpression(nested(64), nullptr, 0, &number), 129u);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(EvalExpression(nested(100000), nullptr, 0, &number), 64u);
  EXPECT_EQ(number, 0);
}

class ArchiveTest : public Expressions {
 protected:
  TempFolder folder;

  // $b(id, file) as the interpreter evaluates it.
  i32 has(const std::string& file, const std::string& id) {
    SetTextVariable('F', file);
    // -1 is neither answer of $b, so an evaluation that sets no number can't pass for true or
    // false.
    i32 number = -1;
    EvalExpression("$b(" + id + ",F)", nullptr, 0, &number);
    return number;
  }
};

TEST_F(ArchiveTest, BothHeadersAndAnAppendedArchive) {
  using namespace archive_fixture;
  const std::vector<u32> ids = {0x10001002u, 0xa000f000u, 0xffff0400u};
  // The "\x7f" literal is closed before ELF because E and F are hex digits and would be taken into
  // the escape.
  std::string files[] = {
      folder.write("short.bit", ShortArchive(ids)),
      folder.write("long.bit", LongArchive(ids)),
      folder.write("kfgame", Appended("\x7f" "ELF and the program's own bytes", LongArchive(ids))),
      folder.write("short-in-exe", Appended("MZ", ShortArchive(ids))),
  };
  for (const std::string& file : files) {
    EXPECT_EQ(has(file, "0x10001002"), 1) << file;
    EXPECT_EQ(has(file, "0xa000f000"), 1) << file;
    EXPECT_EQ(has(file, "0xFFFF0400"), 1) << file;
    EXPECT_EQ(has(file, "0x10001003"), 0) << file;
    EXPECT_EQ(has(file, "0x5EA5E5EA"), 0) << file;  // a spare slot after the records
  }
  // the id is an expression, the file name is found without regard to case
  // and may be written with backslashes
  IntVariable('i') = 0x10001000;
  SetTextVariable('D', folder.path());
  i32 number = 0;
  // i+2 gives 0x10001002, the first id, so $b yields 1 and the product is 10.
  EvalExpression("$b(i+2,D+\"\\SHORT.BIT\")*10", nullptr, 0, &number);
  EXPECT_EQ(number, 10);
  // An index without records must not match even the id 0.
  EXPECT_EQ(has(folder.write("empty.bit", ShortArchive({})), "0"), 0);
}

TEST_F(ArchiveTest, TruncatedIndexAnswersFalseAtItsEnd) {
  using namespace archive_fixture;
  std::vector<u32> ids(300);
  for (u32 i = 0; i < ids.size(); ++i) ids[i] = 0x1000 + i;
  std::string whole = ShortArchive(ids);
  // records 0 to 279 whole, then the first 10 bytes of record 280: its id is
  // there, the rest of its record is not
  std::string cut = folder.write("cut.bit", whole.substr(0, 10 + 17 * 280 + 10));
  EXPECT_EQ(has(cut, "0x1000"), 1);
  EXPECT_EQ(has(cut, std::to_string(0x1000 + 279)), 1);
  EXPECT_EQ(has(cut, std::to_string(0x1000 + 280)), 0);
  EXPECT_EQ(has(cut, std::to_string(0x1000 + 299)), 0);
  // Eight bytes end inside the 10-byte short header, before any record.
  EXPECT_EQ(has(folder.write("head.bit", whole.substr(0, 8)), "0x1000"), 0);
  std::string longCut = LongArchive({1, 2});
  // The cut leaves the 22-byte long header, one whole record of 17 bytes and three bytes of the
  // second.
  EXPECT_EQ(has(folder.write("long-cut.bit", longCut.substr(0, 22 + 17 + 3)), "2"), 0);
}

TEST_F(ArchiveTest, FilesThatAreNoArchive) {
  using namespace archive_fixture;
  EXPECT_EQ(has(folder.write("text.bit", "hello, no archive here"), "0"), 0);
  std::string wrongVersion = ShortArchive({7});
  wrongVersion[4] = '\x03';
  EXPECT_EQ(has(folder.write("v3.bit", wrongVersion), "7"), 0);
  // a trailer that points outside the file or at no archive
  std::string badTrailer = "MZ....";
  putU32(badTrailer, 1000000);
  EXPECT_EQ(has(folder.write("trailer1", badTrailer + "MTIB"), "7"), 0);
  EXPECT_EQ(has(folder.write("trailer2", Appended("MZ", "NOPE and more bytes")), "7"), 0);

  // A readable file that is no archive answers 0, but one that can't be opened, or a folder, ends
  // in a fatal message with its path.
  EXPECT_EQ(FatalText([&] { has(folder.file("missing.bit"), "1"); }),
            "Can't open '" + folder.file("missing.bit") + "' ($b)");
  EXPECT_EQ(FatalText([&] { has(folder.path(), "1"); }), "Can't open '" + folder.path() + "' ($b)");
}

}  // namespace

// The compiled utility routines: the line editor, number parsing, stepping
// values and angles, the angle of a direction.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/text_case.h"
#include "engine/script/key_queue.h"
#include "engine/script/utility.h"
#include "engine/text/translations.h"

namespace {

std::string text(const ZS_string* s) { return std::string(s->chars(), s->length); }

// N is the capacity of the string, not the length of its text. The string is initialised before
// the text is set.
template <int N>
ZS_stringOf<N> str(const std::string& t) {
  ZS_stringOf<N> s;
  s.init();
  ZS_str_set(s, t.data(), t.size());
  return s;
}

constexpr f32 kPi = 3.14159265f;

}  // namespace

TEST(LineEdit, TypesFiltersUpperCasesAndEnds) {
  ZXkeyClear();
  ZS_stringOf<40> t = str<40>("");
  i32 result = 0;
  for (u32 c : {u32{'a'}, u32{' '}, u32{0xE4}, u32{'!'}, u32{'7'}, u32{0xA3}}) ZXkeyPush(c, 0);
  ZXkeyPush(0, 0x25u << 16);  // a virtual key (left arrow) appends nothing
  // Each call takes one key from the queue, so the seven pushes need seven calls. A refused key
  // uses up its call like an accepted one.
  for (int i = 0; i < 7; ++i) lineEdit(t, &result, 30, filterNameChar_name);
  // The blank becomes '_' and 0xE4 becomes 0xC4. The literal is split because "\xC47" would be
  // read as one longer hexadecimal escape.
  EXPECT_EQ(text(t), "A_\xC4" "7");  // '!' and the pound sign do not pass the name filter
  EXPECT_EQ(result, 0);

  // An empty queue leaves both the text and the result as they were.
  lineEdit(t, &result, 30, filterNameChar_name);  // no key
  EXPECT_EQ(text(t), "A_\xC4" "7");
  ZXkeyPush(8, 0);
  lineEdit(t, &result, 30, filterNameChar_name);
  EXPECT_EQ(text(t), "A_\xC4");
  ZXkeyPush(13, 0);
  lineEdit(t, &result, 30, filterNameChar_name);
  EXPECT_EQ(result, lineEdit_enter);
  ZXkeyPush(27, 0);
  lineEdit(t, &result, 30, filterNameChar_name);
  EXPECT_EQ(result, lineEdit_escape);

  // The maximum length, and digits only in the other mode.
  ZS_stringOf<40> d = str<40>("");
  for (u32 c : {u32{'1'}, u32{'x'}, u32{'2'}, u32{'3'}}) ZXkeyPush(c, 0);
  // With a maximum of 2 and digits only, 'x' falls to the filter and '3' to the length, which
  // leaves "12".
  for (int i = 0; i < 4; ++i) lineEdit(d, &result, 2, 1);
  EXPECT_EQ(text(d), "12");

  // Backspace goes through a text of 32: a longer one keeps its first 32.
  ZS_stringOf<40> longer = str<40>(std::string(36, 'Q'));
  // From 36 characters one backspace leaves 32, not 35.
  ZXkeyPush(8, 0);
  lineEdit(longer, &result, 40, filterNameChar_name);
  EXPECT_EQ(longer.length, 32);
  ZS_stringOf<4> empty = str<4>("");
  // Backspace on an empty text must not take the length below 0.
  ZXkeyPush(8, 0);
  lineEdit(empty, &result, 4, filterNameChar_name);
  EXPECT_EQ(empty.length, 0);
}

TEST(LineEdit, UpperCasingKeepsSignsAsTyped) {
  // These signs, like 177 to 179 below, lie among the codes above 127 but are no letters, so they
  // must come back unchanged.
  for (int c = 162; c <= 166; ++c) EXPECT_EQ(ZXupperCase(static_cast<u8>(c)), c);
  for (int c = 177; c <= 179; ++c) EXPECT_EQ(ZXupperCase(static_cast<u8>(c)), c);
  // Accented letters normally move down by 0x20, here from 0xFC to 0xDC. 0xFF is the exception:
  // its capital is at 0x9F in Windows-1252, while 0xDF would be ß.
  EXPECT_EQ(ZXupperCase(0xFC), 0xDC);  // ü
  EXPECT_EQ(ZXupperCase(0xDF), 0xDF);  // ß
  EXPECT_EQ(ZXupperCase(0xF7), 0xF7);  // ÷
  EXPECT_EQ(ZXupperCase(0xFF), 0x9F);  // ÿ
}

TEST(FilterNameChar, NameModeAndDigitMode) {
  struct Case {
    i32 key, mode, want;
  };
  // A refused key becomes 0. 'q' stays small, so the upper-casing seen in the line editor is not
  // the filter's work. 256 + 0x41 has the low byte of 'A' and must still be refused, which a cut
  // to one byte would miss.
  const Case cases[] = {{'5', 0, '5'}, {'5', 1, '5'}, {' ', 0, '_'}, {' ', 1, 0}, {'q', 0, 'q'},
                        {'Q', 1, 0},   {0xE9, 0, 0xE9}, {0xD9, 0, 0xD9}, {0xF1, 0, 0}, {'-', 0, 0},
                        {256 + 0x41, 0, 0}};
  for (const Case& c : cases) {
    // The filter changes the key in place, so it works on a copy of the constant case.
    i32 k = c.key;
    filterNameChar(&k, c.mode);
    EXPECT_EQ(k, c.want) << c.key << " mode " << c.mode;
  }
}

TEST(Parsing, DecimalAndHexadecimal) {
  EXPECT_EQ(parseHex(str<8>("0x1F")), 31);
  EXPECT_EQ(parseHex(str<8>("ff")), 255);
  EXPECT_EQ(parseHex(str<8>("F")), 15);
  EXPECT_EQ(parseHex(str<8>("0x")), 0);
  EXPECT_EQ(parseHex(str<8>("n=0x10")), 0x10);
  // The 'e' of "level" is the first hexadecimal digit and the 'v' after it ends the number, giving
  // 14. The 12 is never reached.
  EXPECT_EQ(parseHex(str<12>("level 12b")), 0xE);  // from the first hexadecimal digit on
  EXPECT_EQ(parseHex(str<8>("xyz")), 0);
  EXPECT_EQ(parseFirstDecimal(str<12>("level 12b")), 12);
  EXPECT_EQ(parseFirstDecimal(str<12>("none")), 0);
  // A character that is no digit counts as 0 but keeps its place: 1 * 100 + 0 * 10 + 2 = 102.
  EXPECT_EQ(parseDecimalText(str<8>("1a2")), 102);
  EXPECT_EQ(parseDecimalText(str<8>("")), 0);
  EXPECT_EQ(hexDigitValue('a'), 10);
  EXPECT_EQ(hexDigitValue('G'), -1);
  i32 v = -1;
  digitValue(str<4>("9"), &v);
  EXPECT_EQ(v, 9);
  digitValue(str<4>("0"), &v);
  EXPECT_EQ(v, 0);
  // Only a single digit is understood. The 0 for "12" is the same as the 0 for "0", so callers
  // cannot tell the two apart.
  digitValue(str<4>("12"), &v);
  EXPECT_EQ(v, 0);
}

TEST(Parsing, DigitsAreTheTranslationsOfOneToNine) {
  ZXlocaleForgetTexts();
  ZXlocaleLoadTexts();  // no archive: no translations of its own
  const char pairs[] = "\"7\" \"VII\"";
  // The size without the terminating zero, which is not part of the table.
  ZXlocaleParseTexts(pairs, sizeof pairs - 1);
  i32 v = -1;
  digitValue(str<4>("VII"), &v);
  EXPECT_EQ(v, 7);
  // v holds 7 from the call before, so reading 0 here shows that a text without a match is written
  // as 0 and not left alone.
  digitValue(str<4>("7"), &v);
  EXPECT_EQ(v, 0) << "not how this language writes 7";
  // 3 has no translation in this table and so stands for itself.
  digitValue(str<4>("3"), &v);
  EXPECT_EQ(v, 3);
  // Otherwise the "VII" would stay in force for every later test that reads a 7.
  ZXlocaleForgetTexts();
}

TEST(Parsing, StripBlanks) {
  // Backslash and line break characters go as well as blanks, inside the text and at both ends.
  ZS_stringOf<20> s = str<20>(" a\\b\r\nc d ");
  stripBlanks(s);
  EXPECT_EQ(text(s), "abcd");
}

TEST(Approach, ValueAndAngle) {
  f32 v = 0.0f;
  EXPECT_EQ(approachValue(&v, 1.0f, 0.3f), 0);
  EXPECT_EQ(approachValue(&v, 1.0f, 0.3f), 0);
  EXPECT_EQ(approachValue(&v, 1.0f, 0.3f), 0);
  // 0.3, 0.6 and 0.9 come first. The fourth step would pass 1, so the value is set to the target
  // exactly and the return value turns to 1.
  EXPECT_EQ(approachValue(&v, 1.0f, 0.3f), 1);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(approachValue(&v, 1.0f, 0.3f), 1);  // already there
  f32 down = 1.0f;
  // The step is positive in both directions: 1 goes down to 0.4, then stops at 0 instead of
  // passing it.
  EXPECT_EQ(approachValue(&down, 0.0f, 0.6f), 0);
  EXPECT_EQ(approachValue(&down, 0.0f, 0.6f), 1);
  EXPECT_EQ(down, 0.0f);

  f32 a = 350.0f;
  // The shorter way from 350 to 10 is 20 degrees up through 360, not 340 down. The case below goes
  // the other way, from 10 down to 5.
  EXPECT_EQ(approachAngle(&a, 10.0f, 5.0f), 0);
  EXPECT_EQ(a, 355.0f);
  a = 10.0f;
  EXPECT_EQ(approachAngle(&a, 350.0f, 5.0f), 0);
  EXPECT_EQ(a, 5.0f);
  a = 8.0f;
  EXPECT_EQ(approachAngle(&a, 10.0f, 5.0f), 1);
  EXPECT_EQ(a, 10.0f);
}

TEST(VectorAngle, OctantsAndTheZeroVector) {
  EXPECT_FLOAT_EQ(ZS_vector_angle(1, 0), 0.0f);
  EXPECT_FLOAT_EQ(ZS_vector_angle(1, 1), kPi / 4);
  EXPECT_FLOAT_EQ(ZS_vector_angle(0, 1), kPi / 2);
  EXPECT_FLOAT_EQ(ZS_vector_angle(-1, 0), kPi);
  EXPECT_FLOAT_EQ(ZS_vector_angle(0, -1), 3 * kPi / 2);
  // Half of an eighth turn short of the full circle: 8 - 0.5 = 7.5 eighths. The result runs from 0
  // up to a full turn and is never negative.
  EXPECT_FLOAT_EQ(ZS_vector_angle(1, -0.5f), 7.5f * kPi / 4);
  EXPECT_FLOAT_EQ(ZS_vector_angle(-1, 0.5f), 3.5f * kPi / 4);  // linear in the ratio, not atan
  // The zero vector has no direction. It gives 0, where a plain ratio of its sides would be 0 / 0.
  EXPECT_EQ(ZS_vector_angle(0, 0), 0.0f);
}

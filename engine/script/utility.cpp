/*
 * Small helpers that work on script strings and plain numbers. The line editor takes one key per
 * call, passes it through the character filter and changes the caller's text in place, so the text
 * itself is what carries over between calls. The number parsers accumulate in unsigned arithmetic,
 * so a long input wraps around. The stepping functions change the caller's variable and return 1
 * on arrival, which lets a script call them repeatedly until then.
 */
#include "engine/script/utility.h"

#include <cmath>

#include "engine/core/text_case.h"
#include "engine/script/key_queue.h"
#include "engine/text/translations.h"

namespace {

constexpr i32 kBackspace = 8;
constexpr i32 kEscape = 27;
constexpr i32 kEnter = 13;
constexpr u8 kBackspaceCapacity = 32;  // backspace goes through a text of this capacity

// The accented letters that a name may hold (Windows-1252).
constexpr u8 kNameLetters[] = {228, 252, 246, 223, 196, 220, 214, 233, 232, 225, 250, 237, 243,
                               242, 224, 249, 236, 201, 200, 193, 218, 211, 210, 192, 217};

bool isDigit(i32 c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(i32 c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isNameLetter(i32 c) {
  for (u8 l : kNameLetters)
    if (c == l) return true;
  return false;
}

}  // namespace

void lineEdit(ZS_string* text, i32* result, i32 maxLength, i32 mode) {
  i32 key = ZXkeyGet();
  switch (key) {
    case 0:
      return;
    case kBackspace: {
      ZS_stringOf<kBackspaceCapacity> rest;
      rest.init();
      ZS_str_left(rest, text, text->length - 1);
      ZS_str_assign(text, rest);
      return;
    }
    case kEscape:
      *result = lineEdit_escape;
      return;
    case kEnter:
      *result = lineEdit_enter;
      return;
    // Other keys leave the switch and are filtered and appended below; the cases above return
    // early and so skip the upper-casing.
    default:
      break;
  }
  filterNameChar(&key, mode);
  // A key the filter turned to 0 adds nothing, and neither does one typed into a full text.
  if (key != 0 && text->length < maxLength && text->length < text->capacity)
    text->chars()[text->length++] = static_cast<char>(key);
  // The fixed table keeps 162-166 and 177-179 (currency and number signs) as typed.
  ZXupperCaseBuffer(text->chars(), text->length);
}

void filterNameChar(i32* key, i32 mode) {
  i32 c = *key;
  // Digits pass before the mode is looked at, which is why they are accepted in every mode.
  if (isDigit(c)) return;
  if (mode != filterNameChar_name) {
    *key = 0;
  } else if (c == ' ') {
    *key = '_';
  } else if (!isAsciiLetter(c) && !isNameLetter(c)) {
    *key = 0;
  }
}

void digitValue(const ZS_string* text, i32* value) {
  // The digits as the chosen language writes them: the translations of "1" to "9".
  *value = 0;
  for (char d = '1'; d <= '9'; ++d) {
    ZS_stringOf<1> digit;
    digit.init();
    ZS_str_set(digit, &d, 1);
    // The single digit is translated before the comparison, so "0" and everything else that
    // matches none of the nine keeps the value 0.
    if (ZS_str_equal(text, ZS_translate(digit))) {
      *value = d - '0';
      return;
    }
  }
}

i32 parseDecimalText(const ZS_string* text) {
  u32 value = 0;
  for (u8 i = 0; i < text->length; ++i) {
    ZS_stringOf<1> one;
    one.init();
    ZS_str_set(one, text->chars() + i, 1);
    i32 digit;
    digitValue(one, &digit);
    // For "12" the value goes 0, 1, 12. A character that is no digit still shifts the number:
    // "1a2" gives 102.
    value = value * 10u + static_cast<u32>(digit);
  }
  return static_cast<i32>(value);
}

i32 parseFirstDecimal(const ZS_string* text) {
  u8 i = 0;
  while (i < text->length && !isDigit(text->chars()[i])) ++i;
  u32 value = 0;
  for (; i < text->length && isDigit(text->chars()[i]); ++i) value = value * 10u + static_cast<u32>(text->chars()[i] - '0');
  return static_cast<i32>(value);
}

i32 hexDigitValue(i32 c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

i32 parseHex(const ZS_string* text) {
  const char* s = text->chars();
  const i32 n = text->length;
  i32 i = 0;
  while (i < n && hexDigitValue(s[i]) < 0) ++i;
  // Without this skip "0x1F" would stop at the x and give 0; with it the loop starts at "1F" and
  // gives 31. The prefix counts only when a character follows the x.
  if (i < n && s[i] == '0' && i + 2 < n && s[i + 1] == 'x') i += 2;
  u32 value = 0;
  for (; i < n && hexDigitValue(s[i]) >= 0; ++i) value = value * 16u + static_cast<u32>(hexDigitValue(s[i]));
  return static_cast<i32>(value);
}

void stripBlanks(ZS_string* text) {
  u8 kept = 0;
  for (u8 i = 0; i < text->length; ++i) {
    char c = text->chars()[i];
    if (c != '\n' && c != '\r' && c != ' ' && c != '\\') text->chars()[kept++] = c;
  }
  // The write position never passes the read position, so the characters could be moved down
  // within the same buffer.
  text->length = kept;
}

// A step past the target is cut back to it: 9 toward 10 by 3 reaches 12, is set to 10 and returns
// 1. A value already at the target takes the second branch and also ends there.
i32 approachValue(f32* value, f32 target, f32 step) {
  if (*value < target) {
    *value += step;
    if (*value < target) return 0;
  } else {
    *value -= step;
    if (*value > target) return 0;
  }
  *value = target;
  return 1;
}

i32 approachAngle(f32* angle, f32 target, f32 step) {
  // The difference brought into [-180, 180).
  f32 d = std::fmod(target - *angle + 180.0f, 360.0f);
  // fmod keeps the sign of its first operand. From 350 to 10 it yields -160, which becomes 200
  // here and 20 after the subtraction: the short way, upward through 360.
  if (d < 0.0f) d += 360.0f;
  d -= 180.0f;
  if (std::fabs(d) <= step) {
    *angle = target;
    return 1;
  }
  *angle += d > 0.0f ? step : -step;
  return 0;
}

f32 ZS_vector_angle(f32 a, f32 b) {
  constexpr f32 kEighth = 0.78539816f;  // pi / 4
  if (a == 0.0f && b == 0.0f) return 0.0f;
  f32 eighths;
  // Dividing the smaller component by the larger keeps the ratio within -1 to 1. For (1, 1) the
  // second branch gives 2 - 1 = 1 eighth; for (-1, 0) the first gives 4 eighths, which is pi.
  if (std::fabs(b) < std::fabs(a)) {
    eighths = b / a;
    if (a < 0.0f) eighths += 4.0f;
    else if (b < 0.0f) eighths += 8.0f;
  } else {
    eighths = (b >= 0.0f ? 2.0f : 6.0f) - a / b;
  }
  return eighths * kEighth;
}

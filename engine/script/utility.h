// Routines of the script library that many compiled classes share: a line
// editor on the keyboard queue, numbers from script strings, stepping values
// and angles toward a target, the angle of a 2D direction.
#pragma once

#include "base/types.h"
#include "engine/script/strings.h"

constexpr i32 lineEdit_escape = 1;  // result of lineEdit
constexpr i32 lineEdit_enter = 2;
constexpr i32 filterNameChar_name = 0;  // mode: digits, letters, blank as '_'
                                        // any other mode: digits only

// One step of a line editor, one call per frame: takes the next key of the
// keyboard queue. Backspace removes the last character, Escape and Enter set
// the result (untouched otherwise), other keys that pass filterNameChar are
// appended while the text is shorter than maxLength and its capacity; the text
// is then upper-cased.
void lineEdit(ZS_string* text, i32* result, i32 maxLength, i32 mode);
// The key as lineEdit appends it, or 0.
void filterNameChar(i32* key, i32 mode);
// 1 to 9 when the text is the one character "1" to "9", else 0.
void digitValue(const ZS_string* text, i32* value);
// value := value * 10 + the digitValue of each character.
i32 parseDecimalText(const ZS_string* text);
// The first run of decimal digits; 0 when there is none.
i32 parseFirstDecimal(const ZS_string* text);
// 0-15, or -1 for a character that is no hexadecimal digit.
i32 hexDigitValue(i32 character);
// The hexadecimal number from the first hexadecimal digit on, "0x" skipped.
i32 parseHex(const ZS_string* text);
// Removes line feeds, carriage returns, blanks and backslashes in place.
void stripBlanks(ZS_string* text);
// Moves the value by step toward the target; 1 once it is there.
i32 approachValue(f32* value, f32 target, f32 step);
// Moves the angle (degrees) by step the short way toward the target; 1 once it is there.
i32 approachAngle(f32* angle, f32 target, f32 step);
// The angle of the direction (a, b), 0 to 2 pi, linear in the ratio of the
// components within each eighth of the circle; 0 for the zero vector.
f32 ZS_vector_angle(f32 a, f32 b);

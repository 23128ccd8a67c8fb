// The expression language of setup.inf's command arguments.
//
// Read left to right without blanks:
//   sum     = product { ("+" | "-") product }
//   product = term { ("*" | "/") term }
//   term    = a..z (an integer variable) | A..Z (a text variable)
//           | '"' text up to the next '"' or the end (no escapes)
//           | "(" sum ")"
//           | "$b(" sum "," sum ")": 1 when the resource archive named by the
//             second (a text) holds the entry whose id is the first (a number)
//           | number: optional sign, then decimal digits, "0x" and hexadecimal
//             digits, or "0" and octal digits; taken modulo 2^32, so that
//             0xa000f000 is the id as written
// Numbers are 32-bit signed and wrap; "/" truncates toward zero and leaves
// the value unchanged for a divisor of 0. A value has a number and, once a
// text term has occurred in it, a text: "+" then appends the right operand's
// text, a number written in decimal ("A"+1 gives "A1"); numbers that came
// before the first text term stay out of the text ("1+A" gives A's text).
// A text on the right of "-", "*" or "/" is skipped; on their left it stays
// as it is while its number is computed as usual ("A-1" keeps A's text).
// An expression without a text term gives the empty text, one with a text
// the number of the numbers outside it. Texts are cut to the size of the
// result they go into.
// Evaluation ends at the first character that continues no rule, and a term
// that cannot be read stops it there ("$b" that does not fit its shape stops
// right after the "$"); what was read up to there is the value. Parentheses
// and "$b(" nest at most 64 deep.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/types.h"

// Sizes of the texts that commands evaluate their arguments into, in bytes
// with the terminating zero (the text variables hold kSetupVariableSize).
constexpr size_t kSetupArgumentSize = 500;
constexpr size_t kSetupRegistryValueSize = 300;

// Evaluates the expression at the start of text. textResult (may be null)
// receives the text value (empty when no text term occurred), cut to
// textSize - 1 bytes, and is written as the top-level sum goes on, so that an
// operand that reads the same variable sees the partial result. intResult
// (may be null) receives the number. Returns the position where evaluation
// stopped.
size_t EvalExpression(std::string_view text, std::string* textResult, size_t textSize,
                      i32* intResult);

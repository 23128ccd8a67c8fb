/*
 * Evaluates an expression by recursive descent in one pass over the text, without building a tree:
 * sums call products, products call terms, and terms call sums again inside parentheses and the
 * archive test. They all advance one shared position and watch one stop flag; once it is set, the
 * loops end and each level hands back the value it has so far. EvalExpression makes a new
 * Evaluator per call, so no parsing state outlives it.
 */
#include "setup/expressions.h"

#include <limits>

#include "setup/bit_archive_index.h"
#include "setup/variables.h"

namespace {

constexpr int kMaxNesting = 64;

struct Value {
  bool present = false;  // false: the term could not be read
  bool isText = false;
  i32 number = 0;
  std::string text;
};

Value numberValue(i32 n) { return Value{true, false, n, {}}; }

// The detour through unsigned makes overflow wrap, where signed overflow would be undefined:
// 2147483647 + 1 gives -2147483648.
i32 wrapAdd(i32 a, i32 b) { return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b)); }
i32 wrapSub(i32 a, i32 b) { return static_cast<i32>(static_cast<u32>(a) - static_cast<u32>(b)); }
i32 wrapMul(i32 a, i32 b) { return static_cast<i32>(static_cast<u32>(a) * static_cast<u32>(b)); }
i32 divide(i32 a, i32 b) {
  if (b == 0) return a;
  // The quotient 2147483648 does not fit in an i32, so the division itself must not be carried
  // out.
  if (a == std::numeric_limits<i32>::min() && b == -1) return a;  // wraps
  return a / b;
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Larger than every base, so the digit loop in evalNumber ends at any other character.
  return 99;
}

class Evaluator {
 public:
  Evaluator(std::string_view text, std::string* target, size_t limit)
      : text_(text), target_(target), limit_(limit) {}

  size_t pos = 0;

  Value EvalSum(bool topLevel) {
    Value v = EvalProduct();
    if (!v.present) return v;
    if (topLevel) publish(v);
    while (!stopped_ && (peek() == '+' || peek() == '-')) {
      char op = text_[pos++];
      Value r = EvalProduct();
      // The operator is consumed by now and the left value is kept: "2+" gives 2 with the position
      // at the end.
      if (!r.present) break;
      if (op == '+') {
        add(v, r);
      } else if (!r.isText) {
        v.number = wrapSub(v.number, r.number);
      }
      if (topLevel) publish(v);
    }
    return v;
  }

  Value EvalProduct() {
    Value v = EvalTerm();
    if (!v.present) return v;
    while (!stopped_ && (peek() == '*' || peek() == '/')) {
      char op = text_[pos++];
      Value r = EvalTerm();
      if (!r.present) break;
      if (r.isText) continue;  // no text wanted here
      v.number = op == '*' ? wrapMul(v.number, r.number) : divide(v.number, r.number);
    }
    return v;
  }

  Value EvalTerm() {
    char c = peek();
    if (IsIntVariable(c)) {
      ++pos;
      return numberValue(IntVariable(c));
    }
    if (IsTextVariable(c)) {
      ++pos;
      return textValue(TextVariable(c));
    }
    if (c == '"') {
      size_t end = text_.find('"', ++pos);
      if (end == std::string_view::npos) end = text_.size();
      Value v = textValue(text_.substr(pos, end - pos));
      pos = end < text_.size() ? end + 1 : end;
      return v;
    }
    if (c == '(') return evalParenthesis();
    if (c == '$') return evalArchiveTest();
    return evalNumber();
  }

 private:
  std::string_view text_;
  std::string* target_;
  size_t limit_;
  bool stopped_ = false;
  int depth_ = 0;

  char peek() const { return pos < text_.size() ? text_[pos] : '\0'; }

  // An absent value drops only the failed term; the flag is what keeps the enclosing sums and
  // products from reading on.
  Value fail(size_t at) {
    pos = at;
    stopped_ = true;
    return {};
  }

  void append(std::string& to, std::string_view more) const {
    if (to.size() < limit_) to.append(more.substr(0, limit_ - to.size()));
  }

  Value textValue(std::string_view text) const {
    Value v{true, true, 0, {}};
    append(v.text, text);
    return v;
  }

  // Once v is a text, numbers go into its text and no longer into its number: for 2+A+3 with A
  // holding "x", the text is "x3" and the number stays 2.
  void add(Value& v, const Value& r) const {
    if (r.isText) {
      if (!v.isText) {
        v.isText = true;
        v.text.clear();
      }
      append(v.text, r.text);
    } else if (v.isText) {
      append(v.text, std::to_string(r.number));
    } else {
      v.number = wrapAdd(v.number, r.number);
    }
  }

  // The top-level sum keeps its text in the result as it goes.
  void publish(const Value& v) const {
    if (target_ && v.isText) *target_ = v.text;
  }

  Value evalParenthesis() {
    if (depth_ >= kMaxNesting) return fail(pos);
    ++pos;
    ++depth_;
    Value v = EvalSum(false);
    --depth_;
    if (!stopped_) {
      if (peek() == ')') {
        ++pos;
      } else {
        // A missing ")" stops evaluation but keeps the inner value, so "(1+2" still gives 3.
        stopped_ = true;
      }
    }
    return v;
  }

  Value evalArchiveTest() {
    size_t dollar = pos;
    if (text_.substr(pos, 3) != "$b(" || depth_ >= kMaxNesting) return fail(dollar + 1);
    pos += 3;
    ++depth_;
    Value id = EvalSum(false);
    bool fits = id.present && !id.isText && !stopped_ && peek() == ',';
    Value file;
    if (fits) {
      ++pos;
      file = EvalSum(false);
      fits = file.present && file.isText && !stopped_ && peek() == ')';
    }
    --depth_;
    // Whatever the operands consumed is given back: the position returns to just after the "$",
    // even if an inner term had failed further on.
    if (!fits) return fail(dollar + 1);
    ++pos;
    return numberValue(BitArchiveHasEntry(file.text, static_cast<u32>(id.number)) ? 1 : 0);
  }

  Value evalNumber() {
    size_t start = pos, i = pos;
    bool negative = false;
    // The sign belongs to the number, so "5--3" reads as 5 minus -3 and gives 8.
    if (peekAt(i) == '+' || peekAt(i) == '-') negative = peekAt(i++) == '-';
    int base = 10;
    if (peekAt(i) == '0') {
      base = 8;
      // Without a hexadecimal digit after the "x", the "0" is read as octal and evaluation ends at
      // the "x". Likewise "08" gives 0 and ends at the "8".
      if ((peekAt(i + 1) == 'x' || peekAt(i + 1) == 'X') && digitValue(peekAt(i + 2)) < 16) {
        base = 16;
        i += 2;
      }
    }
    u32 value = 0;
    size_t first = i;
    for (; digitValue(peekAt(i)) < base; ++i) value = value * base + digitValue(peekAt(i));
    if (i == first) return fail(start);
    pos = i;
    return numberValue(static_cast<i32>(negative ? 0u - value : value));
  }

  char peekAt(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
};

}  // namespace

size_t EvalExpression(std::string_view text, std::string* textResult, size_t textSize,
                      i32* intResult) {
  // The limit also holds for texts inside parentheses and for the archive name in "$b(", so it is
  // needed even when the caller wants only the number.
  size_t limit = kSetupVariableSize - 1;
  if (textResult) limit = textSize > 0 ? textSize - 1 : 0;
  Evaluator evaluator(text, textResult, limit);
  Value v = evaluator.EvalSum(true);
  if (intResult) *intResult = v.number;
  if (textResult) *textResult = v.isText ? v.text : std::string();
  return evaluator.pos;
}

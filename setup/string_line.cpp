#include "setup/string_line.h"

#include <algorithm>

#include "setup/format_check.h"
#include "setup/languages.h"
#include "setup/string_table.h"

namespace {

// The quoted text at the start of text: up to the next double quote that is
// no escape; false when it has no end.
bool quotedText(std::string_view text, std::string_view& inside) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      inside = text.substr(0, i);
      return true;
    }
  }
  return false;
}

// A text block: the lines from cursor.next up to the next block mark. Line
// breaks become single blanks, except after a line that ends with an escape
// ("\n", "\t"); line feeds are dropped. The cursor moves past the mark.
std::string textBlock(SetupInfCursor& cursor) {
  std::string_view rest = cursor.file.substr(cursor.next);
  size_t end = rest.find(kTextBlockMark);
  if (end == std::string_view::npos) end = rest.size();
  std::string collected;
  for (char c : rest.substr(0, end)) {
    if (c == '\n') continue;
    if (c == '\r') {
      size_t n = collected.size();
      if (n >= 2 && collected[n - 2] == '\\') continue;
      c = ' ';
    }
    collected += c;
  }
  cursor.next += end < rest.size() ? end + 1 : end;
  return collected;
}

// The id at the start of a string line: a decimal number whose first digit is
// 1 to 9. Large numbers are kept as kSetupStringCount + 1, which is out of
// range for the string table.
bool stringId(std::string_view line, int& id, size_t& length) {
  if (line.empty() || line[0] < '1' || line[0] > '9') return false;
  id = 0;
  for (length = 0; length < line.size() && line[length] >= '0' && line[length] <= '9'; ++length)
    id = std::min(id * 10 + (line[length] - '0'), kSetupStringCount + 1);
  return true;
}

}  // namespace

std::string UnescapeText(std::string_view quoted) {
  std::string text;
  for (size_t i = 0; i < quoted.size(); ++i) {
    char c = quoted[i];
    if (c == '\\' && i + 1 < quoted.size()) {
      c = quoted[++i];
      if (c == 'n') c = '\n';
      if (c == 't') c = '\t';
    }
    text += c;
  }
  return text;
}

bool ParseStringLine(SetupInfCursor& cursor, std::string_view line) {
  int id = 0;
  size_t length = 0;
  if (!stringId(line, id, length) || length >= line.size() || line[length] != ':') return false;
  std::string_view rest = line.substr(length + 1);
  size_t equals = rest.find('=');
  if (equals == std::string_view::npos) return false;
  std::string_view language = rest.substr(0, equals);
  const SetupLanguageName* name = FindLanguageName(language, true);
  if (!name && language != "*") return false;

  std::string_view after = rest.substr(equals + 1);
  std::string text;
  if (!after.empty() && after[0] == kTextBlockMark) {
    text = UnescapeText(textBlock(cursor));
  } else {
    std::string_view inside;
    if (after.empty() || after[0] != '"' || !quotedText(after.substr(1), inside)) return false;
    text = UnescapeText(inside);
  }

  if ((name && name->id == SetupLanguage()) || !hasString(id)) {
    defineString(id, text);
  } else {
    CheckFormatString(id, text);  // a line that has no effect here would have one elsewhere
  }
  return true;
}

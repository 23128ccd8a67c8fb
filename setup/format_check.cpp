#include "setup/format_check.h"

#include <string>

#include "setup/fatal_error.h"

namespace {

struct FormatUse {
  int first, last;  // ids
  const char* conversions;
};

constexpr FormatUse kFormatUses[] = {
    {25, 25, "%s"},                         // folder question
    {31, 31, "%i %i"},                      // DirectX page, none installed
    {32, 33, "%i %i %i %i"},                // DirectX page, older or sufficient
    {41, 43, "%s %i %i %i"},                // disk page lines
    {44, 45, "%s"},                         // disk page headers
    {54, 54, "%i %i %i"},                   // copy progress line
    {71, 74, "%s"},                         // uninstall report lines
};

// The conversions of text in the form of ExpectedConversions, or false when
// text holds one that is not allowed.
bool conversionsOf(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (++i >= text.size()) return false;
    char c = text[i];
    if (c == '%') continue;
    if (c == 'd') c = 'i';
    if (c != 's' && c != 'i') return false;
    if (!out.empty()) out += ' ';
    out += '%';
    out += c;
  }
  return true;
}

}  // namespace

const char* ExpectedConversions(int id) {
  for (const FormatUse& u : kFormatUses)
    if (id >= u.first && id <= u.last) return u.conversions;
  return nullptr;
}

bool ConversionsMatch(std::string_view text, std::string_view expected) {
  std::string found;
  return conversionsOf(text, found) && found == expected;
}

void CheckFormatString(int id, std::string_view text) {
  const char* expected = ExpectedConversions(id);
  if (!expected || ConversionsMatch(text, expected)) return;
  std::string what =
      "string " + std::to_string(id) + " must have the conversions " + expected;
  FatalError("defineString", what.c_str());
}

/*
 * Keeps the variables in two arrays indexed by letter: 'c' is g_ints[2] and 'P' is g_texts[15].
 * Callers check the letter.
 */
#include "setup/variables.h"

namespace {

i32 g_ints[26];
std::string g_texts[26];

}  // namespace

i32& IntVariable(char name) { return g_ints[name - 'a']; }

std::string& TextVariable(char name) { return g_texts[name - 'A']; }

void SetTextVariable(char name, std::string_view text) {
  TextVariable(name) = std::string(text.substr(0, kSetupVariableSize - 1));
}

void ResetSetupVariables() {
  for (i32& v : g_ints) v = 0;
  for (std::string& t : g_texts) t.clear();
}

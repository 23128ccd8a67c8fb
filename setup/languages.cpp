/*
 * Maps the language names of setup.inf to ids through a fixed table, and holds the language setup
 * runs in, looked up once and then kept unless it is set explicitly.
 */
#include "setup/languages.h"

#include <optional>

#include "platform/system/user_language.h"

namespace {

constexpr SetupLanguageName kNames[] = {
    {"de", 7}, {"fr", 12}, {"en", 9}, {"nl", 19}, {"pl", 21}, {"it", 16}, {"sp", 10},
};

std::optional<u32> g_language;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ignoreCase ? lower(a[i]) != lower(b[i]) : a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

const SetupLanguageName* FindLanguageName(std::string_view name, bool ignoreCase) {
  for (const SetupLanguageName& l : kNames)
    if (sameName(name, l.name, ignoreCase)) return &l;
  return nullptr;
}

u32 SetupLanguage() {
  // The low ten bits are the primary language of a Windows language id: 0x0407 gives 7, which the
  // table lists as "de".
  if (!g_language) g_language = PLuserPrimaryLanguage() & 0x3ff;
  return *g_language;
}

void SetSetupLanguage(u32 primaryId) { g_language = primaryId & 0x3ff; }

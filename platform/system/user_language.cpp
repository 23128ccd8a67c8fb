/*
 * Takes the first locale variable that is set, cuts it down to its language letters and looks
 * these up in a table.
 */
#include "platform/system/user_language.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct LanguageCode {
  const char* iso;  // ISO 639-1 code of the locale
  u32 id;           // primary language id
};

// The three Norwegian codes nb, nn and no share one id, as the primary id does not tell them
// apart.
constexpr LanguageCode kLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0a}, {"fi", 0x0b}, {"fr", 0x0c},
    {"he", 0x0d}, {"hu", 0x0e}, {"is", 0x0f}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
    {"nl", 0x13}, {"nb", 0x14}, {"nn", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16},
    {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1a}, {"sk", 0x1b}, {"sq", 0x1c}, {"sv", 0x1d},
    {"th", 0x1e}, {"tr", 0x1f}, {"id", 0x21}, {"uk", 0x22}, {"be", 0x23}, {"sl", 0x24},
    {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27},
};

std::string_view localeOfEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable set to an empty text counts as unset, and the next one is asked.
    if (value && *value) return value;
  }
  return {};
}

}  // namespace

u32 PLuserPrimaryLanguage() {
  std::string_view locale = localeOfEnvironment();
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) {
    return PLlanguageEnglish;
  }
  // Collects lower-case letters up to the first other character: "pt_BR.UTF-8" gives "pt" and so
  // 0x16.
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // The whole code must match, so the three-letter "fil" is not taken for "fi".
  for (const LanguageCode& l : kLanguages)
    if (code == l.iso) return l.id;
  return PLlanguageNeutral;
}

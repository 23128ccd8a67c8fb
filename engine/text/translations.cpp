// The translation map, its entry reader and ZS_translate.

#include "engine/text/translations.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "engine/memory/cache.h"
#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "engine/text/language.h"

namespace {

constexpr size_t kValueMax = 255;  // a string's length byte

struct Translations {
  bool loaded = false;
  u32 language = 0;  // the table chosen for texts, 0 for the chosen language's
  u32 (*follow)() = nullptr;  // names the table's language before each text
  // Key bytes to the value as a string: capacity, length, characters, 0.
  std::map<std::string, std::vector<u8>> map;
};

Translations& translations() {
  static Translations t;
  return t;
}

// The '@' counts as space between entries, so it may stand before a key's opening quote.
bool isSeparator(char c) { return c == '\n' || c == '\r' || c == '\t' || c == ' ' || c == '@'; }

void insert(const std::string& key, const std::string& value) {
  const size_t n = std::min(value.size(), kValueMax);
  // Two length bytes, the characters and a closing zero: "abc" becomes 3, 3, a, b, c, 0. Longer
  // values are cut to 255 bytes to fit the length byte.
  std::vector<u8> s(2 + n + 1, 0);
  s[0] = s[1] = static_cast<u8>(n);
  std::memcpy(s.data() + 2, value.data(), n);
  translations().map.emplace(key, std::move(s));  // a key already there keeps its value
}

}  // namespace

// Reads the string that opens at quote into out and returns where to go on: behind the closing
// quote, at the control character that broke it off, or at end. The result is always beyond quote,
// so the caller's loop moves forward.
const char* ZXlocaleParseQuoted(const char* quote, const char* end, std::string& out) {
  out.clear();
  const char* p = quote + 1;
  while (p < end) {
    // Unsigned, so that bytes from 128 up are not taken for control characters below.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"') return p + 1;
    if (c < 32) return p;  // the line ended inside the string
    if (c == '\\') {
      if (++p == end) break;
      switch (*p) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: out += *p;  // \" \\ and any other character stand for it
      }
    } else {
      out += static_cast<char>(c);
    }
    ++p;
  }
  return end;
}

void ZXlocaleParseTexts(const char* text, size_t size) {
  const char* p = text;
  const char* end = text + size;
  std::string key, value;
  while (p < end) {
    if (isSeparator(*p)) {
      ++p;
      continue;
    }
    // Any other character ends the whole parse; the pairs read so far stay.
    if (*p != '"') break;
    p = ZXlocaleParseQuoted(p, end, key);
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    // The value has to follow on the key's own line; a key without one is dropped.
    if (p < end && *p == '"') {
      p = ZXlocaleParseQuoted(p, end, value);
      insert(key, value);
    }
  }
}

void ZXlocaleLoadTexts() {
  const u32 chosen = ZXlocaleGetLanguage();  // a first choice forgets the texts
  Translations& t = translations();
  const u32 id = ZXtranslationEntryBase + (t.language != 0 ? t.language : chosen);
  // Set before the entry is looked for, so a language without one is not searched for again at
  // every text.
  t.loaded = true;
  if (!ZXbitExists(id, 0)) return;
  const u8* entry = ZXbitLoad(id, 0, ZXbitTypeText, ZXbitVersionTexts);
  const u32 size = ZXmemSize(entry);
  // The entry's first byte is the offset at which its text begins; an entry with nothing behind it
  // adds no texts.
  if (size > entry[0]) ZXlocaleParseTexts(reinterpret_cast<const char*>(entry) + entry[0], size - entry[0]);
}

// Also ends the life of every string ZS_translate returned from the map.
void ZXlocaleForgetTexts() {
  Translations& t = translations();
  t.loaded = false;
  t.map.clear();
}

void ZXlocaleChooseTexts(u32 primaryLanguage) {
  ZXlocaleForgetTexts();
  translations().language = primaryLanguage;
}

void ZXlocaleFollowTexts(u32 (*tableLanguage)()) { translations().follow = tableLanguage; }

// Returns either the caller's own string or one owned by the map, which stays valid only until the
// texts are forgotten. Texts are loaded on the first call after a change of language.
ZS_string* ZS_translate(ZS_string* text) {
  if (text == nullptr) return nullptr;
  if (translations().follow != nullptr) {
    const u32 wanted = translations().follow();
    // Compared first, because choosing a table empties the map and forces a reload.
    if (wanted != translations().language) ZXlocaleChooseTexts(wanted);
  }
  if (!translations().loaded) ZXlocaleLoadTexts();
  char* chars = text->chars();
  if (text->length > 0 && chars[0] == ZXtranslationMark) {
    // Cuts the mark out of the caller's string itself, so it is gone even when no translation is
    // found.
    std::memmove(chars, chars + 1, text->length - 1u);
    --text->length;
  }
  auto& map = translations().map;
  auto it = map.find(std::string(chars, text->length));
  return it == map.end() ? text : reinterpret_cast<ZS_string*>(it->second.data());
}

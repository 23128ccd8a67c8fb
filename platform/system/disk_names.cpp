/*
 * Translates names between Windows-1252 bytes and their UTF-8 spelling on disk, and compares them
 * without case. Both directions ask undefinedByte which bytes have no character, so a name written
 * to disk reads back the same and a second spelling of it is refused.
 */
#include "platform/system/disk_names.h"

#include "platform/system/text_encoding.h"

namespace {

// Three bytes suffice for the code page's characters: the euro sign U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool undefinedByte(unsigned char c) { return PLcp1252ToCodePoint(c) == 0xFFFD; }

// The code point at `at`, strictly decoded (shortest form, no surrogates);
// false for anything else.
bool decodeUtf8(std::string_view in, size_t& at, char32_t& cp) {
  unsigned char c = static_cast<unsigned char>(in[at]);
  size_t len;
  // The smallest code point that needs this length. C0 AF would decode to 0x2F, a slash, and is
  // refused because 0x2F is below 0x80.
  char32_t least;
  if (c < 0x80) { cp = c; len = 1; least = 0; }
  else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; least = 0x80; }
  else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; least = 0x800; }
  else return false;
  if (at + len > in.size()) return false;
  for (size_t k = 1; k < len; ++k) {
    unsigned char d = static_cast<unsigned char>(in[at + k]);
    if ((d & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (d & 0x3F);
  }
  if (cp < least || (cp >= 0xD800 && cp < 0xE000)) return false;
  // The position moves on success only.
  at += len;
  return true;
}

}  // namespace

unsigned char PLcp1252Upper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  // These letters lie 0x20 above their capitals; 0xF7 is the division sign, not a letter.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;  // s with caron
    case 0x9C: return 0x8C;  // oe ligature
    case 0x9E: return 0x8E;  // z with caron
    case 0xFF: return 0x9F;  // y with diaeresis
  }
  return c;
}

bool PLnameEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (PLcp1252Upper(static_cast<unsigned char>(a[i])) != PLcp1252Upper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string PLnameToDisk(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (unsigned char c : name) appendUtf8(out, undefinedByte(c) ? c : PLcp1252ToCodePoint(c));
  return out;
}

bool PLnameFromDisk(std::string_view disk, std::string* name) {
  std::string out;
  out.reserve(disk.size());
  size_t at = 0;
  while (at < disk.size()) {
    char32_t cp;
    if (!decodeUtf8(disk, at, cp)) return false;
    unsigned char c;
    // This range belongs to the undefined bytes alone: U+0081 comes back as 0x81, but U+0080 is
    // refused, since byte 0x80 is the euro sign and is spelt U+20AC.
    if (cp >= 0x80 && cp < 0xA0) {
      if (!undefinedByte(static_cast<unsigned char>(cp))) return false;
      c = static_cast<unsigned char>(cp);
    } else {
      c = PLcodePointToCp1252(cp);
      // Zero stands for a code point without a byte, so a name with a zero byte fails as well.
      if (c == 0) return false;
    }
    out += static_cast<char>(c);
  }
  *name = std::move(out);
  return true;
}

bool PLnameIsSafe(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\") == std::string_view::npos;
}

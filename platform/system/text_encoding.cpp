/*
 * Both directions go through single code points: a byte is looked up and written as UTF-8, or a
 * UTF-8 sequence is decoded and looked up in reverse. One table serves both, so they cannot
 * disagree. Bad input never fails; it leaves a replacement character in the output.
 */
#include "platform/system/text_encoding.h"

namespace {
// Code points of 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Picks the shortest form for the code point: 0x20AC (the euro sign) takes the three-byte branch
// and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

char32_t PLcp1252ToCodePoint(unsigned char c) {
  // An undefined byte such as 0x81 becomes U+FFFD, which has no byte of its own, so converting
  // back gives '?' instead of 0x81.
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80] ? kHigh[c - 0x80] : 0xFFFD;
  return c;
}

unsigned char PLcodePointToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return static_cast<unsigned char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp && cp != 0) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

std::string PLcp1252ToUtf8(std::string_view in) {
  std::string out;
  // Only a lower bound, since one byte can become up to three.
  out.reserve(in.size());
  for (unsigned char c : in) appendUtf8(out, PLcp1252ToCodePoint(c));
  return out;
}

std::string PLutf8ToCp1252(std::string_view in) {
  std::string out;
  size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else { out += '?'; ++i; continue; }
    // A sequence cut off by the end of the text: one '?' stands for all that remains.
    if (i + len > in.size()) { out += '?'; break; }
    bool valid = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(in[i + k]);
      if ((d & 0xC0) != 0x80) { valid = false; break; }
      // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 0xE9.
      cp = (cp << 6) | (d & 0x3F);
    }
    // Skips the lead byte only, so the byte that broke the sequence is read again as a start: C3
    // 41 gives "?A".
    if (!valid) { out += '?'; ++i; continue; }
    i += len;
    unsigned char b = PLcodePointToCp1252(cp);
    out += b ? static_cast<char>(b) : '?';
  }
  return out;
}

// Translations of script texts: every text the game shows passes through
// ZS_translate, which answers the translation of the chosen language when
// its translation entry has one.
//
// The entry 0xFFFF0500 + primary language id (type 1, version 11) holds no
// type header: its data is text, pairs of quoted strings, key then value,
// with blanks or tabs between the two. Pairs are separated by line feeds,
// carriage returns, tabs, blanks or '@'; a key without a value on its line is
// dropped, the first value of a key is kept, and any other character ends
// the text. In quotes \" \\ \n \r \t stand for a quote, a backslash, a line
// feed, a carriage return and a tab, a backslash before any other character
// for that character; a control character (below 32) ends a string that has
// no closing quote.
#pragma once

#include <string>

#include "base/types.h"
#include "engine/script/strings.h"

constexpr u32 ZXtranslationEntryBase = 0xFFFF0500u;
constexpr char ZXtranslationMark = '`';

// Reads the translations of the language chosen for texts, or else of the
// chosen language (choosing it first when needed), and marks them as read;
// without the entry there are none.
void ZXlocaleLoadTexts();
// Forgets the translations; the next ZS_translate reads them again.
void ZXlocaleForgetTexts();
// Chooses the table of translations by its primary language id, apart from
// the language of the system texts (0: the chosen language's own table), and
// forgets the translations read so far.
void ZXlocaleChooseTexts(u32 primaryLanguage);
// Names the function that ZS_translate asks for the table's language (as
// ZXlocaleChooseTexts takes it) before each text, so that the table follows
// a language the program lets its user choose; null asks nothing.
void ZXlocaleFollowTexts(u32 (*tableLanguage)());
// Reads the translation pairs of a text of `size` bytes into the map.
void ZXlocaleParseTexts(const char* text, size_t size);
// Parses the quoted string whose opening quote is at `quote`, not past
// `end`, into `out`; returns the position after the closing quote (or where
// the string ended without one).
const char* ZXlocaleParseQuoted(const char* quote, const char* end, std::string& out);

// Removes a leading backquote from the text in place, then answers the
// translation of the whole text, or the text itself when it has none. A
// translation is the map's own string (capacity = length): read it, copy it,
// never write it.
ZS_string* ZS_translate(ZS_string* text);

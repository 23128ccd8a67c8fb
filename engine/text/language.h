// The language the program speaks: the user's language from the locale
// (platform/system/user_language), or one set by the game. System texts come in
// seven languages, one slot each; every other language speaks English. The
// translations of script texts are read for the language's primary id itself
// (engine/text/translations.h).
#pragma once

#include "base/types.h"

// Primary language ids (the Windows numbering) of the seven slots.
constexpr u32 ZXlanguageEnglish = 0x09;
constexpr u32 ZXlanguageGerman = 0x07;
constexpr u32 ZXlanguageFrench = 0x0C;
constexpr u32 ZXlanguageDutch = 0x13;
constexpr u32 ZXlanguageSpanish = 0x0A;
constexpr u32 ZXlanguagePolish = 0x15;
constexpr u32 ZXlanguageItalian = 0x10;
constexpr int ZXlanguageSlotCount = 7;

// The primary language id; on the first call (or when none is chosen) the
// user's language is chosen, its slot found (English for a language outside
// the seven) and the translations forgotten. The id is returned also when it
// is not among the seven.
u32 ZXlocaleGetLanguage();
// Chooses the language as above; true when it is one of the seven.
bool ZXlocaleSetLanguage(u32 primaryLanguage);
// The slot of the chosen language (0 English, 1 German, 2 French, 3 Dutch,
// 4 Spanish, 5 Polish, 6 Italian), choosing it first when needed.
int ZXlocaleSlot();
// Forgets the choice and the table chosen for texts: the next call asks
// the user's locale again.
void ZXlocaleForget();

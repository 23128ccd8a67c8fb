// The user's language, as the primary language id of the Windows numbering
// (German 7, English 9, French 12, ...), which setup.inf and the system texts
// use.
#pragma once

#include "base/types.h"

constexpr u32 PLlanguageNeutral = 0;
constexpr u32 PLlanguageEnglish = 9;

// From the locale of the environment (LC_ALL, LC_MESSAGES, LANG, the first
// that is set): "de_DE.UTF-8" gives 7. The C and POSIX locales and an unset
// environment give English; a language without a Windows id gives 0.
u32 PLuserPrimaryLanguage();

// The languages that setup.inf names, and the language setup runs in.
#pragma once

#include <string_view>

#include "base/types.h"

struct SetupLanguageName {
  const char* name;  // as written in string lines and `J` commands
  u32 id;            // primary language id
};

// "de", "fr", "en", "nl", "pl", "it", "sp"; null when name is none of them.
// String lines compare without case, `J` commands with case.
const SetupLanguageName* FindLanguageName(std::string_view name, bool ignoreCase);

// The user's primary language id, which picks the string lines and the `J`
// targets. Taken from the environment on first use; tests set it.
u32 SetupLanguage();
void SetSetupLanguage(u32 primaryId);

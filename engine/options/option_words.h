// The option words of the environment variable ZXOPTIONS.
//
// Its value is searched for the words "nosound", "nonet", "nopreload",
// "nomultitex", "noregistry" and "stat" as substrings, so any separator (or
// none) between them does.
#pragma once

bool ZXoptionsHave(const char* word);

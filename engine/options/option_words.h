// The option words of the environment variable ZXOPTIONS.
//
// Its value is searched for the words "nosound", "nonet", "nopreload",
// "nomultitex", "noregistry" and "stat" as substrings, so any separator (or
// none) between them does. "nopacing" is read by the platform's present
// (platform/video/dd_present.h).
#pragma once

bool ZXoptionsHave(const char* word);

/*
 * Reads the environment anew at each call; matching is case-sensitive, and an unset variable has
 * no words.
 */
#include "engine/options/option_words.h"

#include <cstdlib>
#include <cstring>

bool ZXoptionsHave(const char* word) {
  const char* options = std::getenv("ZXOPTIONS");
  return options && std::strstr(options, word);
}

/*
 * Picks the translation table from the settings' language and registers that choice with the text
 * engine while static objects are initialised.
 */
#include "game/world/text_language.h"

#include "engine/text/language.h"
#include "engine/text/translations.h"
#include "game/world/settings.h"

u32 gameTextLanguage() {
  const settings* s = settings_get();
  if (s != nullptr && s->language == 0) return ZXlanguageGerman;
  if (s != nullptr && s->language == 1) return ZXlanguageEnglish;
  return 0;
}

namespace {
const bool g_following = (ZXlocaleFollowTexts(gameTextLanguage), true);
}  // namespace

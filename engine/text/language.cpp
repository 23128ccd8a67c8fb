/*
 * Holds the chosen language and its text slot, picking the user's language lazily when either is
 * first asked for. Each choice also drops the loaded translations, so that they are read again for
 * the new language.
 */
#include "engine/text/language.h"

#include "engine/text/translations.h"
#include "platform/system/user_language.h"

namespace {

constexpr u32 kSlotLanguages[ZXlanguageSlotCount] = {ZXlanguageEnglish, ZXlanguageGerman,  ZXlanguageFrench,
                                                     ZXlanguageDutch,   ZXlanguageSpanish, ZXlanguagePolish,
                                                     ZXlanguageItalian};

struct LanguageState {
  bool chosen = false;
  u32 primary = ZXlanguageEnglish;
  int slot = 0;
};
LanguageState g_language;

int slotOf(u32 primary) {
  for (int slot = 0; slot < ZXlanguageSlotCount; ++slot)
    if (kSlotLanguages[slot] == primary) return slot;
  return -1;
}

bool choose(u32 primary) {
  int slot = slotOf(primary);
  // An unlisted language keeps its own id, used to find translations, while slot 0 gives it
  // English system texts.
  g_language = {true, primary, slot < 0 ? 0 : slot};
  ZXlocaleForgetTexts();
  return slot >= 0;
}

void chooseWhenNeeded() {
  // Only the low byte is kept as the language id.
  if (!g_language.chosen) choose(PLuserPrimaryLanguage() & 0xFF);
}

}  // namespace

u32 ZXlocaleGetLanguage() {
  chooseWhenNeeded();
  return g_language.primary;
}

bool ZXlocaleSetLanguage(u32 primaryLanguage) { return choose(primaryLanguage); }

int ZXlocaleSlot() {
  chooseWhenNeeded();
  return g_language.slot;
}

void ZXlocaleForget() {
  g_language.chosen = false;
  ZXlocaleChooseTexts(0);
}

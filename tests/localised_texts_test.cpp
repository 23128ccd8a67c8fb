// Localised texts: the language from the locale, the system texts by
// language with English for the rest, translation entries read from an
// archive made by our writer, ZS_translate on marked and unmarked texts, the
// quoted-string parser, and the DirectX gate's messages by language.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/strings.h"
#include "engine/shell/directx_probe.h"
#include "engine/text/language.h"
#include "engine/text/system_messages.h"
#include "engine/text/translations.h"
#include "platform/dialog/message_box.h"
#include "program/shell.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/temp_folder.h"

namespace {

// The user's language from LC_ALL, chosen anew.
class Locale {
 public:
  explicit Locale(const char* locale) : env_("LC_ALL", locale) { ZXlocaleForget(); }
  ~Locale() { ZXlocaleForget(); }

 private:
  kftest::ScopedEnv env_;
};

std::string translated(const char* text) {
  ZS_stringOf<100> s;
  s.init();
  ZS_str_set(s, text);
  ZS_string* t = ZS_translate(s);
  return std::string(t->chars(), t->length);
}

}  // namespace

TEST(SystemTexts, FollowTheLocaleWithEnglishForOtherLanguages) {
  struct Case {
    const char* locale;
    u32 language;
    int slot;
    u32 id;
    const char* text;
  } cases[] = {
      {"sv_SE.UTF-8", 0x1D, 0, ZXtextCancel, "Cancel"},  // Swedish: not among the seven
      {"es_ES.UTF-8", 0x0A, 4, ZXtextOk, "Ace&ptar"},
      {"de_DE.UTF-8", 0x07, 1, ZXtextCancel, "Abbruch"},
      {"de_AT", 0x07, 1, ZXtextSkipDialog, "diesen Dialog beim n\xE4" "chsten Start \xFC" "berspringen"},
      {"fr_FR.UTF-8", 0x0C, 2, ZXtextNoDriver, "Aucun rendu n'a trouv\xE8"},
      {"nl_NL.UTF-8", 0x13, 3, ZXtextSoundFailed,
       "DirectSound kon niet ge\xEFnitialiseerd worden. Soundeffecten gedurende het spel zullen uitgeschakeld worden."},
      {"pl_PL.UTF-8", 0x15, 5, ZXtextWarning, "Uwaga!"},
      {"it_IT.UTF-8", 0x10, 6, ZXtextSoftwareMode, "Modalit\xE0 software KF"},
      {"C", 0x09, 0, ZXtextError, "Error!"},
      {"en_GB.UTF-8", 0x09, 0, ZXtextDeepZBuffer, "24/32 bit Z buffer"},
  };
  for (const Case& c : cases) {
    Locale locale(c.locale);
    EXPECT_EQ(ZXsysMessage(c.id), std::string(c.text)) << c.locale;
    EXPECT_EQ(ZXlocaleGetLanguage(), c.language) << c.locale;
    EXPECT_EQ(ZXlocaleSlot(), c.slot) << c.locale;
  }
  Locale english("C");
  EXPECT_STREQ(ZXsysMessage(ZXsysMessageId(0, 11)), "") << "an id without a text";
  EXPECT_STREQ(ZXsysMessage(ZXsysMessageId(3, 0)), "");
  EXPECT_TRUE(ZXlocaleSetLanguage(ZXlanguageSpanish));
  EXPECT_STREQ(ZXsysMessage(ZXtextError), "\xA1" "Error!");
  EXPECT_FALSE(ZXlocaleSetLanguage(0x1D));
  EXPECT_EQ(ZXlocaleGetLanguage(), 0x1Du);
  EXPECT_STREQ(ZXsysMessage(ZXtextWarning), "Warning!");
}

TEST(QuotedStrings, EscapesAndEnds) {
  struct Case {
    std::string input;
    std::string text;
    size_t consumed;
  } cases[] = {
      {R"("plain" rest)", "plain", 7},
      {R"("a\"b\\c\nd\re\tf\qg")", "a\"b\\c\nd\re\tf" "qg", 21},
      {"\"cut\nhere\"", "cut", 4},          // a control character ends it, unconsumed
      {"\"no end", "no end", 7},           // the text ends it
      {"\"back\\", "back", 6},             // a backslash at the very end
      {"\"\xE4\xF6\xFC\"", "\xE4\xF6\xFC", 5},  // bytes above 127 are characters
  };
  for (const Case& c : cases) {
    std::string out;
    const char* end = ZXlocaleParseQuoted(c.input.data(), c.input.data() + c.input.size(), out);
    EXPECT_EQ(out, c.text) << c.input;
    EXPECT_EQ(static_cast<size_t>(end - c.input.data()), c.consumed) << c.input;
  }
}

TEST(Translations, EntryOfTheLanguageTranslatesMarkedAndUnmarkedTexts) {
  kftest::ArchiveFolder dir;
  kftest::resetResources();
  // Pairs on lines and after '@'; a key without a value on its line; a key
  // given twice; the first character that is neither ends the text.
  const std::string german =
      "\"Spiel\" \"Game\"\r\n"
      "\t\"Zur\xFC" "ck\"\t\"Back\"@\"two\\nlines\" \"Zwei\\nZeilen\"\n"
      "\"lonely\"\n"
      "\"Spiel\" \"second\"\n"
      "\"Ende\"  \"End\"@@\n"
      "# not read: \"Hallo\" \"Hello\"\n";
  dir.writeArchive("texts.bit", {.entries = {kftest::textEntry(ZXtranslationEntryBase + ZXlanguageGerman, german, 2),
                                            kftest::textEntry(ZXtranslationEntryBase + 0x1D, "\"Spiel\" \"Spel\"")}});
  ZXbitScan("*.bit");

  Locale locale("de_DE.UTF-8");
  EXPECT_EQ(translated("Spiel"), "Game");
  EXPECT_EQ(translated("`Spiel"), "Game") << "the mark goes, the text is translated";
  EXPECT_EQ(translated("Zur\xFC" "ck"), "Back");
  EXPECT_EQ(translated("two\nlines"), "Zwei\nZeilen");
  EXPECT_EQ(translated("Ende"), "End");
  EXPECT_EQ(translated("lonely"), "lonely") << "a key without a value";
  EXPECT_EQ(translated("Hallo"), "Hallo") << "after the end of the pairs";
  EXPECT_EQ(translated("``Spiel"), "`Spiel") << "one mark only";
  EXPECT_EQ(translated(""), "");

  // The mark leaves the string itself, translated or not.
  ZS_stringOf<20> s;
  s.init();
  ZS_str_set(s, "`Unbekannt");
  ZS_string* t = ZS_translate(s);
  EXPECT_EQ(t, s.str());
  EXPECT_EQ(std::string(s.text, s.length), "Unbekannt");
  ZS_str_set(s, "`Ende");
  t = ZS_translate(s);
  EXPECT_EQ(std::string(s.text, s.length), "Ende");
  EXPECT_EQ(t->capacity, 3) << "a translation's capacity is its length";

  // Another language reads its own entry, also one outside the seven.
  ZXlocaleSetLanguage(0x1D);
  EXPECT_EQ(translated("Spiel"), "Spel");
  ZXlocaleSetLanguage(ZXlanguageFrench);
  EXPECT_EQ(translated("Spiel"), "Spiel") << "no entry, no translations";
  EXPECT_EQ(translated("`Spiel"), "Spiel");
}

TEST(Translations, TheGameArchiveHoldsNoPairsYet) {
  kftest::ArchiveFolder dir;
  kftest::resetResources();
  ZXbitScan(KF_BINARY_DIR "/knallfix.bit");
  Locale locale("de_DE.UTF-8");
  EXPECT_TRUE(ZXbitExists(ZXtranslationEntryBase + ZXlanguageGerman, 0));
  EXPECT_EQ(translated("`Spiel"), "Spiel");
}

namespace {
u32 g_probeCode = 0;
u32 injectedProbe() { return g_probeCode; }
std::vector<std::string> g_boxes;
void keepBox(const char* text, const char* caption, PLboxIcon icon) {
  g_boxes.push_back(std::string(caption) + ": " + text + (icon == PLboxIcon::stop ? " (stop)" : ""));
}
}  // namespace

TEST(DirectXGate, MessageByLanguageBelowVersionThree) {
  struct Case {
    u32 language;
    u32 code;
    const char* box;  // null: the check passes
  } cases[] = {
      {ZXlanguageGerman, 0x200, "Fataler Fehler: Bitte DirectX 3 oder h\xF6her installieren (2. 0) (stop)"},
      {ZXlanguageDutch, 0, "Fatale fout: Gelieve DirectX 3 of hoger te installeren (0. 0) (stop)"},
      {ZXlanguageEnglish, 0x100, "Fatal error: Please install DirectX 3 or higher (1. 0) (stop)"},
      {ZXlanguageFrench, 0x200, "Fatal error: Please install DirectX 3 or higher (2. 0) (stop)"},
      {ZXlanguageGerman, 0x300, nullptr},
      {0x1D, 0x700, nullptr},
  };
  PLsetMessageBoxHook(keepBox);
  ZXdxSetProbe(injectedProbe);
  for (const Case& c : cases) {
    g_boxes.clear();
    ZXlocaleSetLanguage(c.language);
    g_probeCode = c.code;
    EXPECT_EQ(ZXcheckDirectX(), c.box == nullptr) << c.code;
    EXPECT_EQ(g_boxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.code;
  }
  g_probeCode = 0x200;
  g_boxes.clear();
  EXPECT_EQ(ZXwinMain(0, nullptr), 10) << "the program refuses to start";
  EXPECT_EQ(g_boxes.size(), 1u);
  ZXdxSetProbe(nullptr);
  PLsetMessageBoxHook(nullptr);
  ZXlocaleForget();
}

TEST(DirectXGate, ThisMachineOffersEnoughToStart) {
  // The offscreen video driver stands for a display; OpenGL comes through EGL.
  EXPECT_GE(ZXdxGetVersion(), ZXdirectXRequired);
}

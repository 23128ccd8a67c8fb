// The game's tables of translations (data/texts): no key is a stored name
// (options.txt keys, the input action names, the profile records), and the
// screens follow the language chosen in the game's Options screen, switched
// within one session, whatever the user's locale says.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/input/signals.h"
#include "engine/resources/archives.h"
#include "engine/text/language.h"
#include "engine/text/translations.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/widgets/key_binding_list.h"
#include "game/world/input_actions.h"
#include "tests/support/front_end_fixture.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/temp_folder.h"

namespace {

// Reads pairs of quoted texts up to the first '#' outside quotes and skips whatever else stands
// between them. Only the keys are kept. A '#' inside a key or value does not end the reading,
// because the parser has stepped over the whole quoted text by then.
std::vector<std::string> tableKeys(const char* name) {
  const std::string text = kftest::readFile(std::string(KF_SOURCE_DIR "/data/texts/") + name);
  std::vector<std::string> keys;
  const char* p = text.data();
  const char* end = p + text.size();
  std::string key, value;
  while (p < end && *p != '#') {
    if (*p != '"') {
      ++p;
      continue;
    }
    p = ZXlocaleParseQuoted(p, end, key);
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    // At the end of the text 0 is compared in place of a character, so a key without a value is
    // reported and nothing is read past the end.
    EXPECT_EQ(p < end ? *p : 0, '"') << name << ": the key \"" << key << "\" has a value";
    p = ZXlocaleParseQuoted(p, end, value);
    keys.push_back(key);
  }
  return keys;
}

// Every options.txt key, as the settings write them (the indexed keys
// without their index), from the file the settings test compares against.
std::set<std::string> optionKeys() {
  std::set<std::string> keys;
  const std::string text = kftest::readFile(KF_SOURCE_DIR "/tests/reference/options_written.txt");
  for (size_t at = 0; at < text.size();) {
    size_t lineEnd = text.find('\n', at);
    // A last line without a line break ends with the text.
    if (lineEnd == std::string::npos) lineEnd = text.size();
    std::string line = text.substr(at, lineEnd - at);
    // Keeps what stands before the first blank. A line without one is kept whole, since find then
    // returns npos.
    line = line.substr(0, line.find(' '));
    // Drops the index in front: "0name 5" and "1name 7" both give "name", which the set holds
    // once. An empty line or one of digits alone finds no other character, and erasing up to npos
    // empties it.
    line.erase(0, line.find_first_not_of("0123456789"));
    if (!line.empty()) keys.insert(line);
    at = lineEnd + 1;
  }
  return keys;
}

TEST(TranslationTables, HoldPairsAndNoKeyIsAStoredName) {
  kftest::TempFolder home;
  // Set before the input actions are set up, so that the user's own configuration plays no part.
  kftest::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").c_str()};
  setupInputActions();
  std::set<std::string> stored = optionKeys();
  // An empty set would let the comparison below pass without checking anything.
  ASSERT_GT(stored.size(), 20u);
  i32 number = 0;
  u32 kind = 0;
  u8 defined = 0;
  // The enumeration ends with a null name. Signals that are not defined are left out.
  for (i32 k = 0; const char* name = ZXinputEnumSignals(k, &number, &kind, &defined); ++k)
    if (defined) stored.insert(name);
  // Samples that must be present, so a failed enumeration or a changed reference file shows here
  // and not as a silent pass.
  EXPECT_TRUE(stored.count("a10") && stored.count("Pause") && stored.count("ESC") && stored.count("Chat"));
  // Stored names that neither the options file nor the input signals supply, added by hand.
  stored.insert("kf_player_");
  stored.insert("input");
  stored.insert("intro.avi");
  for (const char* table : {"english.txt", "german.txt"}) {
    const std::vector<std::string> keys = tableKeys(table);
    // A table that could not be read has no keys and fails here, where the loop over its keys
    // would find nothing wrong.
    EXPECT_GE(keys.size(), 3u) << table;
    for (const std::string& key : keys) EXPECT_EQ(stored.count(key), 0u) << table << ": \"" << key << "\" is stored";
  }
}

// The screens on a world without its start-up, with the game's archive.
class ChosenLanguage : public FrontEndFixture {
 protected:
  void SetUp() override {
    FrontEndFixture::SetUp();
    kftest::resetResources();
    // The scan follows the reset, which would otherwise drop the archive again. The screens take
    // their texts from the real archive, not from fixtures.
    ZXbitScan(KF_BINARY_DIR "/knallfix.bit");
    setupInputActions();
  }
  void TearDown() override {
    // The reverse of SetUp: the world goes before the resources its screens were built from.
    FrontEndFixture::TearDown();
    ZXbitReset();
  }
  // The Options screen's language line, chosen as a player does.
  void switchLanguage() {
    call(front_end_slotShowOptions);
    // Entry 4 is the language line. The frame after it lets the menu act on the choice before Esc
    // is pressed.
    choose(4);
    frame();
    w->stateId = world_stateIdle;
    ZXinputAxes()[inputEsc] = 1;
    frame();
    // Without this Esc would still count as pressed in the next frame and could close a screen
    // opened later.
    clearInput();
  }
  std::vector<std::string> profileLines() {
    call(front_end_slotShowProfileChoice);
    // The lines are copied into strings while the screen is open, since closing it takes the menu
    // away.
    std::vector<std::string> out = lines(fe->menu);
    front_end_closeScreen(fe, true);
    return out;
  }
  std::vector<std::string> keyEditorLines() {
    auto* list = static_cast<key_binding_list*>(ZS_obj_create(key_binding_list_class()));
    ZS_slotAs<ZS_object*(ZS_object*, i32)>(list, ZS_slotInit)(list, 0);
    std::vector<std::string> out;
    for (i32 i = 0; i < key_binding_list_count(list); ++i) {
      const key_binding_line& l = key_binding_list_line(list, i);
      // Built from pointer and length, so no terminating zero is needed, and copied before the
      // list is deleted.
      out.emplace_back(l.text.text, l.text.length);
    }
    ZS_obj_delete(list);
    return out;
  }
};

TEST_F(ChosenLanguage, ScreensFollowASwitchWithinOneSessionOnEitherLocale) {
  struct Case {
    // Language 0 is German and 1 is English. The first two cases start with the language the
    // locale does not name, and "C" names none, so a screen that followed the locale would fail at
    // once.
    const char* locale;
    i32 first;
  } cases[] = {{"de_DE.UTF-8", 1}, {"en_GB.UTF-8", 0}, {"C", 1}};
  // The order differs as well as the words: Jump is third in English, while Springen comes last in
  // German.
  const std::vector<std::string> english = {"Bomb", "Extra", "Jump", "Right", "Left", "Up", "Down"};
  const std::vector<std::string> german = {"Bombe", "Extra", "Hoch", "Runter", "Rechts", "Links", "Springen"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    kftest::ScopedEnv locale{"LC_ALL", c.locale};
    // Makes the text system forget what it derived from the previous locale. It has to come after
    // LC_ALL is set.
    ZXlocaleForget();
    st->language = c.first;
    // One round per language: the switch at the end of the first leads to the other language, and
    // the one at the end of the second leads back. Both directions are thus tried within one
    // session.
    for (int round = 0; round < 2; ++round) {
      const bool isGerman = st->language == 0;
      SCOPED_TRACE(isGerman ? "German" : "English");
      const std::vector<std::string> profiles = profileLines();
      EXPECT_EQ(profiles.at(6), isGerman ? "LEER" : "EMPTY") << "an empty profile";
      EXPECT_EQ(keyEditorLines(), isGerman ? german : english) << "the action names of the key editor";
      // An axis has two names, one for each direction, joined by '!'. Each half is translated on
      // its own.
      EXPECT_EQ(ZXinputSignalText(inputAction(0, inputOffsetX)), std::string(isGerman ? "Rechts!Links" : "Right!Left"));
      // Keys are not all in one language: this one is German and changes in English, while
      // "Keyboard" below is English and changes in German.
      const ZS_string* all = ZS_translate(ZS_str_temp("An alle", 7));
      EXPECT_EQ(std::string(all->chars(), all->length), isGerman ? "An alle" : "To all") << "the chat's recipient";
      const ZS_string* device = ZS_translate(ZS_str_temp("Keyboard", 8));
      EXPECT_EQ(std::string(device->chars(), device->length), isGerman ? "Tastatur" : "Keyboard");
      call(front_end_slotShowHighScoreChoice);
      EXPECT_EQ(lines(fe->menu).at(2), isGerman ? "EIN SPIELER" : "SINGLE PLAYER") << "the high-score choice";
      front_end_closeScreen(fe, true);
      switchLanguage();
      // Confirms the switch itself, so a menu entry that did nothing is not mistaken for a missing
      // translation.
      EXPECT_EQ(st->language, isGerman ? 1 : 0);
    }
  }
  // LC_ALL has its old value again by now, and later tests must not see what was derived from the
  // last case.
  ZXlocaleForget();
}

}  // namespace

// The front-end controller on a world without its start-up: the state table,
// the screen pattern, the main menu in each language and its dispatch, the
// credits roll at a fixed frame time, the multiplayer choice and the
// connecting screen.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/script/objects.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/menu_backdrop.h"
#include "frontend/widgets/menu_page.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "game/world/world.h"
#include "tests/support/front_end_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// The 59 state ids in slot order from 137.
constexpr u32 kStateIds[] = {
    0x9db608f1, 0xb12c91e6, 0xb92d517a, 0x0c40ed65, 0x0563a78c, 0x4d585b2f, 0x07e1ac29, 0xafb39af8, 0x70729c12,
    0x0676fe94, 0xfa76aaf7, 0x50b3cd7c, 0x5bad7be5, 0xef7ffb37, 0x0d0b95da, 0x366b161c, 0xfd62d9fe, 0xf8575af8,
    0x324ed73f, 0x6408271a, 0x129cbee8, 0xeaea9232, 0x25088cd4, 0x46c272ae, 0x7df6fad6, 0x6efafab8, 0x54fcb3f7,
    0xe5bf6ccd, 0xc1caa465, 0x29b84cad, 0x235beb47, 0x09da0a3f, 0x84d8ad30, 0xddc8988f, 0x15bb318d, 0xd692025b,
    0x6bc5904e, 0xf164aa39, 0xe4d4f2dd, 0x3989a050, 0x6c11d665, 0xe34347eb, 0x215e1e3b, 0x92ff4bf5, 0xb4717c7f,
    0xab9c3b92, 0xf3d79fd8, 0x3a57578b, 0x39c51dff, 0x3a29e341, 0xc3c7107f, 0x43f967d1, 0xfb5cc6e7, 0xd7c11453,
    0xde8aef79, 0x6963741d, 0xd8de686d, 0xc4efb1a7, 0x4a458a89,
};
// The slots are computed from the position in this list, so a missing or extra id would shift the
// expected slot of each id after it.
static_assert(std::size(kStateIds) == 59);

using FrontEnd = FrontEndFixture;

TEST_F(FrontEnd, StateIdsToSlots) {
  // The first id belongs to slot 137 and the last, at index 58, to slot 195.
  for (size_t i = 0; i < std::size(kStateIds); ++i)
    EXPECT_EQ(front_end_lookupState(kStateIds[i]), static_cast<i32>(137 + i)) << std::hex << kStateIds[i];
  EXPECT_EQ(front_end_lookupState(ZS_mainStateId), 0);
  EXPECT_EQ(front_end_lookupState(0x12345678), -1);
  // 137 + 59 = 196, so the state slots end the table.
  EXPECT_EQ(front_end_class().slotCount(), 196);

  // The capture has to exist before the call whose trace line is looked for.
  kftest::TraceCapture trace;
  ZS_state_set_by_id(fe, front_end_lookupState, 0x12345678);
  EXPECT_EQ(fe->stateId, ZS_mainStateId) << "an unknown id keeps the state";
  bool traced = false;
  for (const std::string& l : trace.lines()) traced |= l.find("unbekannt") != std::string::npos;
  EXPECT_TRUE(traced);
}

// The table is complete: no method is left to the placeholder that traces
// "not built yet".
TEST_F(FrontEnd, EveryMethodIsBuilt) {
  // Covers the slots from 4 up to the first state slot; the states themselves are checked by id in
  // the test above.
  for (int slot = 4; slot < front_end_firstStateSlot; ++slot) EXPECT_TRUE(front_end_methodBuilt(slot)) << slot;
}

TEST_F(FrontEnd, MainMenuByLanguageAndDeveloperEntries) {
  struct Case {
    i32 language, levelchoose;
    std::vector<std::string> lines;
  };
  // Language 0 is German and 1 is English; any other value gives no regular lines. The two
  // developer entries depend on levelchoose alone, so language 2 with levelchoose 1 still shows
  // them. The byte \xdc is the Latin-1 capital U umlaut.
  const Case cases[] = {
      {0, 0, {"HAUPTMEN\xdc", "", "EIN SPIELER", "MEHR SPIELER", "SCORES", "OPTIONEN", "CREDITS", "ENDE"}},
      {1, 0, {"MAIN MENU", "", "SINGLE PLAYER", "MULTIPLAYER", "SCORES", "OPTIONS", "CREDITS", "EXIT"}},
      {1, 1, {"MAIN MENU", "", "SINGLE PLAYER", "MULTIPLAYER", "SCORES", "OPTIONS", "CREDITS", "EXIT", "LEVELAUSWAHL",
              "ZWISCHENSEQUENZEN"}},
      {2, 0, {}},
      {2, 1, {"LEVELAUSWAHL", "ZWISCHENSEQUENZEN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "language " << c.language << ", levelchoose " << c.levelchoose);
    st->language = c.language;
    st->levelchoose = c.levelchoose;
    call(front_end_slotShowMainMenu);
    ASSERT_NE(fe->menu, nullptr);
    EXPECT_EQ(w->menu, fe->menu);
    EXPECT_NE(w->menuBackdrop, nullptr);
    EXPECT_NE(w->currentCamera, nullptr);
    EXPECT_EQ(fe->stateId, front_end_stateMainMenuWait);
    EXPECT_EQ(lines(fe->menu), c.lines);
    front_end_deleteMenu(fe);
    EXPECT_EQ(fe->menu, nullptr);
    EXPECT_EQ(w->menu, nullptr) << "deleting the page also clears the world's field";
    // The page is gone but the state still waits for it, so this frame must cope with a null menu.
    frame();
    EXPECT_EQ(fe->stateId, front_end_stateMainMenuWait) << "a wait state without a page does nothing";
  }
}

TEST_F(FrontEnd, MainMenuDispatch) {
  st->language = 1;
  st->levelchoose = 1;
  call(front_end_slotShowMainMenu);
  ZXinputAxes()[inputEsc] = 1;
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateMainMenuWait) << "ESC does nothing on the main menu";
  EXPECT_NE(fe->menu, nullptr);
  // The axis keeps its value between frames; without this, ESC would still be held in the cases
  // below.
  clearInput();

  struct Case {
    i32 value;
    u32 frontEndState;
    u32 worldState;  // 0: unchanged
  };
  const Case cases[] = {
      {1, front_end_stateMultiplayerChoice, 0},
      {4, front_end_stateCredits, 0},
      {5, ZS_mainStateId, world_stateExit},
      {6, ZS_mainStateId, world_stateChooseWorld},
      {7, ZS_mainStateId, world_stateChooseSequence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    call(front_end_slotShowMainMenu);
    // Set after the menu is shown and before the choice, so that any other world state seen below
    // comes from the dispatch.
    w->stateId = world_stateIdle;
    ZS_object* backdrop = w->menuBackdrop;
    choose(c.value);
    frame();
    EXPECT_EQ(fe->stateId, c.frontEndState);
    EXPECT_EQ(w->stateId, c.worldState ? c.worldState : world_stateIdle);
    // From value 5 on the world takes over: the front end drops its page and returns to its main
    // state, while the backdrop must remain the same object.
    if (c.value >= 5) {
      EXPECT_EQ(fe->menu, nullptr);
      EXPECT_EQ(w->menuBackdrop, backdrop) << "the main menu keeps the backdrop";
    }
    // Removes the page a submenu may have opened before the next case builds its own. After values
    // 5 to 7 the menu is already null, so the call must accept that too.
    front_end_deleteMenu(fe);
  }

  kftest::TraceCapture trace;
  call(front_end_slotShowMainMenu);
  // Any value other than -1 will do here; it makes the reset by the scores entry visible.
  fe->scoreHighlightRow = 3;
  choose(2);
  frame();
  EXPECT_EQ(fe->scoreHighlightRow, -1);
  EXPECT_EQ(fe->stateId, front_end_stateHighScoreChoice);
}

TEST_F(FrontEnd, CreditsRevealLinesChangePagesAndEnd) {
  st->language = 1;
  // The first visit runs to the end, the second leaves with ESC. Both must start on page 0 with no
  // line revealed, so showing the credits has to reset what the last visit left.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    call(front_end_slotShowCredits);
    ASSERT_EQ(fe->stateId, front_end_stateCredits);
    EXPECT_EQ(fe->creditsPage, 0);
    EXPECT_EQ(lines(fe->menu).at(10), "BACK");
    // Page 0: "Knallfix" on line 4 (k = 2) from 1.0 s on.
    for (int n = 1; n <= 32; ++n) {
      frame();
      // 32 frames make 1.0 s, so a frame lasts 1/32 s, which a binary float holds exactly and
      // which adds up without rounding. Line k + 2 appears at k * 0.5 s.
      EXPECT_EQ(lines(fe->menu).at(4), n < 32 ? "" : "KNALLFIX") << "frame " << n;
    }
    for (int n = 33; n <= 96; ++n) frame();  // 3.0 s: line 8 (k = 6) would show now
    EXPECT_EQ(lines(fe->menu).at(7), "HALMBERG");
    if (visit == 1) {
      ZXinputAxes()[inputEsc] = 1;
      frame();
      clearInput();
      EXPECT_EQ(fe->menu, nullptr) << "ESC ends the roll at once";
      break;
    }
    for (int n = 97; n <= 192; ++n) frame();
    EXPECT_EQ(fe->creditsPage, 0) << "6.0 s is not above 6.0";
    // Frame 193 is the first one past 6.0 s, so a page lasts 193 frames.
    frame();
    EXPECT_EQ(fe->creditsPage, 1);
    EXPECT_EQ(lines(fe->menu).at(3), "") << "the new page reveals its lines again";
    w->stateId = world_stateIdle;
    int frames = 0;
    // The bound of 2800 frames keeps a roll that never closes from hanging the test; the expected
    // count is 2510.
    while (fe->menu != nullptr && frames < 14 * 200) {
      frame();
      ++frames;
    }
    EXPECT_EQ(frames, 13 * 193 + 1) << "pages 1 to 13, then page 14 closes in its first frame";
    EXPECT_EQ(fe->stateId, ZS_mainStateId);
    // Unlike a choice in the main menu, the end of the roll goes through the world's main_menu
    // state and drops the backdrop.
    EXPECT_EQ(w->stateId, world_stateMainMenu);
    EXPECT_EQ(w->menuBackdrop, nullptr);
  }
}

// Lines 3..8 of every page, fully revealed: the labels are the fixed ones,
// the credited names are the game's own tools and the libraries and fonts it
// is built on, in both languages.
TEST_F(FrontEnd, CreditsNameTheToolsAndLibrariesTheGameIsMadeOf) {
  // Indexed by language. The literal with \xdf is split before the E because E is a hex digit and
  // would otherwise be read as part of the escape.
  const std::set<std::string> labels[2] = {
      {"KNALLFIX", "WURDE PRODUZIERT", "VON", "HALMBERG", "IN ZUSAMMENARBEIT", "MIT DEM KNALLFIX-PROJEKT",
       "PROJEKT MANAGEMENT", "PRODUKT MANAGEMENT", "KONZEPT", "CHARAKTER DESIGN", "PROJEKTLEITUNG",
       "BASIS TECHNOLOGIE", "GAMEPLAY", "GRAFISCHE LEITUNG", "TEXTURIERUNG", "ZUS\xc4TZLICHE GRAFIKEN", "MODELING",
       "MUSIK", "KNALLFIX SOUND TOOLS", "QA", "GR\xdc\xdf" "E", "AN ALLE SPIELER", "VIEL SPA\xdf!"},
      {"KNALLFIX", "CREATED", "BY", "HALMBERG", "IN ASSOCIATION", "WITH THE KNALLFIX PROJECT", "PROJECT MANAGER",
       "PRODUCT MANAGER", "STORYBOARD", "CHARAKTER DESIGN", "3D ENGINE", "GAMEPLAY", "GRAPHICS,", "COORDINATION",
       "GRAPHICS", "ADDITIONAL GRAPHICS", "MODELING", "MUSIC", "KNALLFIX SOUND TOOLS", "QA", "GREETINGS",
       "TO ALL PLAYERS", "HAVE FUN!"}};
  const std::set<std::string> names[2] = {
      {"BITPACK", "MODELGEN", "TEXGEN", "FONTRASTER", "SOUNDGEN", "MUSICGEN", "INTROVIDEO", "SDL2", "OPENAL SOFT",
       "ENET", "FFMPEG", "GTK", "FREETYPE", "ZLIB UND MINIZIP", "DEJAVU-SCHRIFTEN"},
      {"BITPACK", "MODELGEN", "TEXGEN", "FONTRASTER", "SOUNDGEN", "MUSICGEN", "INTROVIDEO", "SDL2", "OPENAL SOFT",
       "ENET", "FFMPEG", "GTK", "FREETYPE", "ZLIB AND MINIZIP", "DEJAVU FONTS"}};
  for (i32 language = 0; language < 2; ++language) {
    SCOPED_TRACE(language);
    st->language = language;
    call(front_end_slotShowCredits);
    std::set<std::string> credited;
    for (i32 page = 0; page <= 13; ++page) {
      fe->creditsPage = page;
      fe->creditsRevealClock = 10;
      call(front_end_slotFillCreditsText);
      for (i32 line = 3; line <= 8; ++line) {
        const std::string text = lines(fe->menu).at(static_cast<size_t>(line));
        if (text.empty() || labels[language].count(text)) continue;
        EXPECT_EQ(names[language].count(text), 1u) << "page " << page << " line " << line << ": " << text;
        // An unexpected name is inserted as well, so it also breaks the comparison of the sets
        // below.
        credited.insert(text);
      }
    }
    // The comparison also finds a name that no page shows, which the check for each line cannot
    // notice.
    EXPECT_EQ(credited, names[language]) << "every tool and library once";
    // Page 14 closes in its first frame, so the next language starts without an old page.
    fe->creditsPage = 14;
    frame();
  }
}

TEST_F(FrontEnd, MultiplayerChoiceBackIsTheMainMenuDirectly) {
  st->language = 0;
  call(front_end_slotShowMultiplayerChoice);
  // The last literal is split because the C after \xdc is a hex digit.
  EXPECT_EQ(lines(fe->menu), (std::vector<std::string>{"MEHRERE SPIELER", "", "OHNE NETZWERK", "LOKALES NETZWERK",
                                                       "ZUR\xdc" "CK"}));
  // The main menu must open from the front end itself; a detour through the world would replace
  // this idle state.
  w->stateId = world_stateIdle;
  ZXinputAxes()[inputEsc] = 1;
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateMainMenuWait);
  EXPECT_EQ(w->stateId, world_stateIdle) << "not through the world's main_menu";

  kftest::TraceCapture trace;
  // ESC is still held from the first part and would leave the new page at once.
  clearInput();
  front_end_deleteMenu(fe);
  call(front_end_slotShowMultiplayerChoice);
  choose(0);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateMatchOptions);
  EXPECT_EQ(fe->optionsOrigin, 0);
  front_end_deleteMenu(fe);

  st->language = 2;
  call(front_end_slotShowMultiplayerChoice);
  EXPECT_TRUE(lines(fe->menu).empty()) << "another language value: no lines";
  ZXinputAxes()[inputEsc] = 1;
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateMainMenuWait) << "but ESC still leaves";
}

TEST_F(FrontEnd, ConnectingStartsAndCancelsTheLobby) {
  st->language = 1;
  call(front_end_slotShowConnecting);
  EXPECT_EQ(fe->stateId, front_end_stateConnecting);
  EXPECT_EQ(w->stateId, world_stateLobby);
  EXPECT_EQ(lines(fe->menu).at(3), "PLEASE WAIT...");
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateConnecting);
  ZS_object* client = ZS_obj_create(base_nocam_class());  // stands for the lobby client
  ZS_objref_assign(&w->lobbyClient, client);
  // Set to 1 so that the reset to 0 on cancelling can be seen.
  w->internetGame = 1;
  // Choosing the item with value 0 cancels: the client reference is cleared and the world returns
  // to its main menu.
  choose(0);
  frame();
  EXPECT_EQ(w->lobbyClient, nullptr);
  EXPECT_EQ(w->internetGame, 0);
  EXPECT_EQ(w->stateId, world_stateMainMenu);
  EXPECT_EQ(fe->stateId, ZS_mainStateId);
  EXPECT_EQ(fe->menu, nullptr);
}

TEST_F(FrontEnd, CursorBlinksEveryThirdOfASecond) {
  std::string seen;
  ZS_frame_dt = 1.0f / 30;
  for (int i = 0; i < 20; ++i) {
    front_end_blinkCursor(fe);
    seen += std::string(fe->cursorText.text, fe->cursorText.length);
  }
  // At 1/30 s a frame, ten frames make a third of a second. The tenth call already shows the I,
  // hence nine blanks first, and the twentieth call hides it again.
  EXPECT_EQ(seen, "         IIIIIIIIII ");
}

}  // namespace

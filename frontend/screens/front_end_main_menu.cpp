// The main menu, the hub of the front end, and the credits roll.
#include <array>

#include "engine/script/objects.h"
#include "frontend/screens/front_end_screens.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

// Shows the main menu and routes its choice to another screen or to a new world state, and plays
// the credits as timed pages. Each screen has a show function that builds the page and a wait
// function that is called while it is open. The credits keep a page number, a page time and a
// reveal clock in the front end; each frame rewrites the text rows from these before the times
// advance. Both ways out of the credits, Back and the end of the roll, return through the world's
// main menu state.
constexpr std::array<front_end_line, 8> mainMenuLines = {{
    {false, "Main Menu", "Hauptmen\xfc"},
    {false, "", ""},
    {true, "Single Player", "Ein Spieler"},
    {true, "Multiplayer", "Mehr Spieler"},
    {true, "Scores", "Scores"},
    {true, "Options", "Optionen"},
    {true, "Credits", "Credits"},
    {true, "Exit", "Ende"},
}};

// Values of the main menu's items.
enum MainMenuChoice : i32 {
  // The values count the selectable rows only, so "Single Player" is 0 although it is row 2 of
  // mainMenuLines. Reordering the table requires the same change here.
  choiceSinglePlayer,
  choiceMultiplayer,
  choiceScores,
  choiceOptions,
  choiceCredits,
  choiceExit,
  choiceLevelChooser,
  choiceSequenceChooser,
};

void showMainMenu(front_end* self) {
  menu_page* page = front_end_newPage(self, menu_page_class());
  front_end_addLines(self, page, mainMenuLines);
  const world* w = static_cast<const world*>(self->world);
  // The two entries are appended after Exit, value 5, and so become 6 and 7, the last two values
  // of MainMenuChoice. Their order matters for that reason.
  if (static_cast<const settings*>(w->settings)->levelchoose != 0) {
    // Developer entries, German in every language.
    menu_list_addItem(page, front_end_text("Levelauswahl"));
    menu_list_addItem(page, front_end_text("Zwischensequenzen"));
  }
  front_end_enterWait(self, front_end_slotMainMenuWait, front_end_stateMainMenuWait);
}

void mainMenuWait(front_end* self) {
  const i32 c = front_end_chosen(self);
  if (c < 0) return;  // no Back value: ESC does nothing here
  // Closed before the dispatch, because the screens called below build pages of their own.
  front_end_closeScreen(self, false);
  switch (c) {
    case choiceSinglePlayer: front_end_call(self, front_end_slotShowProfileChoice); break;
    case choiceMultiplayer: front_end_call(self, front_end_slotShowMultiplayerChoice); break;
    case choiceScores:
      self->scoreHighlightRow = -1;
      front_end_call(self, front_end_slotShowHighScoreChoice);
      break;
    case choiceOptions: front_end_call(self, front_end_slotShowOptions); break;
    case choiceCredits: front_end_call(self, front_end_slotShowCredits); break;
    // Exit and the two choosers are not front end screens: they only set the world's state.
    case choiceExit: front_end_setWorldState(self, world_stateExit); break;
    case choiceLevelChooser: front_end_setWorldState(self, world_stateChooseWorld); break;
    case choiceSequenceChooser: front_end_setWorldState(self, world_stateChooseSequence); break;
    default: break;
  }
}

// Credits: line 0 the title, lines 3 to 8 rewritten every frame, line 10 Back.
constexpr i32 creditsFirstTextLine = 3;
constexpr i32 creditsTextLines = 6;
// The text pages are 0 to 13. Page 14 has no text and ends the roll, after about 84 seconds at six
// seconds a page.
constexpr i32 creditsLastPage = 13;
constexpr i32 creditsEndPage = 14;
constexpr i32 creditsRestartPage = 15;
constexpr f32 creditsPageSeconds = 6.0f;

// Rows 1 to 9 are empty, which puts Back at row 10. Its German text is split because the c after
// \xfc would count as a hex digit.
constexpr std::array<front_end_line, 11> creditsLines = {{
    {false, "Credits", "Credits"},
    {false, "", ""}, {false, "", ""}, {false, "", ""}, {false, "", ""}, {false, "", ""},
    {false, "", ""}, {false, "", ""}, {false, "", ""}, {false, "", ""},
    {true, "Back", "Zur\xfc" "ck"},
}};

// One text of a credits page: its line (3..8) in both languages.
struct CreditsText {
  i32 line;
  const char* english;
  const char* german;
};

// The names are what the game is made of: our own tools, which made its
// content, and the libraries and fonts it is built on.
constexpr std::array<std::array<CreditsText, 6>, creditsLastPage + 1> creditsPages = {{
    {{{4, "Knallfix", "Knallfix"}, {5, "created", "wurde produziert"}, {6, "by", "von"}, {7, "Halmberg", "Halmberg"}}},
    {{{3, "In association", "In Zusammenarbeit"}, {4, "with the Knallfix Project", "mit dem Knallfix-Projekt"},
      {5, "Project Manager", "Projekt Management"}, {6, "bitpack", "bitpack"},
      {7, "Product Manager", "Produkt Management"}, {8, "zlib and minizip", "zlib und minizip"}}},
    {{{4, "Storyboard", "Konzept"}, {5, "Charakter Design", "Charakter Design"}, {7, "introvideo", "introvideo"}}},
    {{{4, "Project Manager", "Projektleitung"}, {6, "GTK", "GTK"}}},
    {{{4, "3D Engine", "Basis Technologie"}, {6, "SDL2", "SDL2"}}},
    {{{4, "Gameplay", "Gameplay"}, {6, "ENet", "ENet"}}},
    {{{4, "Graphics,", "Grafische Leitung"}, {5, "Coordination", ""}, {6, "texgen", "texgen"}}},
    {{{4, "Graphics", "Texturierung"}, {5, "Additional Graphics", "Zus\xe4tzliche Grafiken"}, {7, "FreeType", "FreeType"}}},
    {{{4, "Graphics", "Texturierung"}, {5, "Modeling", "Modeling"}, {7, "modelgen", "modelgen"}}},
    {{{4, "Graphics", "Texturierung"}, {5, "Modeling", "Modeling"}, {7, "FFmpeg", "FFmpeg"}}},
    {{{4, "Additional Graphics", "Zus\xe4tzliche Grafiken"}, {6, "fontraster", "fontraster"}, {7, "DejaVu Fonts", "DejaVu-Schriften"}}},
    {{{4, "Music", "Musik"}, {5, "Knallfix Sound Tools", "Knallfix Sound Tools"}, {7, "musicgen", "musicgen"}}},
    {{{4, "QA", "QA"}, {6, "soundgen", "soundgen"}, {7, "OpenAL Soft", "OpenAL Soft"}}},
    {{{4, "Greetings", "Gr\xfc\xdf" "e"}, {6, "To All Players", "An alle Spieler"}, {7, "Have Fun!", "Viel Spa\xdf!"}}},
}};

void resetCredits(front_end* self) {
  self->creditsPage = 0;
  self->creditsPageTime = 0;
  self->creditsRevealClock = 0;
}

void fillCreditsText(front_end* self) {
  const char* texts[creditsTextLines] = {"", "", "", "", "", ""};
  const i32 language = front_end_language(self);
  // Pages 14 and 15 lie outside the table, so this check must come before the lookup; their rows
  // stay empty.
  if (self->creditsPage >= 0 && self->creditsPage <= creditsLastPage && (language == 0 || language == 1)) {
    for (const CreditsText& t : creditsPages[static_cast<size_t>(self->creditsPage)])
      if (t.line != 0) texts[t.line - creditsFirstTextLine] = language == 0 ? t.german : t.english;
  }
  menu_list* page = static_cast<menu_list*>(self->menu);
  // Acts as if an item had been chosen. The wait function tests only for a value of 0 or more and
  // closes the screen in the same frame.
  if (self->creditsPage == creditsEndPage && page != nullptr) menu_list_setChosen(page, 1);
  // Reached only when page 14 did not close the screen, for example because there was no menu; the
  // roll then starts over.
  if (self->creditsPage == creditsRestartPage) resetCredits(self);
  // The clock runs at twice real time, so one more row appears every half second.
  self->creditsRevealClock += 2.0f * ZS_frame_dt;
  if (page == nullptr) return;
  for (i32 k = 1; k <= creditsTextLines; ++k) {
    // At clock 2.5 rows 1 and 2 show and rows 3 to 6 are empty. The sixth row appears after three
    // seconds, half of the page's time.
    const char* text = self->creditsRevealClock < static_cast<f32>(k) ? "" : texts[k - 1];
    menu_list_setLine(page, front_end_text(text), creditsFirstTextLine + k - 1);
  }
}

void showCredits(front_end* self) {
  menu_page* page = front_end_newPage(self, menu_page_class());
  front_end_addLines(self, page, creditsLines);
  // The roll starts at its first page also after one that ended by itself
  // (page 14 would close the new one at once); the first fill does not
  // count toward the reveal.
  resetCredits(self);
  front_end_call(self, front_end_slotFillCreditsText);
  self->creditsRevealClock = 0;
  front_end_enterWait(self, front_end_slotCredits, front_end_stateCredits);
}

void credits(front_end* self) {
  front_end_call(self, front_end_slotFillCreditsText);
  self->creditsPageTime += ZS_frame_dt;
  // Time beyond the six seconds is dropped, not carried over. The reveal clock restarts too, so
  // the next page also builds up row by row.
  if (self->creditsPageTime > creditsPageSeconds) {
    ++self->creditsPage;
    self->creditsPageTime = 0;
    self->creditsRevealClock = 0;
  }
  if (front_end_backPressed(self) != 1 && front_end_chosen(self) < 0) return;
  front_end_closeScreen(self, true);
  // The menu comes back through the world's state, not by a direct call of showMainMenu. The state
  // is left last, as nothing after that would run.
  front_end_setWorldState(self, world_stateMainMenu);
  ZS_state_leave();
}

}  // namespace

// fillCreditsText is listed as well, because showCredits and credits call it by its slot id.
std::span<const ZS_slotDef> front_end_mainMenuSlots() {
  static const ZS_slotDef slots[] = {
      {front_end_slotShowMainMenu, ZS_fn<showMainMenu>()},
      {front_end_slotShowCredits, ZS_fn<showCredits>()},
      {front_end_slotFillCreditsText, ZS_fn<fillCreditsText>()},
      {front_end_slotMainMenuWait, ZS_fn<mainMenuWait>()},
      {front_end_slotCredits, ZS_fn<credits>()},
  };
  return slots;
}

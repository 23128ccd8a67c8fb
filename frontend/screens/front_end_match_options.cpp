// The match options screen (game world, rounds, point limit), the game-mode
// and world texts, the rule message box and the start of a multiplayer game.
#include <array>

#include "engine/script/utility.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/widgets/menu_list.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

// Edits the world, round and point settings of a multiplayer game directly in the settings object,
// and shows the rule messages and mode texts used around that screen. The caller passes an origin
// (local, internet or LAN), which is kept while the page is open and decides where Continue and
// Back lead. Each frame redraws the values, edits the number under the highlight and then handles
// the choice. A warning suspends all of this until its timer ends. Starting the game also depends
// on the origin: local play sets a world state, the other two call their own start slots.
constexpr i32 kWorldLine = 0, kRoundsLine = 1, kPointsLine = 2;
// Item numbers skip the rows that cannot be selected: "gameworld:" is row 5 of optionsLines but
// item 0.
constexpr i32 kItemWorld = 0, kItemRounds = 1, kItemPoints = 2, kItemContinue = 3;
constexpr f32 kWarningSeconds = 2.4f;
// Limits the entries to 999 rounds and 999999 points.
constexpr i32 kRoundsDigits = 3, kPointsDigits = 6;
constexpr i32 kMinPoints = 100;
constexpr i32 kDigitsOnly = filterNameChar_name + 1;  // the line editor's digits-only mode
constexpr i32 kWorldCycle = 4;  // the screen cycles 0..4; 5 only comes from options.txt

// The value fields come first so that their rows are 0 to 2. Each one shares its y position with
// its label, for example 40 for the points limit.
constexpr std::array<front_end_line, 9> optionsLines = {{
    {false, "-", "-", 100, -40, true},
    {false, "-", "-", 100, 0, true},
    {false, "-", "-", 100, 40, true},
    {false, "more players", "Mehr Spieler", -500, -190},
    {false, "Options", "Einstellungen", -500, -160},
    {true, "gameworld:", "Spielwelt:", -220, -40, true},
    {true, "rounds:", "Anzahl Runden:", -220, 0, true},
    {true, "Points Limit:", "Punkte Limit:", -220, 40, true},
    {true, "continue", "Weiter", -500, 100},
}};
// A warning must have exactly two rows, because matchOptions removes two when the time is up.
constexpr std::array<front_end_line, 2> pointsWarning = {{
    {false, "Please input at least", "Bitte mindestens 100", -500, 140},
    {false, "100 points", "Punkte angeben", -500, 175},
}};
constexpr std::array<front_end_line, 2> roundsWarning = {{
    {false, "Please insert at least", "Bitte mindestens 1", -500, 140},
    {false, "one round", "Runde angeben", -500, 175},
}};

struct WorldName {
  const char* german;
  const char* english;
};
// Indexed by the mpWorld setting, so the order here gives the stored numbers their meaning.
constexpr WorldName worldNames[] = {
    {"wald", "forest"}, {"pacman", "pacman"}, {"eis", "ice"},
    {"spielzeug", "toys"}, {"zufall", "random"}, {"basic", "basic"},
};

// Line 2 (German, English) and line 3 (German, English) of each mode.
struct ModeText {
  const char* line2[2];
  const char* line3[2];
};
// Modes start at 1 and the table at 0: mode 3 uses entry 2, "Kill the King".
constexpr ModeText modeTexts[] = {
    {{"Match", "Match"}, {"", ""}},
    {{"Team-", "Team-"}, {"Match", "Match"}},
    {{"Kill the ", "Kill the "}, {"King", "King"}},
    {{"Kill the ", "Kill the "}, {"King-Team", "King-Team"}},
    {{"Held des ", "Hero of "}, {"Tages", "the day"}},
};

// Indexed by language, then by kind of message. Rows with fewer than four texts end in null
// pointers.
const std::array<const char*, 4> ruleLabels[2][4] = {
    {{"Bitte mindestens", "2 Spieler w\xe4hlen"},
     {"Bitte eine gerade", "Anzahl Spieler w\xe4hlen"},
     {"In den Teams sollte", "jeweils die gleiche", "Anzahl der Spieler", "vorhanden sein"},
     {"Beim Held des Tages", "sind mindestens", "3 Spieler", "erforderlich"}},
    {{"Please choose", "at least 2 players"},
     {"Please select a even", "number of players"},
     {"Each team needs", "the same number", "of players", ""},
     {"To play", "hero of the day", "you need at least", "3 players"}},
};
// Keeps the loop away from the null entries. Both languages share the count, so the English text
// of kind 2 has an empty fourth line to match the German one.
constexpr i32 ruleLabelCount[4] = {2, 2, 4, 4};

settings* st(front_end* self) { return front_end_settings(self); }
menu_list* page(front_end* self) { return static_cast<menu_list*>(self->menu); }

// A choice stays set until it is cleared; without this the next frame would act on it again.
void resetChosen(front_end* self) {
  if (self->menu != nullptr) menu_list_setChosen(page(self), -1);
}

// The translated text of a German / English pair in the current language.
ZS_string* localised(front_end* self, const char* german, const char* english) {
  return front_end_text(front_end_language(self) == 0 ? german : english);
}

void showMatchOptions(front_end* self, i32 origin) {
  self->optionsOrigin = origin;
  menu_page* p = front_end_newPage(self, menu_page_class());
  front_end_addLines(self, p, optionsLines);
  // Editing follows the highlight, so starting on Continue keeps typed keys out of the number
  // fields at first.
  menu_list_setHighlight(p, kItemContinue);
  settings* s = st(self);
  // Only values below 1 are replaced. A stored limit of 50 stays as it is and leads to the warning
  // on Continue.
  if (s->point_limit < 1) s->point_limit = kMinPoints;
  if (s->round_limit < 1) s->round_limit = 1;
  ZS_str_assign(self->textBuffer, ZS_str_from_int(s->point_limit));
  front_end_enterWait(self, front_end_slotMatchOptions, front_end_stateMatchOptions);
}

void showMatchOptionsLocal(front_end* self) { showMatchOptions(self, front_end_originLocal); }

void nextWorld(front_end* self) {
  settings* s = st(self);
  // World 4 becomes 5, which is over the limit, and wraps to 0; a stored 5 becomes 6 and wraps as
  // well.
  if (++s->mpWorld > kWorldCycle) s->mpWorld = 0;
}

// The index is stored even when it has no name. The text is then left untouched, so the caller
// must have initialised it.
void getWorldName(front_end* self, ZS_string* text, i32* index) {
  const settings* s = st(self);
  *index = s->mpWorld;
  if (s->mpWorld < 0 || s->mpWorld >= static_cast<i32>(std::size(worldNames))) return;
  ZS_str_assign(text, localised(self, worldNames[s->mpWorld].german, worldNames[s->mpWorld].english));
}

i32 getPointLimit(front_end* self) { return st(self)->point_limit; }
i32 getRoundLimit(front_end* self) { return st(self)->round_limit; }

void redrawModeLine(front_end* self) {
  if (self->menu == nullptr) return;
  ZS_stringOf<254> lines[3];
  // Modes outside 1 to 5 leave the second and third text unwritten, so all three need to start as
  // valid strings.
  for (auto& l : lines) l.init();
  front_end_showModeLine(self, lines[0], lines[1], lines[2], st(self)->mlMode);
  for (i32 k = 0; k < 3; ++k) {
    // Stops at the end of the page, as the current menu may have fewer than three rows from
    // modeLine on.
    if (self->modeLine + k >= menu_list_lineCount(page(self))) break;
    menu_list_setLine(page(self), lines[k], self->modeLine + k);
  }
}

void nextMode(front_end* self) {
  settings* s = st(self);
  // Mode 5 becomes 6 and wraps to 1, since there is no mode 0.
  if (++s->mlMode > 5) s->mlMode = 1;
  redrawModeLine(self);
}

void continueByOrigin(front_end* self, i32 origin) {
  switch (origin) {
    case front_end_originLocal: front_end_call(self, front_end_slotShowMpPlayerSetup); break;
    case front_end_originInternet: front_end_call(self, front_end_slotShowCreateGame); break;
    case front_end_originLan: front_end_call(self, front_end_slotShowLanNewGame); break;
    default: break;
  }
}

// Starts the timer that makes matchOptions ignore edits and choices. Clearing the choice means
// that Continue must be chosen again afterwards.
void addWarning(front_end* self, std::span<const front_end_line> lines) {
  front_end_addLines(self, static_cast<menu_page*>(self->menu), lines);
  self->messageTimer = kWarningSeconds;
  resetChosen(self);
}

// One edit step of a digits-only field: the buffer holds the value's text,
// the value is what the buffer reads, the line shows the buffer and cursor.
void editNumber(front_end* self, i32* value, i32 digits, i32 line) {
  i32 result = 0;
  lineEdit(self->textBuffer, &result, digits, kDigitsOnly);
  *value = parseDecimalText(self->textBuffer);
  menu_list_setLine(page(self), ZS_str_concat(self->textBuffer, self->cursorText), line);
  // The rounds and points fields share this buffer, so no text may be left over for the other
  // field.
  ZS_str_set(self->textBuffer, "");
}

void matchOptions(front_end* self) {
  if (self->menu == nullptr) return;
  // While a warning is shown the function returns early: the values stay as they are and choices
  // made meanwhile are thrown away.
  if (self->messageTimer > 0.0f) {
    self->messageTimer -= ZS_frame_dt;
    if (self->messageTimer <= 0.0f) {
      self->messageTimer = 0.0f;
      menu_list_removeLastLine(page(self));
      menu_list_removeLastLine(page(self));
    }
    resetChosen(self);
    return;
  }
  front_end_blinkCursor(self);
  settings* s = st(self);
  // Both numbers are drawn plain first; editNumber then overwrites the highlighted one with its
  // cursor.
  menu_list_setLine(page(self), ZS_str_from_int(s->round_limit), kRoundsLine);
  menu_list_setLine(page(self), ZS_str_from_int(s->point_limit), kPointsLine);
  const i32 highlight = menu_list_getHighlight(page(self));
  if (highlight == kItemRounds) {
    // At 0 the buffer stays empty, as editNumber left it, so a cleared field shows only the cursor
    // instead of a 0 in front of the next digit.
    if (s->round_limit > 0) ZS_str_assign(self->textBuffer, ZS_str_from_int(s->round_limit));
    editNumber(self, &s->round_limit, kRoundsDigits, kRoundsLine);
  } else if (highlight == kItemPoints) {
    ZS_str_assign(self->textBuffer, ZS_str_from_int(s->point_limit));
    editNumber(self, &s->point_limit, kPointsDigits, kPointsLine);
  }
  ZS_stringOf<254> name;
  name.init();
  i32 index = 0;
  getWorldName(self, name, &index);
  menu_list_setLine(page(self), name, kWorldLine);

  const bool back = front_end_backPressed(self) != 0;
  // Back becomes -2 to differ from -1, nothing chosen, and so reaches the default case below.
  const i32 c = back ? -2 : front_end_chosen(self);
  if (c == -1) return;
  switch (c) {
    case kItemWorld: nextWorld(self); resetChosen(self); return;
    case kItemRounds:
    case kItemPoints: resetChosen(self); return;
    case kItemContinue:
      // The points are checked first and only one warning is added. With both values too low, the
      // rounds warning appears at a later Continue.
      if (s->point_limit < kMinPoints) return addWarning(self, pointsWarning);
      if (s->round_limit < 1) return addWarning(self, roundsWarning);
      // The page goes first because the next screen builds its own.
      front_end_deleteMenu(self);
      continueByOrigin(self, self->optionsOrigin);
      return;
    default:
      front_end_deleteMenu(self);
      // The origin also decides the way back: the lobby channel, the LAN menu or, for local play,
      // the multiplayer choice.
      switch (self->optionsOrigin) {
        case front_end_originInternet: front_end_call(self, front_end_slotShowLobbyChannel); break;
        case front_end_originLan: front_end_call(self, front_end_slotShowLanMenu); break;
        default: front_end_call(self, front_end_slotShowMultiplayerChoice); break;
      }
      return;
  }
}

void showRuleMessageSlot(front_end* self, i32 kind, i32 target) { front_end_showRuleMessage(self, kind, target); }

void ruleMessage(front_end* self) {
  if (front_end_backPressed(self) == 0 && front_end_chosen(self) < 0) return;
  front_end_deleteMenu(self);
  const i32 target = self->ruleReturn;
  // The target is read before it is cleared, so it serves one message only.
  self->ruleReturn = 0;
  switch (target) {
    case front_end_originInternet: front_end_call(self, front_end_slotShowNetPlayerSetup); break;
    case front_end_originLan: front_end_call(self, front_end_slotShowLanPlayerSetup); break;
    default: front_end_call(self, front_end_slotShowMatchOptionsLocal); break;
  }
}

void startMpGameSlot(front_end* self, i32 origin) { front_end_startMpGame(self, origin); }

}  // namespace

// Sets the first line in every case, but the other two only for modes 1 to 5. Mode 2 in German
// gives "Modus", "Team-" and "Match".
void front_end_showModeLine(front_end* self, ZS_string* line1, ZS_string* line2, ZS_string* line3, i32 mode) {
  ZS_str_assign(line1, localised(self, "Modus", "Mode"));
  if (mode < 1 || mode > 5) return;
  const i32 english = front_end_language(self) == 0 ? 0 : 1;
  ZS_str_assign(line2, front_end_text(modeTexts[mode - 1].line2[english]));
  ZS_str_assign(line3, front_end_text(modeTexts[mode - 1].line3[english]));
}

// Corrects the stored setting as well as the result: a mode of 9 becomes 1 for later readers too.
i32 front_end_setupMode(front_end* self) {
  settings* s = st(self);
  // A hand-edited options.txt can hold any number; only 1..5 are modes.
  if (s->mlMode < 1 || s->mlMode > 5) s->mlMode = 1;
  return s->mlMode;
}

void front_end_deleteSetupGrid(front_end* self) {
  if (self->setupGrid != nullptr) ZS_obj_delete(self->setupGrid);
  if (self->lanSetupGrid != nullptr) ZS_obj_delete(self->lanSetupGrid);
}

void front_end_showRuleMessage(front_end* self, i32 kind, i32 target) {
  menu_page* p = front_end_newPage(self, menu_page_class());
  const i32 language = front_end_language(self);
  // For another kind or language the page stays without text and without an Ok item, and Back is
  // what closes it.
  if (kind >= 0 && kind < 4 && (language == 0 || language == 1)) {
    for (i32 k = 0; k < ruleLabelCount[kind]; ++k) menu_list_addLabel(p, front_end_text(ruleLabels[language][kind][k]));
    menu_list_addLabel(p, front_end_text(""));
    menu_list_addItem(p, front_end_text("Ok"));
  }
  self->ruleReturn = target;
  front_end_enterWait(self, front_end_slotRuleMessage, front_end_stateRuleMessage);
}

// Removes the menu's light and backdrop from the world for every origin before the start itself.
void front_end_startMpGame(front_end* self, i32 origin) {
  world* w = static_cast<world*>(self->world);
  ZS_slotAs<void(ZS_object*)>(w, world_slotDeleteMenuLight)(w);
  ZS_slotAs<void(ZS_object*)>(w, world_slotDeleteMenuBackdrop)(w);
  switch (origin) {
    case front_end_originLocal:
      // The front end returns to its main state before the world is told to start the local game.
      ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId);
      front_end_setWorldState(self, world_stateStartLocalMp);
      break;
    case front_end_originInternet: front_end_call(self, front_end_slotStartNetGame); break;
    case front_end_originLan: front_end_call(self, front_end_slotStartLanGame); break;
    default: break;
  }
}

// front_end_showModeLine is registered directly, while the rule message and the game start go
// through small wrappers in the namespace above.
std::span<const ZS_slotDef> front_end_matchOptionsSlots() {
  static const ZS_slotDef slots[] = {
      {front_end_slotShowMatchOptionsLocal, ZS_fn<showMatchOptionsLocal>()},
      {front_end_slotNextMode, ZS_fn<nextMode>()},
      {front_end_slotRedrawModeLine, ZS_fn<redrawModeLine>()},
      {front_end_slotShowModeLine, ZS_fn<front_end_showModeLine>()},
      {front_end_slotShowRuleMessage, ZS_fn<showRuleMessageSlot>()},
      {front_end_slotShowMatchOptions, ZS_fn<showMatchOptions>()},
      {front_end_slotGetPointLimit, ZS_fn<getPointLimit>()},
      {front_end_slotGetRoundLimit, ZS_fn<getRoundLimit>()},
      {front_end_slotNextWorld, ZS_fn<nextWorld>()},
      {front_end_slotGetWorldName, ZS_fn<getWorldName>()},
      {front_end_slotContinueByOrigin, ZS_fn<continueByOrigin>()},
      {front_end_slotStartMpGame, ZS_fn<startMpGameSlot>()},
      {front_end_slotRuleMessage, ZS_fn<ruleMessage>()},
      {front_end_slotMatchOptions, ZS_fn<matchOptions>()},
  };
  return slots;
}

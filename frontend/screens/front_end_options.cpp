// The options menu and the screens that change settings in place: game
// options (difficulty), graphics options and sound options. The changes are
// written to options.txt when the settings object goes at the program's end.
#include <array>

#include "engine/script/script_helpers.h"
#include "engine/sound/mixer.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/widgets/difficulty_selector.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

// Index 0 is English and 1 is German, the same order as the two texts of a front_end_line. The
// option pages below share this pair for their last item.
constexpr const char* back[2] = {"Back", "Zur\xfc" "ck"};

// Options menu: its values.
enum OptionsChoice : i32 { optGame, optGraphics, optSound, optControls, optLanguage, optBack };

constexpr std::array<front_end_line, 8> optionsLines = {{
    {false, "Options", "Optionen"},
    {false, "", ""},
    {true, "Game", "Spiel"},
    {true, "Graphics", "Grafik"},
    {true, "Sound", "Sound"},
    {true, "Controls", "Steuerung"},
    {true, "German", "Englisch"},  // names the other language
    {true, back[0], back[1]},
}};

constexpr std::array<front_end_line, 3> gameLines = {{
    {false, "Game-Options", "Spiel-Optionen", -500, -150},
    {false, "Level of Difficulty", "Schwierigkeitsstufe", -200, -50, true},
    {true, back[0], back[1], -500, 80},
}};
// Back is the only item, so it is choice 0. ESC gets the next free number, which no item of the
// page can return, so gameOptions can tell confirming from discarding.
constexpr i32 gameBack = 0, gameEsc = 1;

constexpr std::array<front_end_line, 6> graphicsLines = {{
    {false, "Graphics-Options", "Grafik-Optionen", -500, -150},
    {true, "Graphic-Depth", "Grafikaufl\xf6sung", -230, -10, true},
    {false, "", "", 100, -10, true},
    {true, "Grid", "Spielfeld-Gitter", -230, 30, true},
    {false, "", "", 100, 30, true},
    {true, back[0], back[1], -500, 80},
}};
// These are item numbers. Back is item 2 and has no name here, because graphicsOptions handles it
// together with ESC in its last branch.
constexpr i32 graphicsDepth = 0, graphicsGrid = 1, graphicsEsc = 3;
// These count all lines of the page, headings and labels included, unlike the item numbers above.
// They point at the empty lines to the right of the two labels and must follow any change in
// graphicsLines.
constexpr i32 graphicsDetailLine = 2, graphicsGridLine = 4;

constexpr std::array<front_end_line, 10> soundLines = {{
    {false, "Sound-Options", "Sound-Optionen", -500, -150},
    {true, "CD-Volume", "CD-Lautst\xe4rke", -230, -50, true},
    {false, "", "", 140, -50, true},
    {true, "SFX-Volume", "SFX-Lautst\xe4rke", -230, -10, true},
    {false, "", "", 140, -10, true},
    {true, "Volume", "GesamtLautst\xe4rke", -230, 30, true},
    {false, "", "", 140, 30, true},
    {true, "CD Play", "CD Abspielen", -230, 80, true},
    {false, "", "", 140, 80, true},
    {true, back[0], back[1], -500, 130},
}};
// Items 0 to 2 are the three volumes, 3 is the CD switch and 4 is Back. ESC takes 5, and both
// leave the screen.
constexpr i32 soundCdPlay = 3, soundEsc = 5;
constexpr i32 soundFirstValueLine = 2;

// "on" / "off" and the like in the menu language.
const char* pick(front_end* self, const char* english, const char* german) {
  // Language 0 is German, and every other value gives English.
  return front_end_language(self) == 0 ? german : english;
}

menu_list* page(front_end* self) { return static_cast<menu_list*>(self->menu); }

void showOptions(front_end* self) {
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), optionsLines);
  front_end_enterWait(self, front_end_slotOptions, front_end_stateOptions);
}

void options(front_end* self) {
  const i32 c = front_end_backPressed(self) ? optBack : front_end_chosen(self);
  if (c < 0) return;
  // The page is closed before the choice is carried out, because most of the choices build a new
  // page in its place.
  front_end_closeScreen(self, true);
  settings* st = front_end_settings(self);
  switch (c) {
    case optGame: front_end_call(self, front_end_slotShowGameOptions); break;
    case optGraphics: front_end_call(self, front_end_slotShowGraphicsOptions); break;
    case optSound: front_end_call(self, front_end_slotShowSoundOptions); break;
    case optControls: front_end_call(self, front_end_slotShowControlConfig); break;
    case optLanguage:
      // Language 0 becomes 1, and any other value becomes 0. The options page is then shown again
      // so that its lines are built in the new language.
      st->language = st->language == 0;
      st->eigene_sprache = 1;
      front_end_call(self, front_end_slotShowOptions);
      break;
    // Leaving the options only changes the world's state; no other front end screen is called from
    // here.
    case optBack: front_end_setWorldState(self, world_stateMainMenu); break;
    default: break;
  }
}

i32 getDifficulty(front_end* self) { return front_end_settings(self)->game_power; }
// The value is stored unchecked. showGameOptions brings an out-of-range value back into 1 to 9
// before the selector uses it.
void setDifficulty(front_end* self, i32 value) { front_end_settings(self)->game_power = value; }

void showGameOptions(front_end* self) {
  menu_page* main = front_end_newPage(self, menu_page_class());
  // The digits sit on a page of their own, kept in numberPage beside the main page. gameOptions
  // has to delete it separately.
  menu_page* digits = menu_page_create(menu_page_class());
  menu_list_lock(digits);
  ZS_objref_assign(&self->numberPage, digits);
  front_end_addLines(self, main, gameLines);
  // The digits stand 30 units apart and are centred on x = 0: 1 is at -120, 5 at 0 and 9 at 120.
  // As the page holds nothing else, digit n is its line n - 1.
  for (i32 n = 1; n <= 9; ++n) {
    const char digit[2] = {static_cast<char>('0' + n), 0};
    menu_page_addTextAt(digits, front_end_text(digit), -120.0f + 30.0f * static_cast<f32>(n - 1), -10.0f);
    menu_page_markLine(digits, n - 1);
  }
  auto get = ZS_slotAs<i32(ZS_object*)>(self, front_end_slotGetDifficulty);
  const i32 value = get(self);
  // A stored difficulty outside 1 to 9, such as 0, is replaced by 5 in the settings themselves, so
  // the correction remains even when the screen is left with ESC.
  if (value < 1 || value > 9) ZS_slotAs<void(ZS_object*, i32)>(self, front_end_slotSetDifficulty)(self, 5);
  // The difficulty is read a second time because the line above may have changed it; the local
  // value could still be the invalid one.
  ZS_objref_assign(&self->difficultySelector, difficulty_selector_create(get(self)));
  front_end_enterWait(self, front_end_slotGameOptions, front_end_stateGameOptions);
}

void gameOptions(front_end* self) {
  const i32 c = front_end_backPressed(self) ? gameEsc : front_end_chosen(self);
  if (c < 0) return;
  front_end_deleteMenu(self);
  auto* selector = static_cast<difficulty_selector*>(self->difficultySelector);
  // The selector holds the new value until this point, so it must be read before the selector is
  // deleted further down.
  if (c == gameBack && selector != nullptr)  // confirming keeps the new difficulty, ESC discards it
    ZS_slotAs<void(ZS_object*, i32)>(self, front_end_slotSetDifficulty)(self, difficulty_selector_getValue(selector));
  if (self->numberPage != nullptr) ZS_obj_delete(self->numberPage);
  front_end_closeScreen(self, true);
  if (self->difficultySelector != nullptr) ZS_obj_delete(self->difficultySelector);
  front_end_call(self, front_end_slotShowOptions);
}

// Only the two value lines are rewritten; the labels stay as they were built. Without a page there
// is nothing to fill.
void fillGraphicsItems(front_end* self) {
  if (page(self) == nullptr) return;
  const settings* st = front_end_settings(self);
  // The setting runs opposite to the text: polycount 0 shows "high", any other value "low".
  menu_list_setLine(page(self), front_end_text(st->polycount == 0 ? pick(self, "high", "hoch") : pick(self, "low", "niedrig")),
                    graphicsDetailLine);
  menu_list_setLine(page(self), front_end_text(st->useGrid != 0 ? pick(self, "on", "an") : pick(self, "off", "aus")),
                    graphicsGridLine);
}

void showGraphicsOptions(front_end* self) {
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), graphicsLines);
  front_end_call(self, front_end_slotFillGraphicsItems);
  front_end_enterWait(self, front_end_slotGraphicsOptions, front_end_stateGraphicsOptions);
}

void graphicsOptions(front_end* self) {
  // The values are written anew on each run, so a switch made below becomes visible on the next
  // one.
  front_end_call(self, front_end_slotFillGraphicsItems);
  const i32 c = front_end_backPressed(self) ? graphicsEsc : front_end_chosen(self);
  if (c < 0) return;
  settings* st = front_end_settings(self);
  if (c == graphicsDepth) {
    st->polycount = st->polycount == 0;
    // The argument is 2 for polycount 0 ("high") and 1 for polycount 1 ("low"). It relies on the
    // toggle above leaving just 0 or 1.
    ZXsetRenderTexSize(2 - st->polycount);
    // The choice is cleared because the page stays open; left in place, it could be read again on
    // the next run and flip the setting back.
    menu_list_setChosen(page(self), -1);
  } else if (c == graphicsGrid) {
    st->useGrid = st->useGrid == 0;
    menu_list_setChosen(page(self), -1);
  } else {
    front_end_closeScreen(self, true);
    front_end_call(self, front_end_slotShowOptions);
  }
}

void fillSoundItems(front_end* self) {
  if (page(self) == nullptr) return;
  const settings* st = front_end_settings(self);
  // The order must match the labels in soundLines and the volumes array in soundOptions, or a
  // volume would appear beside the wrong label.
  const i32 volumes[3] = {st->cdVolume, st->sfxVolume, st->masterVolume};
  for (i32 i = 0; i < 3; ++i) menu_list_setLine(page(self), ZS_str_from_int(volumes[i]), soundFirstValueLine + 2 * i);
  menu_list_setLine(page(self), front_end_text(st->cd_off == 0 ? pick(self, "on", "an") : pick(self, "off", "aus")),
                    soundFirstValueLine + 6);
}

void applyVolumes(front_end* self) {
  const settings* st = front_end_settings(self);
  // With noVolumes set the mixer is left alone, though the screen still shows and changes the
  // stored volumes.
  if (st->noVolumes) return;
  // The settings count from 0 to 10 and are passed on times ten, so 7 becomes 70.
  ZXmixerSetVolume(ZXmixerLineMaster, st->masterVolume * 10);
  ZXmixerSetVolume(ZXmixerLineWave, st->sfxVolume * 10);
  ZXmixerSetVolume(ZXmixerLineCd, st->cdVolume * 10);
}

void showSoundOptions(front_end* self) {
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), soundLines);
  front_end_call(self, front_end_slotFillSoundItems);
  front_end_enterWait(self, front_end_slotSoundOptions, front_end_stateSoundOptions);
}

void soundOptions(front_end* self) {
  settings* st = front_end_settings(self);
  if (page(self) != nullptr) {
    if (const i32 d = menu_list_getLastDeltaX(page(self)); d != 0) {
      i32* volumes[3] = {&st->cdVolume, &st->sfxVolume, &st->masterVolume};
      const i32 line = menu_list_getHighlight(page(self));
      // Left and right act on the three volume items only; on the CD switch, on Back or with no
      // highlight the movement is ignored.
      if (line >= 0 && line < 3) {
        i32& v = *volumes[line];
        v += d;
        // The volume wraps around at both ends: one step down from 0 gives 10, and one step up
        // from 10 gives 0.
        if (v < 0) v = 10;
        if (v > 10) v = 0;
      }
    }
    // Text and mixer are updated on every run with a page, whether or not a volume moved, so a
    // change is heard at once.
    front_end_call(self, front_end_slotFillSoundItems);
    front_end_call(self, front_end_slotApplyVolumes);
  }
  const i32 c = front_end_backPressed(self) ? soundEsc : front_end_chosen(self);
  if (c < 0) return;
  if (c < soundCdPlay) {
    menu_list_setChosen(page(self), -1);  // volumes change with left and right only
  } else if (c == soundCdPlay) {
    // The flag is inverted, with 0 meaning that the CD plays. The slot call below tests the new
    // value: going from 1 to 0 starts the music.
    st->cd_off = st->cd_off == 0;
    menu_list_setChosen(page(self), -1);
    // The lines were already filled earlier in this run, before the switch changed, so they are
    // filled once more.
    front_end_call(self, front_end_slotFillSoundItems);
    ZS_slotAs<void(ZS_object*)>(st, st->cd_off == 0 ? settings_slotPlayMusic : settings_slotStopMusic)(st);
  } else {
    front_end_closeScreen(self, true);
    front_end_call(self, front_end_slotShowOptions);
  }
}

}  // namespace

std::span<const ZS_slotDef> front_end_optionsSlots() {
  // Other methods reach these functions through their slot numbers, so a function left out of this
  // table could not be called by front_end_call.
  static const ZS_slotDef slots[] = {
      {front_end_slotShowOptions, ZS_fn<showOptions>()},
      {front_end_slotShowGameOptions, ZS_fn<showGameOptions>()},
      {front_end_slotGetDifficulty, ZS_fn<getDifficulty>()},
      {front_end_slotSetDifficulty, ZS_fn<setDifficulty>()},
      {front_end_slotShowGraphicsOptions, ZS_fn<showGraphicsOptions>()},
      {front_end_slotFillGraphicsItems, ZS_fn<fillGraphicsItems>()},
      {front_end_slotShowSoundOptions, ZS_fn<showSoundOptions>()},
      {front_end_slotFillSoundItems, ZS_fn<fillSoundItems>()},
      {front_end_slotApplyVolumes, ZS_fn<applyVolumes>()},
      {front_end_slotOptions, ZS_fn<options>()},
      {front_end_slotGameOptions, ZS_fn<gameOptions>()},
      {front_end_slotGraphicsOptions, ZS_fn<graphicsOptions>()},
      {front_end_slotSoundOptions, ZS_fn<soundOptions>()},
  };
  return slots;
}

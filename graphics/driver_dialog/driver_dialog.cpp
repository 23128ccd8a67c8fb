/*
 * Lets the user pick a render driver, a resolution and display options, and returns them as a
 * driver number, a mode index of that driver and open flags. ZXdriverDialog builds the template,
 * and with it the shared mode list, then takes the stored default or runs the modal dialog. A
 * click on a mode or option loads the checked driver's settings, changes and stores them, and
 * repaints through ZXdriverShowOptions. OK copies the checked buttons into g_choice, which is
 * turned into a driver mode index before the mode list is cleared.
 */
#include "graphics/driver_dialog/driver_dialog.h"

#include <vector>

#include "engine/text/system_messages.h"
#include "graphics/driver_dialog/driver_rules.h"
#include "graphics/driver_dialog/driver_settings.h"
#include "graphics/render/render_driver.h"
#include "platform/dialog/dialog_template.h"
#include "platform/dialog/message_box.h"

namespace {

constexpr u32 kDialogStyle = PLwsPopup | PLwsCaption | PLdsCenter | PLdsSetFont | PLdsModalFrame | PLds3dLook;
constexpr u32 kChild = PLwsChild | PLwsVisible;
constexpr u32 kButton = kChild | PLwsTabStop;
constexpr u16 kPointSize = 8;
constexpr const char* kTypeface = "MS Sans Serif";
constexpr i32 kModeColumns = 3;

// What the dialog chose, set by OK.
struct Choice {
  // -1 means nothing chosen; ZXdriverDialog resets the whole struct on each run.
  i32 driver = -1;
  i32 modePosition = -1;
  u32 flags = 0;
} g_choice;

const char* text(u32 id) { return ZXsysMessage(id); }

}  // namespace

std::vector<u8> ZXdriverBuildTemplate(i32 style) {
  // The size is left at zero here because the height depends on how many drivers and modes follow;
  // setSize fills it in at the end.
  PLdlgTemplateWriter t(kDialogStyle, 0, 0, 0, 0, 0, text(ZXtextChooseDriver), kPointSize, kTypeface);
  t.addItem(5, 7, 300, 8, 0, kChild, PLdlgClassStatic, text(ZXtextDriversAvailable));
  i32 y = 20;
  for (i32 i = 0; const ZXrenderDriver* d = ZXrenderGetDriver(i); ++i, y += 10)
    t.addItem(25, static_cast<i16>(y), 280, 10, static_cast<u32>(ZXdriverButtonFirst + i), kButton | PLbsRadioButton,
              PLdlgClassButton, d->name);
  // Must come before the list is read below. Mode buttons are numbered by position in this list,
  // so it has to stay unchanged while the dialog is open.
  ZXdriverBuildModeList();
  t.addItem(5, static_cast<i16>(y + 7), 300, 8, 0, kChild, PLdlgClassStatic, text(ZXtextResolutions));
  y += 20;
  const std::vector<ZXdriverModeEntry>& modes = ZXdriverModeList();
  const i32 n = static_cast<i32>(modes.size());
  // Rounded up, and filled column by column: 7 modes give 3 rows, and k = 4 lands in column 1, row
  // 1, at x = 105. With no modes rows is 0, but the loop that divides by it does not run.
  const i32 rows = (n + kModeColumns - 1) / kModeColumns;
  for (i32 k = 0; k < n; ++k)
    t.addItem(static_cast<i16>(25 + 80 * (k / rows)), static_cast<i16>(y + 10 * (k % rows)), 80, 10,
              static_cast<u32>(ZXmodeButtonFirst + k), kButton | PLbsRadioButton, PLdlgClassButton, modes[k].text);
  y += 10 * rows;
  if (style == ZXdriverStyleSkippable) {
    t.addItem(5, static_cast<i16>(y + 7), 300, 10, ZXoptionSkipDialog, kButton | PLbsCheckBox, PLdlgClassButton,
              text(ZXtextSkipDialog));
  } else {
    t.addItem(5, static_cast<i16>(y + 7), 300, 8, 0, kChild, PLdlgClassStatic, text(ZXtextOptions));
    t.addItem(25, static_cast<i16>(y + 20), 280, 10, ZXoptionTripleBuffer, kButton | PLbsCheckBox, PLdlgClassButton,
              text(ZXtextTripleBuffering));
    t.addItem(25, static_cast<i16>(y + 30), 280, 10, ZXoptionTrueColour, kButton | PLbsCheckBox, PLdlgClassButton,
              text(ZXtextTruecolor));
    y += 40;
    t.addItem(25, static_cast<i16>(y), 280, 10, ZXoptionDeepZ, kButton | PLbsCheckBox, PLdlgClassButton,
              text(ZXtextDeepZBuffer));
  }
  t.addItem(135, static_cast<i16>(y + 20), 50, 14, PLidOk, kButton | PLbsDefPushButton, PLdlgClassButton,
            text(ZXtextOk));
  t.addItem(205, static_cast<i16>(y + 20), 50, 14, PLidCancel, kButton | PLbsPushButton, PLdlgClassButton,
            text(ZXtextCancel));
  // Leaves five units under the buttons: for y = 100 they span 120 to 134 and the height is 139.
  t.setSize(260, static_cast<i16>(y + 39));
  return t.bytes();
}

namespace {

// The first button of the range that reports checked, as an offset; -1 for none.
i32 checkedOffset(const PLdialog* dialog, i32 first, i32 count) {
  for (i32 i = 0; i < count; ++i)
    if (PLdialogIsButtonChecked(dialog, first + i) == PLbstChecked) return i;
  return -1;
}
i32 checkedDriver(const PLdialog* dialog) {
  return checkedOffset(dialog, ZXdriverButtonFirst, ZXrenderDriverCount());
}
i32 checkedMode(const PLdialog* dialog) {
  return checkedOffset(dialog, ZXmodeButtonFirst, static_cast<i32>(ZXdriverModeList().size()));
}
bool isChecked(const PLdialog* dialog, i32 id) { return PLdialogIsButtonChecked(dialog, id) == PLbstChecked; }

// The settings entry of the mode-list position's size, or null.
ZXdriverModeSetting* entryOf(ZXdriverSettings& s, i32 modePosition) {
  // The result points into s, so it lives only as long as the caller's copy, and changes reach the
  // store only through ZXdriverStoreSettings. A position of -1, meaning no button checked, gives
  // null.
  const std::vector<ZXdriverModeEntry>& modes = ZXdriverModeList();
  if (modePosition < 0 || modePosition >= static_cast<i32>(modes.size())) return nullptr;
  const i32 at = ZXdriverFindMode(s, modes[modePosition].width, modes[modePosition].height);
  return at >= 0 ? &s.modes[at] : nullptr;
}

void onModeButton(PLdialog* dialog, i32 modePosition) {
  const i32 driver = checkedDriver(dialog);
  if (driver < 0) return;
  ZXdriverSettings s;
  ZXdriverLoadSettings(driver, &s);
  const ZXdriverModeSetting* e = entryOf(s, modePosition);
  if (!e) return;
  // The index in the driver's own settings, not the list position. If the list holds 640x480,
  // 800x600 and 1024x768 and the driver lacks the middle one, position 2 can be setting 1.
  s.chosen = static_cast<i32>(e - s.modes);
  // Stored first, because ZXdriverShowOptions loads the settings afresh.
  ZXdriverStoreSettings(driver, s);
  ZXdriverShowOptions(dialog, driver, modePosition);
}

void onOptionBox(PLdialog* dialog, i32 id) {
  const i32 driver = checkedDriver(dialog), mode = checkedMode(dialog);
  if (driver < 0) return;
  ZXdriverSettings s;
  ZXdriverLoadSettings(driver, &s);
  ZXdriverModeSetting* e = entryOf(s, mode);
  if (!e) return;
  // The dialog procedure passes only the three option ids, so the last case is deep z.
  u8* option = id == ZXoptionTripleBuffer ? &e->tripleBuffer : id == ZXoptionTrueColour ? &e->trueColour : &e->deepZ;
  *option = !*option;
  ZXdriverStoreSettings(driver, s);
  // Repaints all the boxes, since switching one option on can clear or disable others.
  ZXdriverShowOptions(dialog, driver, mode);
}

void onOk(PLdialog* dialog) {
  g_choice.driver = checkedDriver(dialog);
  // With no mode checked this is -1, and ZXdriverDialog then returns -1 even though OK was
  // pressed.
  g_choice.modePosition = checkedMode(dialog);
  if (ZXdriverStyle() == ZXdriverStyleSkippable) {
    // This style has no option boxes to read, so triple buffering is always requested.
    g_choice.flags = ZXrenderOpenTripleBuffer;
    if (isChecked(dialog, ZXoptionSkipDialog)) ZXdriverSetSkipDialog(true);
  } else {
    g_choice.flags = (isChecked(dialog, ZXoptionTripleBuffer) ? ZXrenderOpenTripleBuffer : 0) |
                     (isChecked(dialog, ZXoptionTrueColour) ? ZXrenderOpenTrueColour : 0) |
                     (isChecked(dialog, ZXoptionDeepZ) ? ZXrenderOpenDeepZ : 0);
  }
  ZXdriverStoreDefault(g_choice.driver);
  PLdialogEnd(dialog, PLidOk);
}

// The position of the driver's chosen resolution in the mode list, without a dialog.
i32 skippedChoice(i32 driver) {
  ZXdriverSettings s;
  ZXdriverLoadSettings(driver, &s);
  // The sign is tested first, as a negative value cast to u32 would become a huge index.
  if (s.chosen < 0 || static_cast<u32>(s.chosen) >= s.count) return -1;
  return ZXdriverModeListFind(s.modes[s.chosen].width, s.modes[s.chosen].height);
}

// The first mode of the driver's own list with the size at the mode-list position.
i32 driverModeIndex(i32 driver, i32 modePosition) {
  const std::vector<ZXdriverModeEntry>& modes = ZXdriverModeList();
  if (modePosition < 0 || modePosition >= static_cast<i32>(modes.size())) return -1;
  u32 width = 0, height = 0;
  // A driver may list one size several times; the lowest index wins, so of modes 3 and 7 with
  // equal sizes 3 is returned.
  for (i32 m = 0; ZXrenderGetModeSize(driver, m, &width, &height); ++m)
    if (width == modes[modePosition].width && height == modes[modePosition].height) return m;
  return -1;
}

}  // namespace

i32 ZXdriverDialog(PLinstance, PLwindow* owner, i32* modeIndex, u32* openFlags, i32 style) {
  // Set before anything else because onOk reads the style back to decide which boxes exist.
  ZXdriverSetStyle(style);
  if (ZXrenderDriverCount() == 0) {
    PLmessageBox(text(ZXtextNoDriver), text(ZXtextError), PLboxIcon::none);
    return -1;
  }
  // Built even when the dialog is going to be skipped: this call fills the mode list that
  // skippedChoice and driverModeIndex search.
  const std::vector<u8> dialogTemplate = ZXdriverBuildTemplate(style);
  g_choice = {};
  bool chosen = false;
  if (ZXdriverSkipDialog()) {
    g_choice.driver = ZXdriverDefault();
    g_choice.modePosition = skippedChoice(g_choice.driver);
    // If the stored default no longer leads to a listed mode, the dialog is shown after all.
    chosen = g_choice.modePosition >= 0;
  }
  if (!chosen)
    chosen = PLdialogBoxIndirect(dialogTemplate.data(), dialogTemplate.size(), owner, ZXdriverDialogProc, 0) == PLidOk;
  // Has to run before the mode list is cleared, since the position refers to it.
  const i32 mode = chosen ? driverModeIndex(g_choice.driver, g_choice.modePosition) : -1;
  ZXdriverClearModeList();
  // On failure the caller's modeIndex and openFlags are left untouched.
  if (mode < 0) return -1;
  *modeIndex = mode;
  *openFlags = g_choice.flags;
  return g_choice.driver;
}

PLresult ZXdriverDialogProc(PLdialog* dialog, u32 message, PLwparam wParam, PLlparam) {
  switch (message) {
    case PLmsgInitDialog:
      // Ending with 0 rather than PLidOk counts as no choice, the same as closing the window.
      if (!ZXdriverFillDialog(dialog, ZXdriverDefault())) PLdialogEnd(dialog, 0);
      return 1;
    case PLmsgClose:
      PLdialogEnd(dialog, 0);
      return 1;
    case PLmsgCommand: {
      if (PLcommandNotification(wParam) != PLbnClicked) return 0;
      // The buttons are plain radio buttons and check boxes, not the automatic kinds, so a click
      // changes no mark by itself; the handlers below set them.
      const i32 id = PLcommandId(wParam);
      // The tests rely on the id ranges being in the order drivers, modes, options, and on the
      // modes fitting between ZXmodeButtonFirst and ZXoptionTripleBuffer.
      if (id >= ZXdriverButtonFirst && id < ZXmodeButtonFirst) ZXdriverFillDialog(dialog, id - ZXdriverButtonFirst);
      else if (id >= ZXmodeButtonFirst && id < ZXoptionTripleBuffer) onModeButton(dialog, id - ZXmodeButtonFirst);
      else if (id >= ZXoptionTripleBuffer && id <= ZXoptionDeepZ) onOptionBox(dialog, id);
      else if (id == ZXoptionSkipDialog)
        PLdialogCheckButton(dialog, id, isChecked(dialog, id) ? PLbstUnchecked : PLbstChecked);
      else if (id == PLidOk) onOk(dialog);
      else if (id == PLidCancel) PLdialogEnd(dialog, PLidCancel);
      return 1;
    }
    default:
      return 0;
  }
}

bool ZXdriverFillDialog(PLdialog* dialog, i32 driver) {
  if (!ZXrenderGetDriver(driver)) return false;
  for (i32 i = 0; i < ZXrenderDriverCount(); ++i)
    PLdialogCheckButton(dialog, ZXdriverButtonFirst + i, i == driver ? PLbstChecked : PLbstUnchecked);
  ZXdriverSettings s;
  ZXdriverLoadSettings(driver, &s);
  // Without any mode there is no chosen entry to read below.
  if (s.count == 0) {
    PLmessageBox(text(ZXtextNoDriver), text(ZXtextError), PLboxIcon::stop);
    return false;
  }
  // The list can hold sizes this driver lacks; their buttons are disabled.
  const std::vector<ZXdriverModeEntry>& modes = ZXdriverModeList();
  for (size_t k = 0; k < modes.size(); ++k)
    PLdialogEnableItem(dialog, ZXmodeButtonFirst + static_cast<i32>(k),
                       ZXdriverFindMode(s, modes[k].width, modes[k].height) >= 0);
  const ZXdriverModeSetting& chosen = s.modes[s.chosen];
  ZXdriverShowOptions(dialog, driver, ZXdriverModeListFind(chosen.width, chosen.height));
  return true;
}

void ZXdriverShowOptions(PLdialog* dialog, i32 driver, i32 modePosition) {
  const i32 modeCount = static_cast<i32>(ZXdriverModeList().size());
  for (i32 k = 0; k < modeCount; ++k)
    PLdialogCheckButton(dialog, ZXmodeButtonFirst + k, k == modePosition ? PLbstChecked : PLbstUnchecked);
  const ZXrenderDriver* d = ZXrenderGetDriver(driver);
  if (!d) return;
  // Works on a fresh copy from the store, so callers must save their changes before calling.
  ZXdriverSettings s;
  ZXdriverLoadSettings(driver, &s);
  // Null when the driver has no such size; all three boxes then end up disabled and unchecked.
  ZXdriverModeSetting* e = entryOf(s, modePosition);

  // Deep z first, then truecolour, then triple buffering. A box is enabled
  // when its option fits with the later ones, or alone; an option that is on
  // then clears the later ones that do not fit with it, and each later box is
  // judged with the options left.
  bool triple = false, trueColour = false, deepZ = false;
  if (e) {
    const u32 w = e->width, h = e->height;
    // The arguments are triple buffering, truecolour and deep z, in that order.
    auto fits = [&](bool t, bool c, bool z) { return ZXdriverOptionsFit(*d, w, h, t, c, z); };
    if (d->deepZBuffer) {
      if (fits(true, true, true)) {
        deepZ = true;
      } else if (fits(false, true, true)) {
        deepZ = true;
        // Cleared only if deep z is actually on; merely being able to enable it costs the other
        // options nothing.
        if (e->deepZ) e->tripleBuffer = 0;
      } else if (!ZXdriverStyleRefuses(*d, w, h) && d->videoMemory > u64{w} * h * 8) {
        // Deep z by itself asks for more than 8 bytes of video memory per pixel, 2457600 for
        // 640x480. The product is taken in 64 bits so that large sizes cannot overflow.
        deepZ = true;
        if (e->deepZ) e->trueColour = e->tripleBuffer = 0;
      }
    }
    if (d->trueColour) {
      // Judged with deep z as stored. If deep z is on and only fits without triple buffering, the
      // step above has cleared that, this test fails, and the next one enables truecolour.
      if (fits(true, true, e->deepZ)) {
        trueColour = true;
      } else if (fits(false, true, e->deepZ)) {
        trueColour = true;
        if (e->trueColour) e->tripleBuffer = 0;
      }
    }
    // Last in the order, so there is nothing left to clear; it is judged against the options that
    // survived.
    triple = fits(true, e->trueColour, e->deepZ);
  }
  const std::pair<i32, bool> boxes[] = {{ZXoptionDeepZ, deepZ}, {ZXoptionTrueColour, trueColour},
                                        {ZXoptionTripleBuffer, triple}};
  for (auto [id, enabled] : boxes) {
    PLdialogEnableItem(dialog, id, enabled);
    // A disabled box shows unchecked even if its option is stored as on, and as onOk reads the
    // boxes, such an option does not reach the open flags.
    const u8 on = !e ? 0 : id == ZXoptionDeepZ ? e->deepZ : id == ZXoptionTrueColour ? e->trueColour : e->tripleBuffer;
    PLdialogCheckButton(dialog, id, enabled && on ? PLbstChecked : PLbstUnchecked);
  }
  // Keeps the options cleared above, so the next click starts from a combination already adjusted.
  ZXdriverStoreSettings(driver, s);
}

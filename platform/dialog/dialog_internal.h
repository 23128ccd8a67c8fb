// What the dialog module and its display (dialog_view_gtk.cpp) share: the
// dialog's own state, which the display only shows, and the user's actions,
// which the display reports.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog/dialog.h"

enum class PLcontrolKind {
  pushButton, defaultButton, checkBox, radioButton, groupBox, text, progress,
  picture, edit, listBox, comboBox, richText, other
};

struct PLlistItem {
  std::string text;
  PLlparam data = 0;
};

struct PLdialogControl {
  PLdlgItemDesc item;
  PLcontrolKind kind = PLcontrolKind::other;
  bool automatic = false;   // a box or radio button that changes its own state
  bool threeState = false;  // a box with the indeterminate state
  bool mnemonics = true;    // '&' marks the mnemonic, "&&" is one '&'
  std::string text;
  u32 check = PLbstUnchecked;
  bool enabled = true;
  bool visible = true;
  i32 rangeMin = 0, rangeMax = 100, position = 0, step = 10;
  std::vector<PLlistItem> items;  // lists
  i32 selection = -1;
  std::vector<i32> tabStops;      // read-only texts, pixels
  i32 pictureWidth = 0, pictureHeight = 0;
  std::vector<u32> picture;       // 0xRRGGBB
};

struct PLdialogTimer {
  u32 id;
  u32 ms;
  u32 source = 0;  // the display's timer, 0 without one
};

struct PLdialogView;

struct PLdialog {
  PLdlgDesc desc;
  std::vector<PLdialogControl> controls;
  PLdialogProc proc = nullptr;
  PLlparam param = 0;
  bool modal = false;
  bool shown = false;
  bool ended = false;
  PLresult result = 0;
  int busy = 0;  // procedure calls running
  bool destroyPending = false;
  PLdialogView* view = nullptr;
  std::vector<PLdialogTimer> timers;
};

// GTK, initialised on first use; false without a display.
bool PLgtkReady();

// The display side; null views where there is no display.
PLdialogView* PLdialogViewCreate(PLdialog* dialog);
void PLdialogViewDestroy(PLdialogView* view);
void PLdialogViewUpdate(PLdialogView* view, const PLdialog& dialog, size_t control);
void PLdialogViewSetShown(PLdialogView* view, bool shown);
void PLdialogViewSetCaption(PLdialogView* view, const std::string& caption);
// Runs the display until the dialog has ended.
void PLdialogViewRunModal(PLdialogView* view, const PLdialog& dialog);
void PLdialogViewFlush();
// Starts and stops the display's timer of a dialog's timer (timer.source).
void PLdialogViewStartTimer(PLdialogView* view, PLdialogTimer& timer);
void PLdialogViewStopTimer(PLdialogTimer& timer);

// The user's actions, reported by the display.
void PLdialogUserClickAt(PLdialog* dialog, size_t control);
void PLdialogUserEnter(PLdialog* dialog);
void PLdialogUserEscape(PLdialog* dialog);
// A tick of the timer with that id.
void PLdialogTick(PLdialog* dialog, u32 id);

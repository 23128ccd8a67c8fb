// What the dialog module and its display (dialog_view_gtk.cpp) share: the
// dialog's own state, which the display only shows, and the user's actions,
// which the display reports.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"

enum class PLcontrolKind { pushButton, defaultButton, checkBox, radioButton, groupBox, text, progress, other };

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
};

// The display side; null views where there is no display.
PLdialogView* PLdialogViewCreate(PLdialog* dialog);
void PLdialogViewDestroy(PLdialogView* view);
void PLdialogViewUpdate(PLdialogView* view, const PLdialog& dialog, size_t control);
void PLdialogViewSetShown(PLdialogView* view, bool shown);
// Runs the display until the dialog has ended.
void PLdialogViewRunModal(PLdialogView* view, const PLdialog& dialog);
void PLdialogViewFlush();

// The user's actions, reported by the display.
void PLdialogUserClickAt(PLdialog* dialog, size_t control);
void PLdialogUserEnter(PLdialog* dialog);
void PLdialogUserEscape(PLdialog* dialog);

// Dialogs built from in-memory templates (platform/dialog/dialog_template.h), shown
// with GTK 3 where a display exists, modal or modeless, driven by a dialog
// procedure as the game's dialogs expect: PLmsgInitDialog once the controls
// exist, PLmsgCommand when the user clicks a button (or presses Enter for the
// default button, Escape for PLidCancel), PLmsgClose when the user closes the
// window.
//
// Controls: buttons (push, default push, check box, radio button, automatic
// or not, three-state, group box), statics (texts, and pictures: a static
// whose style has any of its four lowest bits set beyond the alignment, see
// PLssBitmap), edit fields, list boxes and drop-down lists by class ordinal;
// the progress bar and the read-only text with tab stops ("RichEdit") by
// class name. Any control can be hidden. A dialog may run timers. Each dialog keeps its controls' state itself (texts,
// checks, enabled, progress range, step and position); the display only shows
// it. Without a display a modal dialog is answered as a user pressing Enter
// would: its default button is clicked, so that headless runs go on. Tests
// may stand in for the user (PLdialogSetHeadlessUser).
//
// Texts are Windows-1252. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dialog/dialog_template.h"
#include "platform/video/messages.h"

struct PLdialog;
using PLdialogProc = PLresult (*)(PLdialog* dialog, u32 message, PLwparam wParam, PLlparam lParam);

// Messages to the procedure (PLmsgClose of platform/video/messages.h as well).
constexpr u32 PLmsgInitDialog = 0x0110;  // lParam: the creation parameter
constexpr u32 PLmsgCommand = 0x0111;     // wParam: control id | notification << 16
constexpr u32 PLmsgTimer = 0x0113;       // wParam: the timer's id
constexpr u32 PLbnClicked = 0;
constexpr u32 PLlbnSelChange = 1;  // a list's selection changed (also drop-down lists)
constexpr u32 PLlbnDblClk = 2;     // a list item was double-clicked

constexpr i32 PLidOk = 1;
constexpr i32 PLidCancel = 2;

constexpr u32 PLbstUnchecked = 0;
constexpr u32 PLbstChecked = 1;
constexpr u32 PLbstIndeterminate = 2;

// Progress bar messages; each answers the value it replaced (the old range
// as min | max << 16 for the range messages). The position stays within the
// range: a step past its end leaves the bar full.
constexpr u32 PLpbmSetRange = 0x0401;    // lParam: min | max << 16 (16 bits each)
constexpr u32 PLpbmSetPos = 0x0402;      // wParam: position
constexpr u32 PLpbmDeltaPos = 0x0403;    // wParam: added to the position
constexpr u32 PLpbmSetStep = 0x0404;     // wParam: the step (10 at first)
constexpr u32 PLpbmStepIt = 0x0405;      // the position moves by the step
constexpr u32 PLpbmSetRange32 = 0x0406;  // wParam: min, lParam: max
constexpr u32 PLpbmGetPos = 0x0408;

constexpr PLwparam PLcommandWparam(i32 id, u32 notification) {
  return (static_cast<PLwparam>(id) & 0xFFFF) | (static_cast<PLwparam>(notification & 0xFFFF) << 16);
}
constexpr i32 PLcommandId(PLwparam wParam) { return static_cast<i32>(wParam & 0xFFFF); }
constexpr u32 PLcommandNotification(PLwparam wParam) { return static_cast<u32>((wParam >> 16) & 0xFFFF); }

// Runs a modal dialog; returns the result given to PLdialogEnd, or -1 when
// the template cannot be read. The owner is not used on this platform.
PLresult PLdialogBoxIndirect(const void* tmpl, size_t size, PLwindow* owner, PLdialogProc proc, PLlparam param);
// Creates a modeless dialog (hidden until PLdialogShow); null when the
// template cannot be read.
PLdialog* PLdialogCreateIndirect(const void* tmpl, size_t size, PLwindow* owner, PLdialogProc proc, PLlparam param);
void PLdialogShow(PLdialog* dialog, bool show);
// Brings the display up to date with the dialog (a modeless dialog is drawn
// only when asked, between the steps of the program).
void PLdialogRedraw(PLdialog* dialog);
// Destroys a modeless dialog (also from inside its procedure).
void PLdialogDestroy(PLdialog* dialog);
// Ends a modal dialog with the result once the procedure returns; hides a
// modeless one.
bool PLdialogEnd(PLdialog* dialog, PLresult result);

// The controls by id; false (or 0, or "") for an id the dialog lacks.
bool PLdialogCheckButton(PLdialog* dialog, i32 id, u32 state);
u32 PLdialogIsButtonChecked(const PLdialog* dialog, i32 id);
bool PLdialogEnableItem(PLdialog* dialog, i32 id, bool enable);
bool PLdialogItemEnabled(const PLdialog* dialog, i32 id);
bool PLdialogSetItemText(PLdialog* dialog, i32 id, const char* text);
// Copies at most capacity - 1 characters and a zero; returns the number copied.
u32 PLdialogGetItemText(const PLdialog* dialog, i32 id, char* out, u32 capacity);
PLresult PLdialogSendItemMessage(PLdialog* dialog, i32 id, u32 message, PLwparam wParam, PLlparam lParam);

// The dialog's caption.
void PLdialogSetCaption(PLdialog* dialog, const char* text);
// Hides or shows a control.
bool PLdialogShowItem(PLdialog* dialog, i32 id, bool show);
bool PLdialogItemVisible(const PLdialog* dialog, i32 id);

// List boxes and drop-down lists: items of a text and a number of the
// caller's; the selection is an index, -1 for none.
i32 PLdialogListAdd(PLdialog* dialog, i32 id, const char* text, PLlparam data);
bool PLdialogListClear(PLdialog* dialog, i32 id);
i32 PLdialogListCount(const PLdialog* dialog, i32 id);
std::string PLdialogListText(const PLdialog* dialog, i32 id, i32 index);
PLlparam PLdialogListData(const PLdialog* dialog, i32 id, i32 index);
bool PLdialogListSelect(PLdialog* dialog, i32 id, i32 index);
i32 PLdialogListSelection(const PLdialog* dialog, i32 id);

// Read-only texts: the tab stops, in pixels from the left edge.
bool PLdialogSetTabStops(PLdialog* dialog, i32 id, const std::vector<i32>& stops);
// Pictures: width x height pixels, 0xRRGGBB each, row after row from the top.
bool PLdialogSetPicture(PLdialog* dialog, i32 id, i32 width, i32 height, const std::vector<u32>& pixels);

// Timers: PLmsgTimer every ms milliseconds until killed or the dialog ends.
// Without a display the ticks of a modal dialog follow each other at once,
// the stand-in user acting between them.
bool PLdialogSetTimer(PLdialog* dialog, u32 id, u32 ms);
void PLdialogKillTimer(PLdialog* dialog, u32 id);
// One tick of each timer the dialog runs, as the display's main loop gives
// them while another dialog is open over this one (for headless runs).
void PLdialogRunTimers(PLdialog* dialog);

// The help id of the template, which names a dialog for its stand-in user.
u32 PLdialogTemplateId(const PLdialog* dialog);

bool PLdialogVisible(const PLdialog* dialog);
// Whether the dialog is shown on a display (false without one).
bool PLdialogOnDisplay(const PLdialog* dialog);

// What a user does: a click on the control, as a click on the display does
// it (an automatic box or radio button changes its state, a disabled or
// hidden control takes no click, a static none); false when no command was
// sent. Closing the window sends PLmsgClose; a procedure that leaves it
// unhandled (returns 0) gets the command PLidCancel.
bool PLdialogClick(PLdialog* dialog, i32 id);
void PLdialogUserClose(PLdialog* dialog);
// What a user does with the other controls: types the whole text of an edit
// field (no command is sent), selects a list item (PLlbnSelChange) or
// double-clicks it (PLlbnDblClk; drop-down lists only select). False when
// the control takes no such action.
bool PLdialogUserType(PLdialog* dialog, i32 id, const char* text);
bool PLdialogUserSelect(PLdialog* dialog, i32 id, i32 index);
bool PLdialogUserDoubleClick(PLdialog* dialog, i32 id, i32 index);

// Stands in for the user of every modal dialog without a display: called
// once the dialog has handled PLmsgInitDialog, and again after each tick of
// its timers while one runs. A dialog still open afterwards
// is answered as Enter would answer it, then closed as by the window's close
// button, and ended with PLidCancel when even that leaves it open. An empty
// function leaves those answers alone.
using PLdialogUser = std::function<void(PLdialog* dialog)>;
void PLdialogSetHeadlessUser(PLdialogUser user);
// Whether dialogs show on a display: one is named and it can be reached.
bool PLdialogDisplayReachable();

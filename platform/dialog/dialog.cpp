// The dialogs' own state and behaviour; dialog_view_gtk.cpp shows them.

#include "platform/dialog/dialog.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/dialog/dialog_internal.h"

namespace {

// Shared by all dialogs without a display; empty means that nobody acts before the built-in
// answers.
PLdialogUser g_headlessUser;

// A nonzero ordinal decides alone; the name is compared, without regard to case, only when the
// ordinal is 0.
bool classIs(const PLdlgItemDesc& item, u16 ordinal, const char* name) {
  return item.classOrdinal ? item.classOrdinal == ordinal : strcasecmp(item.className.c_str(), name) == 0;
}

// Turns a template item into a control's starting state. A class that matches no branch keeps the
// kind a new PLdialogControl has.
PLdialogControl makeControl(const PLdlgItemDesc& item) {
  PLdialogControl c;
  c.item = item;
  c.text = item.text;
  c.enabled = (item.style & PLwsDisabled) == 0;
  c.visible = (item.style & PLwsVisible) != 0;
  if (classIs(item, PLdlgClassButton, "button")) {
    // The button kinds are values of one masked field, not separate flags, so the field is
    // compared as a whole.
    switch (item.style & PLbsKindMask) {
      case PLbsDefPushButton: c.kind = PLcontrolKind::defaultButton; break;
      case PLbsCheckBox: c.kind = PLcontrolKind::checkBox; break;
      case PLbsAutoCheckBox: c.kind = PLcontrolKind::checkBox; c.automatic = true; break;
      case PLbs3State: c.kind = PLcontrolKind::checkBox; c.threeState = true; break;
      case PLbsAuto3State: c.kind = PLcontrolKind::checkBox; c.threeState = c.automatic = true; break;
      case PLbsRadioButton: c.kind = PLcontrolKind::radioButton; break;
      case PLbsAutoRadioButton: c.kind = PLcontrolKind::radioButton; c.automatic = true; break;
      case PLbsGroupBox: c.kind = PLcontrolKind::groupBox; break;
      default: c.kind = PLcontrolKind::pushButton;  // push, user and owner-drawn buttons
    }
  } else if (classIs(item, PLdlgClassStatic, "static")) {
    u32 type = item.style & PLssTypeMask;
    c.kind = type == PLssIcon || type == PLssBitmap ? PLcontrolKind::picture : PLcontrolKind::text;
    c.mnemonics = (item.style & PLssNoPrefix) == 0;
  } else if (classIs(item, PLdlgClassEdit, "edit")) {
    c.kind = PLcontrolKind::edit;
  } else if (classIs(item, PLdlgClassListBox, "listbox")) {
    c.kind = PLcontrolKind::listBox;
  } else if (classIs(item, PLdlgClassComboBox, "combobox")) {
    c.kind = PLcontrolKind::comboBox;
  } else if (item.classOrdinal == 0 && strcasecmp(item.className.c_str(), PLdlgClassProgress) == 0) {
    // Only the first eight characters are compared, so class names that differ after them, as by a
    // version suffix, are accepted too.
    c.kind = PLcontrolKind::progress;
  } else if (item.classOrdinal == 0 && strncasecmp(item.className.c_str(), PLdlgClassRichEdit, 8) == 0) {
    c.kind = PLcontrolKind::richText;
    c.mnemonics = false;
  }
  return c;
}

// Gives the first control with the id, so later ones sharing it are out of reach here. A null
// dialog gives null, which spares the callers that go through find a check of their own.
PLdialogControl* find(PLdialog* d, i32 id) {
  if (d == nullptr) return nullptr;
  for (PLdialogControl& c : d->controls)
    if (static_cast<i32>(c.item.id) == id) return &c;
  return nullptr;
}
const PLdialogControl* find(const PLdialog* d, i32 id) { return find(const_cast<PLdialog*>(d), id); }

// The position is worked out from the address, so c must be the element inside d->controls, not a
// copy of it. Without a display there is nothing to update.
void showChange(PLdialog* d, const PLdialogControl& c) {
  if (d->view) PLdialogViewUpdate(d->view, *d, static_cast<size_t>(&c - d->controls.data()));
}

// Frees the dialog at once, so d must not be used afterwards. The timers are stopped first, while
// the records they are stopped through still exist.
void release(PLdialog* d) {
  for (PLdialogTimer& t : d->timers) PLdialogViewStopTimer(t);
  PLdialogViewDestroy(d->view);
  delete d;
}

// Calls the procedure; false when the dialog was destroyed meanwhile (it is
// then gone).
bool send(PLdialog* d, u32 message, PLwparam wParam, PLlparam lParam, PLresult* answer = nullptr) {
  // busy counts the procedure calls under way, which may nest. If a command handler clicks another
  // button, busy is 2; a modeless dialog destroyed there is only marked, and is released when the
  // outermost call brings busy back to 0. Freeing it earlier would pull it from under the handlers
  // still running.
  ++d->busy;
  PLresult r = d->proc ? d->proc(d, message, wParam, lParam) : 0;
  if (--d->busy == 0 && d->destroyPending) {
    release(d);
    return false;
  }
  // The answer is written only if the dialog survived; otherwise the caller's variable keeps its
  // value.
  if (answer) *answer = r;
  return true;
}

// As with send, false means that d has been freed.
bool sendCommand(PLdialog* d, i32 id) { return send(d, PLmsgCommand, PLcommandWparam(id, PLbnClicked), 0); }

// An automatic radio button takes the check from the others of its group:
// the controls from one with PLwsGroup up to the next one with it.
void checkInGroup(PLdialog* d, size_t index) {
  // The search stops at control 0 if no group mark is found. With marks on controls 1 and 4, a
  // click on 3 goes back to 1, and the loop below covers 1 to 3.
  size_t first = index;
  while (first > 0 && !(d->controls[first].item.style & PLwsGroup)) --first;
  for (size_t i = first; i < d->controls.size(); ++i) {
    if (i > first && (d->controls[i].item.style & PLwsGroup)) break;
    PLdialogControl& c = d->controls[i];
    // Controls of other kinds, and radio buttons the procedure checks itself, are passed over
    // without ending the group.
    if (c.kind != PLcontrolKind::radioButton || !c.automatic) continue;
    c.check = i == index ? PLbstChecked : PLbstUnchecked;
    showChange(d, c);
  }
}

// The result says whether the click was accepted, not whether the dialog still exists: the command
// may have destroyed it. The control's state changes before the command is sent, so the procedure
// already reads the new check.
bool clickAt(PLdialog* d, size_t index) {
  PLdialogControl& c = d->controls[index];
  if (!c.enabled || !c.visible || d->ended) return false;
  switch (c.kind) {
    case PLcontrolKind::checkBox:
      // An automatic three-state box runs through 0, 1, 2 and back to 0. A two-state one is
      // cleared if checked and otherwise set. Boxes that are not automatic are left for the
      // procedure to change.
      if (c.automatic) c.check = c.threeState ? (c.check + 1) % 3 : (c.check == PLbstChecked ? 0 : 1);
      break;
    case PLcontrolKind::radioButton:
      if (c.automatic) checkInGroup(d, index);
      break;
    case PLcontrolKind::pushButton:
    case PLcontrolKind::defaultButton:
      break;
    default:
      return false;  // statics, group boxes and bars send nothing
  }
  // The display may have changed a box by itself; it is to show the dialog's state.
  if (sendCommand(d, static_cast<i32>(c.item.id))) showChange(d, d->controls[index]);
  return true;
}

// The ends may come in either order: a range from 100 to 0 still clamps 120 to 100. The position
// is 64-bit so that adding a step to it cannot overflow before the clamp.
i32 clampToRange(const PLdialogControl& c, i64 position) {
  i32 lo = std::min(c.rangeMin, c.rangeMax), hi = std::max(c.rangeMin, c.rangeMax);
  return static_cast<i32>(std::clamp<i64>(position, lo, hi));
}

PLresult progressMessage(PLdialog* d, PLdialogControl& c, u32 message, PLwparam wParam, PLlparam lParam) {
  const PLresult oldPosition = c.position;
  // Packs the range as two 16-bit halves, the minimum low: 0 to 100 becomes 0x640000. Wider bounds
  // lose their upper bits in this answer, though not in the control.
  const PLresult oldRange = (c.rangeMin & 0xFFFF) | static_cast<PLresult>(c.rangeMax & 0xFFFF) << 16;
  PLresult answer = oldPosition;
  switch (message) {
    case PLpbmSetRange:
      // Each half is read as unsigned, so lParam 0x00640000 sets 0 to 100; negative bounds need
      // the 32-bit message.
      c.rangeMin = static_cast<i32>(lParam & 0xFFFF);
      c.rangeMax = static_cast<i32>((lParam >> 16) & 0xFFFF);
      answer = oldRange;
      break;
    case PLpbmSetRange32:
      c.rangeMin = static_cast<i32>(wParam);
      c.rangeMax = static_cast<i32>(lParam);
      answer = oldRange;
      break;
    case PLpbmSetPos: c.position = static_cast<i32>(wParam); break;
    case PLpbmDeltaPos: c.position = clampToRange(c, i64{c.position} + static_cast<i32>(wParam)); break;
    case PLpbmSetStep:
      answer = c.step;
      c.step = static_cast<i32>(wParam);
      break;
    case PLpbmStepIt: c.position = clampToRange(c, i64{c.position} + c.step); break;
    // A query returns here, and an unknown message below, without clamping or redrawing.
    case PLpbmGetPos: return c.position;
    default: return 0;
  }
  // Brings a position just set into range, and also an old one that a new range leaves outside:
  // position 80 under a new range of 0 to 50 becomes 50.
  c.position = clampToRange(c, c.position);
  showChange(d, c);
  return answer;
}

// Builds the dialog and its display and sends PLmsgInitDialog; null when the
// template is unreadable or the dialog went away during its initialisation.
PLdialog* create(const void* tmpl, size_t size, PLdialogProc proc, PLlparam param, bool modal) {
  PLdlgDesc desc;
  if (!PLdlgParseTemplate(tmpl, size, &desc)) return nullptr;
  auto* d = new PLdialog;
  // The controls are filled in here once and no function below resizes the vector, so pointers
  // from find stay valid as long as the dialog lives.
  d->controls.reserve(desc.items.size());
  for (const PLdlgItemDesc& item : desc.items) d->controls.push_back(makeControl(item));
  d->desc = std::move(desc);
  d->proc = proc;
  d->param = param;
  d->modal = modal;
  // The display is made after the controls and description it shows, and before the first message,
  // so that changes the procedure makes while initialising reach it. A null view means the dialog
  // runs without a display.
  d->view = PLdialogViewCreate(d);
  // On false, send has already freed the dialog, so nothing is left to delete. That happens only
  // to modeless dialogs; a modal one destroyed during initialisation is returned with ended set.
  if (!send(d, PLmsgInitDialog, 0, param)) return nullptr;
  return d;
}

bool isList(const PLdialogControl* c) {
  return c && (c->kind == PLcontrolKind::listBox || c->kind == PLcontrolKind::comboBox);
}

// Also covers a null control and one that is not a list, so callers may use c once this is true.
bool validItem(const PLdialogControl* c, i32 index) {
  return isList(c) && index >= 0 && static_cast<size_t>(index) < c->items.size();
}

bool sendNotification(PLdialog* d, const PLdialogControl& c, u32 notification) {
  return send(d, PLmsgCommand, PLcommandWparam(static_cast<i32>(c.item.id), notification), 0);
}

// A modal dialog without a display: the stand-in user, then the ticks of its
// timers back to back with the user between them, then Enter, then the
// window closed, then cancelled.
void answerHeadless(PLdialog* d) {
  if (g_headlessUser) g_headlessUser(d);
  // Ticks follow each other without waiting for the timer's period, until the dialog has ended or
  // has no timer left.
  while (!d->ended && !d->timers.empty()) {
    PLdialogTick(d, d->timers.front().id);
    if (!d->ended && g_headlessUser) g_headlessUser(d);
  }
  // Each answer is tried only if the one before left the dialog open. The last ends it directly,
  // so the run finishes even if the procedure ignores everything. A modal dialog is not freed by
  // its procedure, so d stays valid throughout.
  if (!d->ended) PLdialogUserEnter(d);
  if (!d->ended) PLdialogUserClose(d);
  if (!d->ended) PLdialogEnd(d, PLidCancel);
}

}  // namespace

// ---------------------------------------------------------------- creating and ending

PLresult PLdialogBoxIndirect(const void* tmpl, size_t size, PLwindow*, PLdialogProc proc, PLlparam param) {
  PLdialog* d = create(tmpl, size, proc, param, true);
  if (d == nullptr) return -1;
  // The dialog goes however its run ends (a crash hook of tests throws).
  struct Release {
    PLdialog* d;
    ~Release() {
      release(d);
      PLdialogViewFlush();
    }
  } guard{d};
  // The procedure may have ended the dialog while initialising; it is then never shown, and its
  // result is returned directly.
  if (!d->ended) {
    if (d->view) {
      PLdialogShow(d, true);
      PLdialogViewRunModal(d->view, *d);
    } else {
      answerHeadless(d);
    }
  }
  // The result is copied out before the guard's destructor frees the dialog.
  return d->result;
}

PLdialog* PLdialogCreateIndirect(const void* tmpl, size_t size, PLwindow*, PLdialogProc proc, PLlparam param) {
  return create(tmpl, size, proc, param, false);
}

// The flag is kept even without a display, so PLdialogVisible answers the same way in both cases.
void PLdialogShow(PLdialog* d, bool show) {
  if (d == nullptr) return;
  d->shown = show;
  if (d->view) PLdialogViewSetShown(d->view, show);
}

void PLdialogRedraw(PLdialog* d) {
  if (d && d->view) PLdialogViewFlush();
}

void PLdialogDestroy(PLdialog* d) {
  if (d == nullptr) return;
  if (d->modal) {  // a modal dialog goes when its run ends
    PLdialogEnd(d, 0);
    return;
  }
  // A procedure of this dialog is still running: hide the dialog now and let send free it when the
  // outermost call returns.
  if (d->busy) {
    d->destroyPending = true;
    PLdialogShow(d, false);
    return;
  }
  release(d);
  PLdialogViewFlush();
}

// Only marks the end and stores the result; no memory is freed. A modal dialog is released when
// its run returns, while a modeless one is hidden and still needs PLdialogDestroy.
bool PLdialogEnd(PLdialog* d, PLresult result) {
  if (d == nullptr) return false;
  d->ended = true;
  d->result = result;
  if (!d->modal) PLdialogShow(d, false);
  return true;
}

// ---------------------------------------------------------------- controls

bool PLdialogCheckButton(PLdialog* d, i32 id, u32 state) {
  PLdialogControl* c = find(d, id);
  if (c == nullptr || (c->kind != PLcontrolKind::checkBox && c->kind != PLcontrolKind::radioButton)) return false;
  // A control without a third state takes indeterminate as checked; on a three-state box, values
  // above indeterminate are lowered to it.
  c->check = state == PLbstIndeterminate && !c->threeState ? PLbstChecked : std::min(state, PLbstIndeterminate);
  showChange(d, *c);
  return true;
}

u32 PLdialogIsButtonChecked(const PLdialog* d, i32 id) {
  const PLdialogControl* c = find(d, id);
  return c ? c->check : PLbstUnchecked;
}

bool PLdialogEnableItem(PLdialog* d, i32 id, bool enable) {
  PLdialogControl* c = find(d, id);
  if (c == nullptr) return false;
  c->enabled = enable;
  showChange(d, *c);
  return true;
}

bool PLdialogItemEnabled(const PLdialog* d, i32 id) {
  const PLdialogControl* c = find(d, id);
  return c && c->enabled;
}

bool PLdialogSetItemText(PLdialog* d, i32 id, const char* text) {
  PLdialogControl* c = find(d, id);
  if (c == nullptr) return false;
  c->text = text ? text : "";
  showChange(d, *c);
  return true;
}

u32 PLdialogGetItemText(const PLdialog* d, i32 id, char* out, u32 capacity) {
  if (out == nullptr || capacity == 0) return 0;
  const PLdialogControl* c = find(d, id);
  // The capacity includes the terminator: ten characters into a buffer of 5 copies four and
  // returns 4. An unknown control gives an empty string.
  size_t n = c ? std::min<size_t>(c->text.size(), capacity - 1) : 0;
  if (n) std::memcpy(out, c->text.data(), n);
  out[n] = '\0';
  return static_cast<u32>(n);
}

PLresult PLdialogSendItemMessage(PLdialog* d, i32 id, u32 message, PLwparam wParam, PLlparam lParam) {
  PLdialogControl* c = find(d, id);
  if (c == nullptr || c->kind != PLcontrolKind::progress) return 0;
  return progressMessage(d, *c, message, wParam, lParam);
}

void PLdialogSetCaption(PLdialog* d, const char* text) {
  if (d == nullptr) return;
  d->desc.caption = text ? text : "";
  if (d->view) PLdialogViewSetCaption(d->view, d->desc.caption);
}

bool PLdialogShowItem(PLdialog* d, i32 id, bool show) {
  PLdialogControl* c = find(d, id);
  if (c == nullptr) return false;
  c->visible = show;
  showChange(d, *c);
  return true;
}

bool PLdialogItemVisible(const PLdialog* d, i32 id) {
  const PLdialogControl* c = find(d, id);
  return c && c->visible;
}

i32 PLdialogListAdd(PLdialog* d, i32 id, const char* text, PLlparam data) {
  PLdialogControl* c = find(d, id);
  if (!isList(c)) return -1;
  c->items.push_back({text ? text : "", data});
  showChange(d, *c);
  return static_cast<i32>(c->items.size() - 1);
}

bool PLdialogListClear(PLdialog* d, i32 id) {
  PLdialogControl* c = find(d, id);
  if (!isList(c)) return false;
  c->items.clear();
  // The old selection would point at an item that is gone.
  c->selection = -1;
  showChange(d, *c);
  return true;
}

i32 PLdialogListCount(const PLdialog* d, i32 id) {
  const PLdialogControl* c = find(d, id);
  return isList(c) ? static_cast<i32>(c->items.size()) : 0;
}

std::string PLdialogListText(const PLdialog* d, i32 id, i32 index) {
  const PLdialogControl* c = find(d, id);
  return validItem(c, index) ? c->items[static_cast<size_t>(index)].text : std::string();
}

PLlparam PLdialogListData(const PLdialog* d, i32 id, i32 index) {
  const PLdialogControl* c = find(d, id);
  return validItem(c, index) ? c->items[static_cast<size_t>(index)].data : 0;
}

bool PLdialogListSelect(PLdialog* d, i32 id, i32 index) {
  PLdialogControl* c = find(d, id);
  if (!isList(c)) return false;
  // An index outside the list clears the selection: with three items, 5 stores -1 and returns
  // false. Asking for -1 also clears it but returns true, since that is what was asked for.
  c->selection = validItem(c, index) ? index : -1;
  showChange(d, *c);
  return c->selection == index;
}

i32 PLdialogListSelection(const PLdialog* d, i32 id) {
  const PLdialogControl* c = find(d, id);
  return isList(c) ? c->selection : -1;
}

bool PLdialogSetTabStops(PLdialog* d, i32 id, const std::vector<i32>& stops) {
  PLdialogControl* c = find(d, id);
  if (c == nullptr || c->kind != PLcontrolKind::richText) return false;
  c->tabStops = stops;
  showChange(d, *c);
  return true;
}

bool PLdialogSetPicture(PLdialog* d, i32 id, i32 width, i32 height, const std::vector<u32>& pixels) {
  PLdialogControl* c = find(d, id);
  // Negative sizes are refused before the casts, which would turn them into huge numbers. An empty
  // picture of 0 by 0 passes and replaces the old one.
  if (c == nullptr || c->kind != PLcontrolKind::picture || width < 0 || height < 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return false;
  c->pictureWidth = width;
  c->pictureHeight = height;
  c->picture = pixels;
  showChange(d, *c);
  return true;
}

bool PLdialogSetTimer(PLdialog* d, u32 id, u32 ms) {
  if (d == nullptr) return false;
  // Removing the old timer first keeps one timer per id; the new one joins the end of the list.
  PLdialogKillTimer(d, id);
  d->timers.push_back({id, ms});
  if (d->view) PLdialogViewStartTimer(d->view, d->timers.back());
  return true;
}

void PLdialogKillTimer(PLdialog* d, u32 id) {
  if (d == nullptr) return;
  for (size_t i = 0; i < d->timers.size(); ++i) {
    if (d->timers[i].id != id) continue;
    PLdialogViewStopTimer(d->timers[i]);
    d->timers.erase(d->timers.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void PLdialogRunTimers(PLdialog* d) {
  if (d == nullptr) return;
  // The ids are copied because a tick may set or kill timers, which would upset a loop over the
  // list itself.
  std::vector<u32> ids;
  for (const PLdialogTimer& t : d->timers) ids.push_back(t.id);
  for (u32 id : ids) PLdialogTick(d, id);
}

void PLdialogTick(PLdialog* d, u32 id) {
  if (!d->ended) send(d, PLmsgTimer, id, 0);
}

u32 PLdialogTemplateId(const PLdialog* d) { return d ? d->desc.helpId : 0; }

bool PLdialogVisible(const PLdialog* d) { return d && d->shown; }

bool PLdialogOnDisplay(const PLdialog* d) { return d && d->view; }

// ---------------------------------------------------------------- the user

bool PLdialogClick(PLdialog* d, i32 id) {
  PLdialogControl* c = find(d, id);
  return c && clickAt(d, static_cast<size_t>(c - d->controls.data()));
}

// Takes the position in controls, not the id, so a control sharing its id with another can still
// be clicked.
void PLdialogUserClickAt(PLdialog* d, size_t control) {
  if (control < d->controls.size()) clickAt(d, control);
}

// Enter: the default push button (the first one), else the command PLidOk.
void PLdialogUserEnter(PLdialog* d) {
  if (d->ended) return;
  for (size_t i = 0; i < d->controls.size(); ++i)
    if (d->controls[i].kind == PLcontrolKind::defaultButton) {
      // The search ends at this button even if the click is refused, so a disabled or hidden
      // default button makes Enter do nothing.
      clickAt(d, i);
      return;
    }
  sendCommand(d, PLidOk);
}

// Escape: the command PLidCancel, unless the dialog's cancel button is disabled.
void PLdialogUserEscape(PLdialog* d) {
  if (d->ended) return;
  const PLdialogControl* cancel = find(d, PLidCancel);
  // A dialog without a cancel button still gets the command.
  if (cancel == nullptr || cancel->enabled) sendCommand(d, PLidCancel);
}

void PLdialogUserClose(PLdialog* d) {
  if (d == nullptr || d->ended) return;
  PLresult handled = 0;
  // A nonzero answer means the procedure dealt with the closing itself. The result of send is
  // tested first, because d may be gone after it.
  if (send(d, PLmsgClose, 0, 0, &handled) && handled == 0) PLdialogUserEscape(d);
}

// Replaces the whole text and tells the procedure nothing; it sees the text when it next asks for
// it.
bool PLdialogUserType(PLdialog* d, i32 id, const char* text) {
  PLdialogControl* c = find(d, id);
  if (c == nullptr || c->kind != PLcontrolKind::edit || !c->enabled || !c->visible || d->ended) return false;
  c->text = text ? text : "";
  showChange(d, *c);
  return true;
}

bool PLdialogUserSelect(PLdialog* d, i32 id, i32 index) {
  PLdialogControl* c = find(d, id);
  if (!validItem(c, index) || !c->enabled || !c->visible || d->ended) return false;
  // The selection is stored before the notification, so the procedure reads the new one. The
  // display is updated only if the dialog outlived the call.
  c->selection = index;
  if (sendNotification(d, *c, PLlbnSelChange)) showChange(d, *c);
  return true;
}

bool PLdialogUserDoubleClick(PLdialog* d, i32 id, i32 index) {
  PLdialogControl* c = find(d, id);
  // Combo boxes are refused. For a list box the selection change is sent first and the double
  // click after it, so the procedure already knows the chosen item.
  if (!validItem(c, index) || c->kind != PLcontrolKind::listBox) return false;
  if (!PLdialogUserSelect(d, id, index)) return false;
  c = find(d, id);  // the procedure may have refilled the list
  if (!d->ended && c) sendNotification(d, *c, PLlbnDblClk);
  return true;
}

void PLdialogSetHeadlessUser(PLdialogUser user) { g_headlessUser = std::move(user); }

bool PLdialogDisplayReachable() { return PLgtkReady(); }

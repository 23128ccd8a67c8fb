/*
 * Builds the dialog from a template in memory and keeps the one open dialog in a file-level
 * pointer. Opening replaces a dialog that is still there, printing scrolls the lines and writes
 * the new one last, and closing resets the pointer. Printing without a dialog does nothing, so
 * callers need not check whether opening succeeded.
 */
#include "engine/shell/progress_dialog.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/debug/hooks.h"

namespace {

PLdialog* g_dialog = nullptr;

// The template: 186 x 89 dialog units, the bar above eight lines.
const std::vector<u8>& progressTemplate() {
  // Built on the first call and reused for each later opening.
  static const std::vector<u8> bytes = [] {
    PLdlgTemplateWriter t(PLwsPopup | PLwsCaption | PLdsCenter | PLdsModalFrame | PLdsSetFont, PLwsExToolWindow, 0,
                          0, 186, 89, "Initializing... please wait", 8, "MS Sans Serif");
    t.addItem(7, 7, 172, 9, ZXprogressBarId, PLwsChild | PLwsVisible | PLwsBorder | PLpbsSmooth, PLdlgClassProgress,
              "Progress1");
    // The lines start at y = 20 and follow every 8 units; the last one ends at 84, inside the
    // height of 89.
    for (i32 k = 0; k < ZXprogressLineCount; ++k)
      t.addItem(7, static_cast<i16>(20 + 8 * k), 172, 8, static_cast<u32>(ZXprogressFirstLineId + k),
                PLwsChild | PLwsVisible | PLwsGroup | PLssLeft, PLdlgClassStatic, "");
    return t.bytes();
  }();
  return bytes;
}

}  // namespace

PLresult ZXprogressDlgProc(PLdialog*, u32 message, PLwparam, PLlparam) { return message == PLmsgInitDialog; }

void ZXprogressOpen(PLinstance, i32 steps) {
  ZXprogressClose();
  const std::vector<u8>& t = progressTemplate();
  g_dialog = PLdialogCreateIndirect(t.data(), t.size(), nullptr, ZXprogressDlgProc, 0);
  if (g_dialog == nullptr) return;
  // The upper limit goes into the high word and the low word stays 0 as the minimum: 5 steps give
  // 50 << 16.
  if (steps != 0)
    PLdialogSendItemMessage(g_dialog, ZXprogressBarId, PLpbmSetRange, 0,
                            static_cast<PLlparam>(static_cast<u16>(steps * ZXprogressStep)) << 16);
  PLdialogShow(g_dialog, true);
}

void ZXprogressPrint(const char* format, ...) {
  if (g_dialog == nullptr) return;
  PLdialogSendItemMessage(g_dialog, ZXprogressBarId, PLpbmStepIt, 0, 0);
  char line[ZXprogressTextMax + 1];
  // Runs from the top down, so each line is copied up before its own text is overwritten.
  for (i32 id = ZXprogressFirstLineId + 1; id < ZXprogressFirstLineId + ZXprogressLineCount; ++id) {
    PLdialogGetItemText(g_dialog, id, line, sizeof line);
    PLdialogSetItemText(g_dialog, id - 1, line);
  }
  va_list args;
  va_start(args, format);
  // Longer text is cut to the buffer and still ends with a zero.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  PLdialogSetItemText(g_dialog, ZXprogressFirstLineId + ZXprogressLineCount - 1, line);
  if (PLdialogOnDisplay(g_dialog)) {
    PLdialogRedraw(g_dialog);
  } else {
    ZXtrace("progress: %s", line);
  }
}

void ZXprogressClose() {
  PLdialogDestroy(g_dialog);
  g_dialog = nullptr;
}

PLdialog* ZXprogressDialog() { return g_dialog; }

/*
 * Paints the gradient of a setup string into a pixel buffer and hands it to a dialog control.
 */
#include "setup/page_pictures.h"

#include "platform/dialog/dialog.h"
#include "setup/backdrop_paint.h"
#include "setup/page_templates.h"
#include "setup/string_table.h"

namespace {

constexpr int kWidth = 150, kHeight = 260;

}  // namespace

void ShowPagePicture(PLdialog* dialog, i32 control, i32 pictureId) {
  if (pictureId != kPagePicture) return;
  Gradient g = ParseGradient(getString(8));
  // Overrides what the string asked for, so the bands do not run diagonally on a page.
  g.diagonal = false;
  PixelBuffer picture(kWidth, kHeight);
  PaintGradient(picture, g);
  PLdialogSetPicture(dialog, control, kWidth, kHeight, picture.pixels);
}

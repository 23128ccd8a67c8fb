// The pictures of the pages: setup brings no resource library, so picture
// 100 (the page picture) is the backdrop's gradient of string 8 in bands from
// top to bottom; other picture ids show nothing.
#pragma once

#include "base/types.h"

struct PLdialog;

void ShowPagePicture(PLdialog* dialog, i32 control, i32 pictureId);

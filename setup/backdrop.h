// The backdrop behind the pages: a full-screen window with the gradient of
// string 8 and the titles of strings 2 to 4, where a display exists.
#pragma once

// Opens the backdrop (nothing without a display).
void OpenBackdrop();
void ShowBackdrop(bool show);
// Lets the display handle what is pending; false once the user closed the
// backdrop.
bool PumpBackdropMessages();

// The debug console: an 80 x 24 text screen in the built-in 4 x 8 font over
// the top left 320 x 192 pixels of the display, which the script debugger
// prints into during the debug pause. While it is shown, the 320 x 200
// pixels under it are kept and put back when it goes.
#pragma once

#include "base/types.h"

struct ZXcomHolder;

constexpr i32 ZXconsoleColumns = 80;
constexpr i32 ZXconsoleRows = 24;
constexpr u8 ZXconsoleDefaultAttribute = 0xF0;  // white on black

// Keeps the display surface (a reference of its own) and makes the saved
// area; all cells blank in white on black, the cursor at 0, 0. Called when
// the display opens and when the application is active again.
void ZXconsoleSetup(ZXcomHolder* display);
// Drops the saved area and the display surface (deactivation, exit).
void ZXconsoleRelease();
void ZXconsoleOpen();
void ZXconsoleClose();
// Writes the text at the cursor with attribute (foreground << 4) | background:
// tab to the next multiple of 8, line feed, carriage return; wraps after
// column 79 and scrolls after row 23. A cell that already holds the same
// character and attribute is not drawn again.
void ZXconsolePrint(const char* text, i32 foreground, i32 background);
// Moves the cursor, kept inside the 80 x 24 cells.
void ZXconsoleSetCursor(i32 column, i32 row);
void ZXconsoleClear();

// What the console holds, for its users and tests.
u8 ZXconsoleCharAt(i32 column, i32 row);
u8 ZXconsoleAttributeAt(i32 column, i32 row);
void ZXconsoleCursor(i32* column, i32* row);
bool ZXconsoleShown();
// How many cells were drawn on the screen since the start.
u32 ZXconsoleCellsDrawn();

// The statistics page on screen: the frame's rate and section times, and
// the page drawn over the frame while NumLock has it shown.
#pragma once

class CXbuf;

// Once per frame before the flip: "FPS", "Time: total [ms]", "Time: misc
// [ms]" and the shell's six section times into their counters; with the
// page shown, the page printed on the surface drawn on.
void ZXstatsDraw();
// The page's lines in the built-in font at x = 10, y = 10, 18, 26 ..., white on black.
void ZXstatPagePrint(CXbuf* buffer);

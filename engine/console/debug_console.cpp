/*
 * Keeps an 80 x 24 grid of characters and attributes and mirrors it onto the display only while a
 * screen buffer exists. Printing, clearing and cursor moves work on the grid whether or not the
 * console is shown, so text printed while hidden appears when ZXconsoleOpen draws every cell.
 * ZXconsoleSetup must come first, since opening does nothing without a display surface. Opening
 * copies the covered pixels into the saved buffer before drawing, and closing copies them back.
 */
#include "engine/console/debug_console.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/surfaces/buf_text.h"
#include "graphics/surfaces/pixel_buffer.h"

namespace {

constexpr i32 kAreaWidth = 320;
constexpr i32 kAreaHeight = 200;  // kept under the console
constexpr i32 kTextHeight = ZXconsoleRows * 8;
constexpr u8 kBlank = ' ';
// Both halves are colour 0, which matches the fill that scrollPixels gives the freed line, so that
// line needs no redraw.
constexpr u8 kScrolledAttribute = 0;

struct Console {
  u8 chars[ZXconsoleRows][ZXconsoleColumns];
  u8 attrs[ZXconsoleRows][ZXconsoleColumns];
  i32 column = 0;
  i32 row = 0;
  ZXcomHolder display = {nullptr, 0};
  CXbuf* saved = nullptr;
  CXbuf* screen = nullptr;
  u32 colours[16] = {};
  bool freeRegistered = false;
  u32 cellsDrawn = 0;
};
Console g_console;

// The classic text palette: 170 per set bit, bright colours 255 where set and 85 where not.
void classicColour(int c, u8* r, u8* g, u8* b) {
  const bool bright = (c & 8) != 0;
  // For example, 6 gives 170, 170, 0 and 9 gives 85, 85, 255.
  auto part = [&](int bit) -> u8 { return (c & bit) ? (bright ? 255 : 170) : (bright ? 85 : 0); };
  *r = part(4), *g = part(2), *b = part(1);
}

void resetCells() {
  std::memset(g_console.chars, kBlank, sizeof g_console.chars);
  std::memset(g_console.attrs, ZXconsoleDefaultAttribute, sizeof g_console.attrs);
  g_console.column = 0;
  g_console.row = 0;
}

// Turns the 16 text colours into pixel values of this screen, so it must run again for each newly
// opened screen and before any cell is drawn.
void makeColours(CXbuf& screen) {
  const PLpalette* palette = screen.surface ? screen.surface->palette() : nullptr;
  for (int c = 0; c < 16; ++c) {
    u8 r, g, b;
    classicColour(c, &r, &g, &b);
    if (screen.bytesPerPixel == 1) {
      // An 8-bit display: the nearest palette entry.
      u32 best = 0, bestDistance = ~0u;
      // The largest possible distance is 3 * 255 * 255, so entry 0 always replaces the starting
      // value; on a tie the lower index stays. Without a palette every colour becomes index 0.
      for (u32 i = 0; palette && i < 256; ++i) {
        const PLpaletteEntry& e = palette->entries()[i];
        const i32 dr = e.red - r, dg = e.green - g, db = e.blue - b;
        const u32 d = static_cast<u32>(dr * dr + dg * dg + db * db);
        if (d < bestDistance) bestDistance = d, best = i;
      }
      g_console.colours[c] = best;
    } else {
      g_console.colours[c] = screen.pixelOf(r, g, b);
    }
  }
}

// Column 10, row 3 lands at pixel 40, 24. The low half of the attribute picks the first colour
// passed and the high half the second. Cells are zero until the first resetCells, and a zero would
// end the string at once, so a space is drawn for it.
void drawCell(i32 column, i32 row) {
  CXbuf* screen = g_console.screen;
  const char text[2] = {static_cast<char>(g_console.chars[row][column]), 0};
  const u8 attr = g_console.attrs[row][column];
  ZXbufDrawText(screen, {4 * column, 8 * row}, text[0] ? text : " ", g_console.colours[attr & 0xF],
                g_console.colours[attr >> 4]);
  ++g_console.cellsDrawn;
}

// Moves the shown text up by one line within the 320 x 192 area and clears the freed line.
void scrollPixels() {
  CXbuf* s = g_console.screen;
  if (s == nullptr || s->pixels == nullptr) return;
  const i32 width = std::min(kAreaWidth, s->width), height = std::min(kTextHeight, s->height);
  const size_t rowBytes = static_cast<size_t>(width) * s->bytesPerPixel;
  // Rows go from top to bottom because each one is read from 8 lines further down; the other
  // direction would overwrite lines before they are moved.
  for (i32 y = 0; y + 8 < height; ++y)
    std::memmove(s->pixels + static_cast<i64>(y) * s->pitch, s->pixels + static_cast<i64>(y + 8) * s->pitch, rowBytes);
  // With the full 192 lines this clears 184 to 191; the max keeps the start at 0 on a surface
  // lower than 8 lines.
  for (i32 y = std::max(0, height - 8); y < height; ++y) {
    u8* line = s->pixels + static_cast<i64>(y) * s->pitch;
    // Writes the pixel value lowest byte first, for whatever number of bytes a pixel has.
    for (i32 x = 0; x < width; ++x)
      for (i32 i = 0; i < s->bytesPerPixel; ++i) line[x * s->bytesPerPixel + i] = static_cast<u8>(g_console.colours[0] >> (8 * i));
  }
}

void scrollCells() {
  // Moves 23 of the 24 rows; the regions overlap, hence memmove.
  std::memmove(g_console.chars[0], g_console.chars[1], sizeof g_console.chars - ZXconsoleColumns);
  std::memmove(g_console.attrs[0], g_console.attrs[1], sizeof g_console.attrs - ZXconsoleColumns);
  std::memset(g_console.chars[ZXconsoleRows - 1], kBlank, ZXconsoleColumns);
  std::memset(g_console.attrs[ZXconsoleRows - 1], kScrolledAttribute, ZXconsoleColumns);
}

void consoleFree() { ZXconsoleRelease(); }

}  // namespace

void ZXconsoleSetup(ZXcomHolder* display) {
  ZXconsoleRelease();
  if (PLsurface* s = ZXsurfaceObject(display)) {
    s->addRef();
    g_console.display = *display;
  }
  g_console.saved = new CXbuf(kAreaWidth, kAreaHeight, 0);
  resetCells();
  // The flag outlives ZXconsoleRelease, so repeated setups register the exit handler once.
  if (!g_console.freeRegistered) {
    g_console.freeRegistered = true;
    std::atexit(consoleFree);
  }
}

// Can run repeatedly, as every pointer and the holder are emptied. Unlike ZXconsoleClose it puts
// no saved pixels back on the display.
void ZXconsoleRelease() {
  delete g_console.screen;
  g_console.screen = nullptr;
  delete g_console.saved;
  g_console.saved = nullptr;
  if (PLsurface* s = ZXsurfaceObject(&g_console.display)) s->release();
  g_console.display = {nullptr, 0};
}

void ZXconsoleOpen() {
  if (g_console.screen || ZXsurfaceObject(&g_console.display) == nullptr) return;
  g_console.screen = new CXbuf;
  g_console.screen->fromHolder(g_console.display);
  makeColours(*g_console.screen);
  // Must precede the drawing below, or the saved area would hold console text.
  if (g_console.saved) g_console.saved->blit({0, 0}, *g_console.screen, {0, 0, kAreaWidth, kAreaHeight}, 0);
  g_console.screen->lock();
  for (i32 r = 0; r < ZXconsoleRows; ++r)
    for (i32 c = 0; c < ZXconsoleColumns; ++c) drawCell(c, r);
  g_console.screen->unlock();
}

void ZXconsoleClose() {
  if (g_console.screen == nullptr) return;
  if (g_console.saved) g_console.screen->blit({0, 0}, *g_console.saved, {0, 0, kAreaWidth, kAreaHeight}, 0);
  delete g_console.screen;
  g_console.screen = nullptr;
}

// The grid is updated even when no screen is open. Wrapping and scrolling wait for the next
// ordinary character: after column 79 the column stands at 80, and after a line feed on row 23 the
// row stands at 24, so a full last line does not scroll early.
void ZXconsolePrint(const char* text, i32 foreground, i32 background) {
  if (text == nullptr) return;
  const u8 attr = static_cast<u8>(((foreground & 0xF) << 4) | (background & 0xF));
  CXbuf* screen = g_console.screen;
  if (screen) screen->lock();
  for (const char* p = text; *p; ++p) {
    const u8 c = static_cast<u8>(*p);
    if (c == '\t') {
      // Column 5 goes to 8 and column 8 to 16; the cells passed over keep their contents.
      g_console.column = (g_console.column / 8 + 1) * 8;
    } else if (c == '\n') {
      ++g_console.row;
      g_console.column = 0;
    } else if (c == '\r') {
      g_console.column = 0;
    } else {
      if (g_console.column >= ZXconsoleColumns) g_console.column = 0, ++g_console.row;
      if (g_console.row >= ZXconsoleRows) {
        // Pixels and cells move together, so the rows that stay need no redraw.
        if (screen) scrollPixels();
        scrollCells();
        g_console.row = ZXconsoleRows - 1;
      }
      const i32 col = g_console.column, row = g_console.row;
      if (g_console.chars[row][col] != c || g_console.attrs[row][col] != attr) {
        g_console.chars[row][col] = c;
        g_console.attrs[row][col] = attr;
        if (screen) drawCell(col, row);
      }
      ++g_console.column;
    }
  }
  if (screen) screen->unlock();
}

void ZXconsoleSetCursor(i32 column, i32 row) {
  g_console.column = std::clamp(column, 0, ZXconsoleColumns - 1);
  g_console.row = std::clamp(row, 0, ZXconsoleRows - 1);
}

void ZXconsoleClear() {
  // Fills all 200 lines, including the 8 below the text, without counting any cells as drawn.
  if (g_console.screen) {
    const PLrect area = {0, 0, kAreaWidth, kAreaHeight};
    g_console.screen->fill(&area, g_console.colours[0]);
  }
  resetCells();
}

// The indices are used as given: column must be 0 to 79 and row 0 to 23.
u8 ZXconsoleCharAt(i32 column, i32 row) { return g_console.chars[row][column]; }
u8 ZXconsoleAttributeAt(i32 column, i32 row) { return g_console.attrs[row][column]; }
void ZXconsoleCursor(i32* column, i32* row) {
  *column = g_console.column;
  *row = g_console.row;
}
bool ZXconsoleShown() { return g_console.screen != nullptr; }
u32 ZXconsoleCellsDrawn() { return g_console.cellsDrawn; }

/*
 * Gives the platform a painter that fills the backdrop at the size asked for: gradient first,
 * since the titles blend into the pixels already there. Without the fonts the gradient stands
 * alone and a trace line says so.
 */
#include "setup/backdrop.h"

#include "engine/debug/hooks.h"
#include "platform/video/backdrop_window.h"
#include "setup/backdrop_paint.h"
#include "setup/string_table.h"

void OpenBackdrop() {
  PLbackdropOpen(getString(1), [](int width, int height, std::vector<u32>& pixels) {
    PixelBuffer buffer(width, height);
    PaintGradient(buffer, ParseGradient(getString(8)));
    if (!PaintTitles(buffer, getString(2), getString(3), getString(4)))
      ZXtrace("$$$ setup: the DejaVu fonts are missing; the backdrop has no titles\n");
    pixels = std::move(buffer.pixels);
  });
}

void ShowBackdrop(bool show) { PLbackdropShow(show); }

bool PumpBackdropMessages() { return PLbackdropPump(); }

// Text in a test world through the software driver: an overlay of run level 8
// draws a paragraph and a line in the game's own fonts (from the game's
// archive) during the real frame render. What reaches the screen is compared,
// pixel by pixel, with a reference image made from the fonts' own files as
// the rasteriser wrote them: glyph cells placed at the pens the layout gives.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <array>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/resources/archives.h"
#include "engine/resources/providers.h"
#include "engine/script/classes/base_nocam.h"
#include "engine/script/classes/initexit.h"
#include "game/world/world.h"
#include "graphics/entries/load_hook.h"
#include "graphics/render/render_driver.h"
#include "graphics/scene/scene_pass.h"
#include "graphics/software/software_driver.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "graphics/surfaces/screenshot.h"
#include "graphics/text/text_natives.h"
#include "platform/system/clock.h"
#include "platform/video/messages.h"
#include "platform/video/pixel_formats.h"
#include "program/shell.h"
#include "tests/support/resource_test_env.h"
#include "tools/fontraster/game_fonts.h"

namespace {

const std::string kFonts = std::string(KF_BINARY_DIR) + "/data/fonts/";
constexpr f32 kSpacing = 0.1f;
constexpr i32 kScreenW = 640, kScreenH = 480;

// The overlay's text origin on the screen: it sits at depth 320, where one
// text unit is one pixel, moved from the screen's centre to (20, 40).
constexpr f32 kOriginX = 20, kOriginY = 40;
constexpr f32 kDepth = 320;

// "Zurück" and the rest as the menus write them, Windows-1252.
const std::string kParagraph = "Zur\xFC" "ck zum Spiel: \xC4\xD6\xDC \xE4\xF6\xFC \xDF!\nNEUES SPIEL";
const std::string kLine = "HIGHSCORE 100% (x3)";
constexpr f32 kLineY = 120;

// A font as fontraster wrote it: glyph table, cell, texels, and the palette.
struct FontFiles {
  u32 side = 0, cell = 0;
  std::map<u32, std::array<u32, 3>> glyphs;  // advance, x, y
  std::string texels;
  std::string palette;
  f32 advance(u8 c) const {
    auto it = glyphs.find(c);
    return it == glyphs.end() ? 0.0f : static_cast<f32>(it->second[0]);
  }
};

FontFiles readFont(const std::string& name) {
  FontFiles f;
  std::ifstream text(kFonts + name + ".font");
  for (std::string line; std::getline(text, line);) {
    std::istringstream words(line);
    std::string w;
    words >> w;
    if (w == "size") words >> f.side;
    if (w == "cell") words >> f.cell;
    if (w == "glyph") {
      u32 code, advance, x, y;
      words >> code >> advance >> x >> y;
      f.glyphs[code] = {advance, x, y};
    }
  }
  f.texels = kftest::readFile(kFonts + name + ".texels");
  f.palette = kftest::readFile(kFonts + "fonts.palette");
  return f;
}

// The colour of a texel as the software driver shows it: opaque from alpha
// 0x20 on, else nothing (-1).
i32 texelColour(const FontFiles& f, i32 x, i32 y) {
  if (x < 0 || y < 0 || x >= static_cast<i32>(f.side) || y >= static_cast<i32>(f.side)) return -1;
  const size_t at = (static_cast<size_t>(y) * f.side + static_cast<size_t>(x)) * 2;
  if (static_cast<u8>(f.texels[at + 1]) < 0x20) return -1;
  const u8 index = static_cast<u8>(f.texels[at]);
  const u8 r = static_cast<u8>(f.palette[3 * index]), g = static_cast<u8>(f.palette[3 * index + 1]),
           b = static_cast<u8>(f.palette[3 * index + 2]);
  return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
}

// What each screen pixel may show: the colours of the texels next to the one
// its centre maps to (the rasteriser may land a texel either way), or
// nothing but the background outside every glyph.
struct Reference {
  std::vector<std::vector<i32>> allowed = std::vector<std::vector<i32>>(kScreenW * kScreenH);
  std::vector<bool> inGlyph = std::vector<bool>(kScreenW * kScreenH, false);

  void line(const FontFiles& f, const std::string& text, f32 x, f32 y) {
    const f32 gap = f.advance('A') * kSpacing;
    for (u8 c : text) {
      const auto it = f.glyphs.find(c);
      if (c != ' ' && it != f.glyphs.end()) glyph(f, it->second, x, y);
      x += f.advance(c) + gap;
    }
  }
  void glyph(const FontFiles& f, const std::array<u32, 3>& g, f32 x, f32 y) {
    const f32 stretch = static_cast<f32>(f.side) / static_cast<f32>(f.side - 1);
    for (i32 py = static_cast<i32>(std::ceil(y)); py < std::ceil(y + f.cell); ++py)
      for (i32 px = static_cast<i32>(std::ceil(x)); px < std::ceil(x + g[0]); ++px) {
        const size_t at = static_cast<size_t>(py) * kScreenW + static_cast<size_t>(px);
        inGlyph[at] = true;
        const i32 tx = static_cast<i32>(std::floor((g[1] + px + 0.5f - x) * stretch));
        const i32 ty = static_cast<i32>(std::floor((g[2] + py + 0.5f - y) * stretch));
        for (i32 dy = -1; dy <= 1; ++dy)
          for (i32 dx = -1; dx <= 1; ++dx) allowed[at].push_back(texelColour(f, tx + dx, ty + dy));
      }
  }
  bool accepts(i32 x, i32 y, u16 pixel) const {
    const size_t at = static_cast<size_t>(y) * kScreenW + static_cast<size_t>(x);
    if (!inGlyph[at]) return pixel == 0;
    for (i32 c : allowed[at])
      if (c == pixel || (c < 0 && pixel == 0)) return true;
    return false;
  }
};

ZS_string* scriptString(const std::string& text) {
  static std::vector<u8> buffer[2];
  static int next = 0;
  std::vector<u8>& b = buffer[next++ % 2];
  b = {255, static_cast<u8>(text.size())};
  b.insert(b.end(), text.begin(), text.end());
  return reinterpret_cast<ZS_string*>(b.data());
}

// The overlay that writes: a paragraph with the text matrix, a line with the natives.
struct text_overlay : base_nocam {};
void textMain(text_overlay*) {
  ZXgetViewMatrix(&ZXfont3Matrix);
  ZXfont3PutsPara(fontraster::kMenuFont, kSpacing, scriptString(kParagraph), 1000.0f, 0);
  ZXvecmatInit();
  const f32 down[3] = {0, kLineY, 0};
  ZXvecmatMove(down);
  ZXfont3Puts(fontraster::kHighlightFont, kSpacing, scriptString(kLine));
}
const ZS_class& textOverlayClass() {
  static const ZS_class cls("text_overlay", sizeof(text_overlay), ZS_runLevelMax, &base_nocam_class(),
                            {{ZS_slotMain, ZS_fn<textMain>()}});
  return cls;
}

}  // namespace

TEST(TextOnScreen, ParagraphAndLineInOurFontsMatchTheirReference) {
  kftest::TempFolder tmp;
  kftest::ScopedCurrentFolder here(tmp.path());
  kftest::resetResources(8u << 20);
  ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
  ZXbitScan((std::string(KF_BINARY_DIR) + "/knallfix.bit").c_str());
  PLtestClockInstall();
  ZXrenderDriversFree();
  ASSERT_TRUE(ZXswrRegister());
  u32 w = 0, h = 0;
  i32 mode = 0;
  while (ZXrenderGetModeSize(0, mode, &w, &h) && !(w == kScreenW && h == kScreenH)) ++mode;
  ASSERT_EQ(w, static_cast<u32>(kScreenW)) << "the software driver offers 640 x 480";
  PLwindow* window = PLwindowCreate("text test", PLdefWindowProc);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ZXrenderSetMode(window, 0, mode, ZXrenderOpenZBuffer));

  ZS_obj_create(initexit_class());
  ZS_obj_create(world_class());
  text_overlay* overlay = static_cast<text_overlay*>(ZS_obj_create(textOverlayClass()));
  base_nocam_init(overlay);
  overlay->position[0] = kOriginX - kScreenW / 2;
  overlay->position[1] = kOriginY - kScreenH / 2;
  overlay->position[2] = kDepth;
  // The version caption of the first ten seconds is past.
  ZXrenderFrame();
  PLtestClockAdvance(20000);
  ZXrenderFrame();

  const FontFiles menu = readFont("menu"), highlight = readFont("highlight");
  ASSERT_EQ(menu.side, 512u) << "the fonts were made by the build";
  Reference ref;
  const size_t breakAt = kParagraph.find('\n');
  ref.line(menu, kParagraph.substr(0, breakAt), kOriginX, kOriginY);
  ref.line(menu, kParagraph.substr(breakAt + 1), kOriginX, kOriginY + static_cast<f32>(menu.cell));
  ref.line(highlight, kLine, kOriginX, kOriginY + kLineY);

  std::unique_ptr<CXbuf> screen(ZXrenderGetScreenBuffer());
  ASSERT_NE(screen, nullptr);
  screen->lock();
  ASSERT_NE(screen->pixels, nullptr);
  i32 glyphPixels = 0, lit = 0, wrong = 0;
  for (i32 y = 0; y < kScreenH; ++y)
    for (i32 x = 0; x < kScreenW; ++x) {
      const u16 p = static_cast<u16>(PLreadPixel(screen->pixels + y * screen->pitch + 2 * x, 2));
      const size_t at = static_cast<size_t>(y) * kScreenW + static_cast<size_t>(x);
      glyphPixels += ref.inGlyph[at];
      lit += p != 0;
      if (!ref.accepts(x, y, p)) ++wrong;
    }
  const std::string dumps = std::string(KF_BINARY_DIR) + "/tests";
  if (wrong > 0) {  // what the screen showed, for a look
    kftest::ScopedCurrentFolder there(dumps);
    ZXwriteTga(screen->pixels, screen->width, screen->height, screen->pitch, *screen, nullptr);
  }
  screen->unlock();
  EXPECT_GT(lit, 3000) << "the texts are there";
  EXPECT_LE(wrong, glyphPixels / 200) << wrong << " of " << glyphPixels << " glyph pixels differ (a dump in "
                                      << dumps << ")";

  ZS_obj_delete_all();
  ZXrenderShutdown();
  PLwindowDestroy(window);
  ZXbitReset();
  PLtestClockRemove();
}

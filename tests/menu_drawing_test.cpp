// The two drawings of the menu pages through the recording driver: where
// each line lands, in which font and with which alignment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/resources/archives.h"
#include "engine/resources/providers.h"
#include "engine/script/objects.h"
#include "frontend/widgets/menu_page.h"
#include "frontend/widgets/menu_table.h"
#include "graphics/entries/font_image.h"
#include "graphics/entries/load_hook.h"
#include "graphics/matrix.h"
#include "graphics/render/render_driver.h"
#include "graphics/text/text_natives.h"
#include "graphics/view_record.h"
#include "graphics/xform_context.h"
#include "platform/video/messages.h"
#include "tests/model_fixtures.h"
#include "tests/support/recording_driver.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/text_view.h"

namespace {

// Draws menu pages with two made-up fonts and reads back from the recording driver where each line
// landed and in which font. The fixture writes the fonts to an archive, opens a window on the
// recording driver and sets a view in which one menu unit is one pixel. Each test fills a page,
// calls draw, then drawn, which turns the recorded quads into positions relative to the screen
// centre and empties the recording. Lines are one glyph long, so one quad stands for one line.
constexpr u32 kSide = 256;
constexpr u32 kPlainCell = 12, kLitCell = 20;  // the cell height tells the font
constexpr f32 kGlyphWidth = 10;

// A mapped font whose every glyph is 10 wide.
bitpack::Entry fontEntry(u32 id, u32 cell) {
  // The two fonts differ only in id and cell height, so the height of a drawn quad is enough to
  // tell them apart.
  bitpack::FontImage f;
  f.width = f.height = kSide;
  f.cellHeight = cell;
  for (u32 g = 0; g < 138; ++g) f.glyphs.push_back({static_cast<u32>(kGlyphWidth), g % 8 * 32, g / 8 * 24});
  f.texels.assign(kSide * kSide, 1);
  return kftest::rawEntry(id, ZXbitTypeFontImage, ZXbitVersionFontImage, bitpack::fontImageData(f));
}

// A drawn one-glyph line: its quad's top-left corner and its font.
struct Drawn {
  f32 x, y;
  bool lit;
  // The paragraph's measure of a line may differ from the glyph's by its gap.
  bool operator==(const Drawn& o) const { return std::abs(x - o.x) <= 1 && y == o.y && lit == o.lit; }
};

class MenuDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    kftest::resetResources();
    ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
    bitpack::Archive a;
    a.entries = {fontEntry(menu_font, kPlainCell), fontEntry(menu_fontHighlight, kLitCell)};
    dir.writeArchive("fonts.bit", a);
    ZXbitScan("*.bit");
    ZXrenderDriversFree();
    recording = &recordingDriver();
    window = PLwindowCreate("menu drawing test", PLdefWindowProc);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ZXrenderSetMode(window, recording->add("recording", "rec", {{640, 480, ZXdepth16, 0}}), 0, 0));
    ZXsetProjection(&view);
    ZXcurrentTransform.setIdentity();
    ZXcurrentTransform.view = &view;
    const f32 depth[3] = {0, 0, 1000};
    // The expected positions rely on this depth: at 1000 a menu unit covers one pixel, so x = 10
    // lands at 330 on the 640 wide screen.
    ZXmatTranslateBy(&ZXcurrentTransform, depth);
    // Drops the calls made while setting the mode, so that a test sees its own drawing alone.
    recording->calls.clear();
  }
  // The renderer shuts down while its window still exists. The projection is global and was
  // changed by SetUp, so it is set again for tests that run later.
  void TearDown() override {
    ZS_obj_delete_all();
    ZXrenderShutdown();
    PLwindowDestroy(window);
    ZXbitReset();
    ZXprojection = {20.0f, 2000.0f};
  }
  // Takes the bounds of each Draw2D call as one line. A quad 12 high is the plain font and one 20
  // high the highlight font; the limit of 13 leaves room for rounding. A second call without
  // drawing in between returns nothing.
  std::vector<Drawn> drawn() {
    std::vector<Drawn> out;
    for (const RecordedCall& c : recording->calls) {
      if (c.name != "Draw2D" || c.vertices.empty()) continue;
      f32 x = 1e9f, top = 1e9f, bottom = -1e9f;
      for (const ZXrenderVertex& v : c.vertices) {
        x = std::min(x, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
      }
      out.push_back({x - 320, top - 240, bottom - top > kPlainCell + 1});
    }
    recording->calls.clear();
    return out;
  }
  // Runs both drawings on every page, so the expected lists also rule out a line that is drawn
  // twice.
  void draw(ZS_object* page) {
    ZS_slotAs<void(ZS_object*)>(page, menu_list_slotDraw)(page);
    ZS_slotAs<void(ZS_object*)>(page, menu_page_slotDrawPositioned)(page);
  }
  static ZS_string* text(const char* s) { return ZS_str_temp(s, std::strlen(s)); }

  kftest::ArchiveFolder dir;
  RecordingDriver* recording = nullptr;
  PLwindow* window = nullptr;
  ZXviewRecord view = kftest::textTestView();
};

// Where a one-glyph line centred in the paragraph starts.
f32 centred(bool lit) {
  // The paragraph is 1000 wide: a line measuring 10 starts 495 from its left edge. The width has
  // to come from the font the line is drawn in.
  return (1000 - ZXfont3StrWidth(lit ? menu_fontHighlight : menu_font, menu_fontSpacing, ZS_str_temp("A", 1))) / 2;
}

TEST_F(MenuDrawing, AListIsCentredThirtyUnitsApart) {
  menu_page* page = menu_page_create(menu_page_class());
  menu_list_addLabel(page, text("T"));
  menu_list_addItem(page, text("A"));
  menu_list_addItem(page, text("B"));
  // The highlight counts items, not labels: 1 is B, the third line.
  menu_list_setHighlight(page, 1);
  draw(page);
  // The list moves up by 12 for each of its three lines, so they start at -36, -6 and 24.
  const f32 x = -500 + centred(false), lit = -500 + centred(true), y0 = -12 * 3;
  EXPECT_EQ(drawn(), (std::vector<Drawn>{{x, y0, false}, {x, y0 + 30, false}, {lit, y0 + 60, true}}));
}

TEST_F(MenuDrawing, PositionedLinesSkipThoseAtTheOrigin) {
  menu_page* page = menu_page_create(menu_page_class());
  menu_list_addItem(page, text("A"));              // at (0, 0): neither drawn nor counted
  menu_page_addTextAt(page, text("T"), 10, -50);
  // Here the index counts every line added, A included, so 1 is T. The highlight index below skips
  // A and T, so there 1 means C.
  menu_page_markLine(page, 1);                     // left-aligned
  menu_page_addItemAt(page, text("B"), 20, 60);    // the first drawn item: highlighted
  menu_page_addItemAt(page, text("C"), -300, 90);
  draw(page);
  // T starts exactly at its x. For the centred items x is the paragraph's left edge, so B starts
  // about 495 to the right of 20.
  EXPECT_EQ(drawn(), (std::vector<Drawn>{{10, -50, false}, {20 + centred(true), 60, true}, {-300 + centred(false), 90, false}}));
  menu_list_setHighlight(page, 1);
  draw(page);
  EXPECT_EQ(drawn(), (std::vector<Drawn>{{10, -50, false}, {20 + centred(false), 60, false}, {-300 + centred(true), 90, true}}));
}

TEST_F(MenuDrawing, ATableHighlightsItsThreeMarkedRows) {
  menu_table* table = static_cast<menu_table*>(menu_page_create(menu_table_class()));
  // The rows are texts, not items, so the lit ones come from markedRowStart and not from the item
  // highlight.
  for (int i = 0; i < 8; ++i) menu_page_addTextAt(table, text("R"), 100, static_cast<f32>(30 * i + 30));
  table->markedRowStart = 4;
  draw(table);
  const std::vector<Drawn> lines = drawn();
  // Stops here on a wrong count, as the loop below indexes eight lines.
  ASSERT_EQ(lines.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)].lit, i >= 4 && i <= 6) << "line " << i;
}

}  // namespace

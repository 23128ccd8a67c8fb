// Fonts through the recording driver: the character mapping of mapped and
// unmapped fonts, metrics and "font3strwidth", lines and paragraphs (breaks,
// alignment, a word wider than the width), the matrix natives, 3D fonts drawn
// frame by frame and 3D fonts refused for want of frames.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/resources/archives.h"
#include "engine/resources/providers.h"
#include "engine/script/names.h"
#include "engine/script/natives.h"
#include "graphics/entries/font_image.h"
#include "graphics/entries/load_hook.h"
#include "graphics/render/render_driver.h"
#include "graphics/text/font.h"
#include "graphics/text/text_natives.h"
#include "graphics/view_record.h"
#include "graphics/xform_context.h"
#include "platform/video/messages.h"
#include "tests/model_fixtures.h"
#include "tests/support/crash_box.h"
#include "tests/support/recording_driver.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/text_view.h"
#include "tools/fontraster/game_fonts.h"

namespace {

// Small generated fonts are written to an archive, scanned back and drawn, and the tests compare
// returned sizes and recorded draw calls with values worked out from the same formulas. The 2D
// fonts encode the glyph number in the texture cell and the 3D fonts encode the frame in its
// width, so a recorded call shows which character was chosen. The fixture tests share the recorded
// call list, the text matrices and the currently selected font, which id 0 reuses, so the order of
// calls within a test matters. The last test stands apart and checks the fonts in the game's own
// built archive.
constexpr u32 kMapped = 0x00080001;
constexpr u32 kUnmapped = 0x00080002;
constexpr u32 k3dUnmapped = 0x00090010;
constexpr u32 k3dMapped = 0x00090011;
constexpr u32 k3dFew = 0x00090012;
constexpr u32 k3dBetween = 0x00090013;
// 16 columns of 16 texels make 256, so the square texture has room for exactly the 256 glyphs of
// an unmapped font.
constexpr u32 kSide = 256;
constexpr u32 kCell = 12;

// A test font: glyph g sits in cell (g % 16, g / 16) of 16 x 16 texels and is
// 4 + g % 5 wide, so that every drawn quad tells its glyph.
bitpack::Entry fontEntry(u32 id, bool unmapped) {
  bitpack::FontImage f;
  f.width = f.height = kSide;
  f.flags = unmapped ? ZXfontFlagUnmapped : 0;
  f.cellHeight = kCell;
  // A mapped font has 138 glyphs, 0 to 137; an unmapped one needs a glyph for every byte value.
  const u32 glyphs = unmapped ? 256 : 138;
  // The three values are width, left and top. Glyph 33 gets width 4 + 3 = 7 and the cell at (16,
  // 32).
  for (u32 g = 0; g < glyphs; ++g) f.glyphs.push_back({4 + g % 5, g % 16 * 16, g / 16 * 16});
  f.texels.assign(kSide * kSide, 1);
  return kftest::rawEntry(id, ZXbitTypeFontImage, ZXbitVersionFontImage, bitpack::fontImageData(f));
}
// Must stay in step with the width formula in fontEntry, because expected positions are built from
// it: glyph 0 gives 4, 33 gives 7, 34 gives 8.
f32 advanceOf(u32 glyph) { return static_cast<f32>(4 + glyph % 5); }

// A 3D font of n frames: frame f a triangle 1 + f / 10 wide and 3 + f % 4 high.
bitpack::Entry font3d(u32 id, u32 frames) {
  bitpack::Object3D o;
  o.materials = {bitpack::Material{}};
  bitpack::Level level{1e30f, {}};
  for (u32 f = 0; f < frames; ++f) {
    bitpack::Frame frame;
    // The width differs for each frame and so identifies it, while the height repeats every four
    // frames. Frame 65 is 7.5 wide and 4 high.
    const f32 w = 1.0f + static_cast<f32>(f) / 10.0f, h = 3.0f + static_cast<f32>(f % 4);
    frame.positions = {{0, 0, 0}, {w, 0, 0}, {0, h, 0}};
    frame.uvSets = {{0, false, {{0, 0}, {0, 0}, {0, 0}}}};
    bitpack::Primitive p;
    for (u16 v : {0, 1, 2}) {
      bitpack::VertexEntry e;
      e.vertex = v;
      e.normal = v == 0 ? 0 : -1;
      p.entries.push_back(e);
    }
    frame.groups = {{0, ZXgroupLists, {p}}};
    level.frames.push_back(frame);
  }
  o.levels = {level};
  return kftest::objectEntry(id, o);
}
// Must match the width used in font3d; the 3D tests recognise a frame by it.
f32 width3d(u32 frame) { return 1.0f + static_cast<f32>(frame) / 10.0f; }

// A drawn glyph: its quad's top-left corner on the screen and its glyph.
struct Drawn {
  f32 x, y;
  u32 glyph;
};

class FontTest : public ::testing::Test {
 protected:
  // The archive has to be written before the scan, and the drawing mode set before any text is
  // drawn. A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    kftest::resetResources();
    ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
    bitpack::Archive a;
    a.entries = {fontEntry(kMapped, false), fontEntry(kUnmapped, true), font3d(k3dUnmapped, 256),
                 font3d(k3dMapped, 138), font3d(k3dFew, 100), font3d(k3dBetween, 200)};
    dir.writeArchive("fonts.bit", a);
    ZXbitScan("*.bit");
    ZXrenderDriversFree();
    recording = &recordingDriver();
    window = PLwindowCreate("font test", PLdefWindowProc);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ZXrenderSetMode(window, recording->add("recording", "rec", {{640, 480, ZXdepth16, 0}}), 0, 0));
    ZXsetProjection(&view);
    ZXfont3Matrix.setIdentity();
    ZXfont3Matrix.view = &view;
    // Text is moved 1000 along z, the depth at which the tests expect one font unit to cover one
    // pixel.
    const f32 depth[3] = {0, 0, 1000};
    ZXmatTranslateBy(&ZXfont3Matrix, depth);
    // The natives draw through their own matrix, so it starts out equal to the one given directly
    // to puts3d.
    ZXtextNativeMatrix().assign(ZXfont3Matrix);
    // Drops whatever the set-up recorded, so that a test sees its own calls only.
    recording->calls.clear();
  }
  void TearDown() override {
    ZXrenderShutdown();
    PLwindowDestroy(window);
    ZXbitReset();
    // This global outlives the fixture, so it is set to fixed values for the tests that follow.
    ZXprojection = {20.0f, 2000.0f};
  }
  // The glyphs drawn since the last call, in order.
  std::vector<Drawn> drawn() {
    std::vector<Drawn> out;
    for (const RecordedCall& c : recording->calls) {
      if (c.name != "Draw2D" || c.vertices.empty()) continue;
      const ZXrenderVertex& v = c.vertices[0];
      // Scales the texture coordinates back to texels and divides by the cell size. Texel (16, 32)
      // gives column 1, row 2, hence glyph 2 * 16 + 1 = 33. Rounding absorbs offsets of less than
      // half a cell.
      const u32 gx = static_cast<u32>(std::lround(v.u * (kSide - 1) / 16)), gy = static_cast<u32>(std::lround(v.v * (kSide - 1) / 16));
      // Positions are taken relative to the centre of the 640 x 480 screen, where the text origin
      // lands.
      out.push_back({v.x - 320, v.y - 240, gy * 16 + gx});
    }
    // Reading consumes the calls: a second drawn() without new text in between returns nothing.
    recording->calls.clear();
    return out;
  }
  // Builds the string in one static buffer, so the result holds only until the next call; use one
  // str() per expression. The length is a single byte, which limits text to 255 bytes.
  static ZS_string* str(const std::string& text) {
    static std::vector<u8> buffer;
    buffer = {255, static_cast<u8>(text.size())};
    buffer.insert(buffer.end(), text.begin(), text.end());
    return reinterpret_cast<ZS_string*>(buffer.data());
  }

  kftest::ArchiveFolder dir;
  // Points at the driver that recordingDriver() hands out by reference; the fixture does not
  // delete it.
  RecordingDriver* recording = nullptr;
  PLwindow* window = nullptr;
  // A member because ZXfont3Matrix keeps a pointer to it while the test draws.
  ZXviewRecord view = kftest::textTestView();
};

}  // namespace

TEST_F(FontTest, CharacterMappingThroughCodePage850) {
  CFont mapped, unmapped;
  mapped.load(kMapped);
  unmapped.load(kUnmapped);
  EXPECT_TRUE(mapped.is2D);
  EXPECT_FALSE(mapped.unmapped);
  EXPECT_TRUE(unmapped.unmapped);
  struct Case {
    u8 c;
    u32 glyph;
  };
  // Printable codes map to the OEM code minus 32: 'A' is 65 - 32 = 33, U umlaut 154 - 32 = 122.
  // Codes below 32 or past the last glyph fall back to 95. Sharp s is OEM 225, which would give
  // 193, so it has a place of its own at 137.
  const Case cases[] = {
      {'A', 33}, {'a', 65}, {' ', 0}, {'~', 94}, {'\t', 95}, {0, 95},
      {0xDF, 137},  // sharp s
      {0xDC, 122},  // U umlaut: OEM 154
      {0xE4, 100},  // a umlaut: OEM 132
      {0xFF, 120},  // y diaeresis: OEM 152
      {0xA9, 95},   // copyright: OEM 184, beyond the glyphs
      {0x95, 95},   // bullet: OEM 7, below the printable ones
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mapped.mapChar(c.c), c.glyph) << static_cast<int>(c.c);
    EXPECT_EQ(unmapped.mapChar(c.c), c.c);
  }
  // Drawn: the quads carry the glyphs' cells.
  mapped.puts3d(ZXfont3Matrix, "A\xDF\tA", 0.0f, -1);
  std::vector<u32> glyphs;
  for (const Drawn& d : drawn()) glyphs.push_back(d.glyph);
  // The tab shows up as glyph 95: the fallback is drawn, not skipped.
  EXPECT_EQ(glyphs, (std::vector<u32>{33, 137, 95, 33}));
}

// A gap is a fraction of the width of 'A', and measuring counts gaps only between characters. "AB"
// at 0.5 is 7 + 8 + 3.5 = 18.5. In the 3D font "A B" at 0.1 is 7.5 + 1.875 + 7.6 plus two gaps of
// 0.75, or 18.475.
TEST_F(FontTest, WidthsAndHeights) {
  const f32 a = advanceOf(33), b = advanceOf(34), space = advanceOf(0);
  EXPECT_FLOAT_EQ(ZXfont3StrWidth(kMapped, 0.5f, str("AB")), a + b + 0.5f * a);
  EXPECT_FLOAT_EQ(ZXfont3StrWidth(0, 0.1f, str("A B")), a + space + b + 2 * 0.1f * a) << "font 0 keeps the font";
  EXPECT_FLOAT_EQ(ZXfont3StrWidth(0, 0.1f, str("")), 0.0f);
  EXPECT_FLOAT_EQ(ZXfont3StrWidth(kUnmapped, 0.0f, str("AB")), advanceOf('A') + advanceOf('B'));
  EXPECT_FLOAT_EQ(ZXfont3Height(kMapped), static_cast<f32>(kCell));
  // 3D: advances are the frames' right edges, a space a quarter of 'A', heights their tops.
  EXPECT_FLOAT_EQ(ZXfont3StrWidth(k3dUnmapped, 0.1f, str("A B")),
                  width3d('A') * 1.35f + width3d('B') + 0.1f * width3d('A'));
  // The height is the taller of frames 'A' and 'y'; both codes leave 1 when divided by 4, which
  // gives 4.
  EXPECT_FLOAT_EQ(ZXfont3Height(k3dUnmapped), 3.0f + std::max('A' % 4, 'y' % 4));
  // With 138 frames the character mapping applies, so 'A' uses frame 33 and is 4.3 wide.
  EXPECT_FLOAT_EQ(ZXfont3StrWidth(k3dMapped, 0.0f, str("A")), width3d(33));
}

TEST_F(FontTest, LinesAdvanceByGlyphAndGap) {
  const f32 drawnWidth = ZXfont3Puts(kMapped, 0.5f, str("AB C"));
  const f32 gap = 0.5f * advanceOf(33);
  const auto d = drawn();
  ASSERT_EQ(d.size(), 3u) << "a space draws nothing";
  EXPECT_NEAR(d[0].x, 0, 1e-3);
  EXPECT_NEAR(d[1].x, advanceOf(33) + gap, 1e-3);
  EXPECT_NEAR(d[2].x, advanceOf(33) + advanceOf(34) + advanceOf(0) + 3 * gap, 1e-3);
  // Unlike the measured width, the returned one includes a gap after the last character: 23 for
  // the four glyphs plus 4 * 3.5 makes 37.
  EXPECT_FLOAT_EQ(drawnWidth, advanceOf(33) + advanceOf(34) + advanceOf(0) + advanceOf(35) + 4 * gap);
  // Each quad is the glyph's advance wide and the cell high.
  const RecordedCall* first = nullptr;
  // Id 0 draws with kMapped again. The earlier drawn() emptied the list, so the one Draw2D found
  // below belongs to this 'A'.
  ZXfont3Puts(0, 0.0f, str("A"));
  for (const RecordedCall& c : recording->calls)
    if (c.name == "Draw2D") first = &c;
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->vertices.size(), 4u);
  // Vertices 0 and 2 are opposite corners, so their difference gives the quad's size, 7 by 12.
  EXPECT_NEAR(first->vertices[2].x - first->vertices[0].x, advanceOf(33), 1e-3);
  EXPECT_NEAR(first->vertices[2].y - first->vertices[0].y, kCell, 1e-3);
}

TEST_F(FontTest, ParagraphsBreakAtSpacesAndAlign) {
  // 'A' is 7 wide, 'B' 8, a space 4 (no gap); the width 28 holds either word but not both.
  const f32 a = 3 * advanceOf(33), b = 3 * advanceOf(34), space = advanceOf(0), lh = kCell, w = 28;
  struct Case {
    const char* what;
    std::string text;
    f32 width;
    u32 flags;
    f32 height;
    std::vector<std::pair<f32, f32>> lineStarts;  // x, y of each line's first glyph
  };
  // The words are 21 and 24 wide. At width 28, right alignment shifts them by 7 and 4, centring by
  // 3.5 and 2. An oversized first word yields no line and height 0; a later one, 64 wide here,
  // ends the paragraph, so the final "AAA" is not drawn either. The line break case uses width 100
  // so that only the newline can split the text.
  const Case cases[] = {
      {"first word wider than the width", "AAA BBB", a - 1, 0, 0, {}},
      {"two lines", "AAA BBB", w, 0, 2 * lh, {{0, 0}, {0, lh}}},
      {"both fit", "AAA BBB", a + space + b + 1, 0, lh, {{0, 0}}},
      // Each line's remaining width is its offset: they end at the width.
      {"right-aligned", "AAA BBB", w, ZXparaRight, 2 * lh, {{w - a, 0}, {w - b, lh}}},
      {"centred", "AAA BBB", w, ZXparaCentre, 2 * lh, {{(w - a) / 2, 0}, {(w - b) / 2, lh}}},
      {"a line break", "AAA\nBBB", 100, 0, 2 * lh, {{0, 0}, {0, lh}}},
      {"spaces after a break are skipped", "AAA    BBB", w, 0, 2 * lh, {{0, 0}, {0, lh}}},
      {"a word longer than the width ends it", "AAA BBBBBBBB AAA", w, 0, lh, {{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(ZXfont3ParaHeight(kMapped, 0.0f, str(c.text), c.width, c.flags), c.height);
    EXPECT_TRUE(drawn().empty()) << "measuring draws nothing";
    EXPECT_FLOAT_EQ(ZXfont3PutsPara(kMapped, 0.0f, str(c.text), c.width, c.flags), c.height);
    std::vector<std::pair<f32, f32>> starts;
    // No line starts at -1, so the first glyph always opens a line; after that a change of y marks
    // the next one.
    f32 lastY = -1;
    for (const Drawn& d : drawn())
      if (d.y != lastY) {
        starts.emplace_back(d.x, d.y), lastY = d.y;
        // The new entry is already added, so size 1 means the first line, which starts with 'A'
        // (33); a second starts with 'B' (34).
        EXPECT_EQ(d.glyph, starts.size() == 1 ? 33u : 34u) << "each line starts with its word";
      }
    ASSERT_EQ(starts.size(), c.lineStarts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
      EXPECT_NEAR(starts[i].first, c.lineStarts[i].first, 1e-3) << "line " << i;
      EXPECT_NEAR(starts[i].second, c.lineStarts[i].second, 1e-3) << "line " << i;
    }
  }
}

TEST_F(FontTest, MatrixNativesWorkOnColumns) {
  CMatrix& m = ZXtextNativeMatrix();
  m.setIdentity();
  // Set beforehand so that the check after the rotation can show that changing the matrix clears
  // it.
  m.valid = ZXmatDrawing;
  ZXvecmatRotZ(90);
  EXPECT_EQ(m.valid, 0u);
  EXPECT_NEAR(m.m[0], 0, 1e-6);  // column 0 := column 1
  EXPECT_NEAR(m.m[4], 1, 1e-6);
  EXPECT_NEAR(m.m[1], -1, 1e-6);  // column 1 := -column 0
  m.setIdentity();
  const f32 v[3] = {1, 2, 3};
  // Scaling first matters: the move then runs along the scaled columns, so (1, 2, 3) ends up as
  // (2, 4, 6) in elements 3, 7 and 11.
  ZXvecmatScale(2);
  ZXvecmatMove(v);
  EXPECT_FLOAT_EQ(m.m[3], 2);
  EXPECT_FLOAT_EQ(m.m[7], 4);
  EXPECT_FLOAT_EQ(m.m[11], 6);
  // Each column is multiplied by its own factor on top of the earlier scale of 2, giving 2 * 2 = 4
  // and 2 * 3 = 6.
  ZXvecmatScaleXyz(v);
  EXPECT_FLOAT_EQ(m.m[5], 4);
  EXPECT_FLOAT_EQ(m.m[10], 6);
  m.setIdentity();
  // The shears build on each other. Column 0 is already (1, 0.5, 0.25) when ShearY adds a quarter
  // of it to column 1, which is where the extra 0.25 * 0.25 in element 9 comes from.
  ZXvecmatShearX(0.5f, 0.25f);
  ZXvecmatShearY(0.5f, 0.25f);
  ZXvecmatShearZ(0.5f, 0.25f);
  EXPECT_FLOAT_EQ(m.m[4], 0.5f);   // column 0 += 0.5 col 1 + 0.25 col 2
  EXPECT_FLOAT_EQ(m.m[8], 0.25f);
  EXPECT_FLOAT_EQ(m.m[1], 0.25f);  // column 1 += 0.25 col 0 + 0.5 col 2
  EXPECT_FLOAT_EQ(m.m[9], 0.5f + 0.25f * 0.25f);
  // The natives are registered under their completed names.
  i32 found = 0;
  for (i32 i = 0; i < ZXnativeCount(); ++i) {
    const std::string name = ZXnativeTable()[i].name;
    if (name == "fD-font3strwidth" || name == "fA-vecmatinit" || name == "fF-font3putspara") ++found;
  }
  EXPECT_EQ(found, 3);
}

TEST_F(FontTest, A3dFontOf256FramesDrawsCodesAsFrames) {
  ZXfont3Puts(k3dUnmapped, 0.0f, str("\x01\xFF"));
  std::vector<f32> widths;
  for (const RecordedCall& c : recording->calls) {
    if (c.name != "Draw3D") continue;
    // Starts with reversed extremes so that the first vertex replaces both; the spread in x is the
    // frame's width, 1.1 for code 1 and 26.5 for code 255.
    f32 x0 = 1e9f, x1 = -1e9f;
    for (const ZXrenderVertex& v : c.vertices) x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
    widths.push_back(x1 - x0);
  }
  ASSERT_EQ(widths.size(), 2u) << "codes below 32 draw their frame too";
  EXPECT_NEAR(widths[0], width3d(1), 1e-3);
  EXPECT_NEAR(widths[1], width3d(255), 1e-3);
}

TEST_F(FontTest, A3dFontWithTooFewFramesIsRefused) {
  // Fewer than 138 frames is reported against the mapped count, and a number between the two
  // against 256.
  for (const auto& [id, text] : {std::pair{k3dFew, "a 3D font of 100 frames, 138 needed"},
                                 std::pair{k3dBetween, "a 3D font of 200 frames, 256 needed"}}) {
    // A refused font ends the process, so the load runs in a child process, with the message sent
    // to stderr for matching. The parentheses are escaped because the expected text is a regular
    // expression.
    EXPECT_EXIT(
        {
          KFcrashBoxToStderr();
          CFont f;
          f.load(id);
        },
        testing::ExitedWithCode(250), std::string("is inconsistent \\(") + text + "\\)");
  }
}

TEST(GameFonts, HoldEveryCharacterTheMenusShow) {
  kftest::TempFolder tmp;
  // The current folder is a temporary one, so the archive is scanned by its full path.
  kftest::ScopedCurrentFolder here(tmp.path());
  kftest::resetResources();
  ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
  ZXbitScan((std::string(KF_BINARY_DIR) + "/knallfix.bit").c_str());
  std::string needed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 !'()+,-./:?_%";
  needed += "\xC4\xD6\xDC\xE4\xF6\xFC\xDF";  // the umlauts and sharp s
  // Adds all of printable ASCII, 0x20 to 0x7E. Repeats from the list above only check a character
  // twice.
  for (u32 c = 0x20; c < 0x7F; ++c) needed += static_cast<char>(c);
  needed += "\x80\x84\x93\x94\xE9\xE8\xE0\xE7\xF1\xC9";  // euro, quotes and accents of chat and lobby
  struct Font {
    u32 id;
    u32 maxCell;
  };
  for (const Font f : {Font{fontraster::kMenuFont, 30}, Font{fontraster::kHighlightFont, 30},
                       Font{fontraster::kChatFont, 24}}) {
    SCOPED_TRACE(f.id);
    CFont font;
    font.load(f.id);
    EXPECT_TRUE(font.is2D);
    EXPECT_TRUE(font.unmapped) << "indexed by the Windows-1252 code";
    EXPECT_LE(font.lineHeight(), static_cast<f32>(f.maxCell));
    // Taking each character as u8 keeps codes above 127 positive, as the font index needs. The
    // space must have a width as well.
    for (u8 c : needed) EXPECT_GT(font.advance(c), 0.0f) << "character " << static_cast<int>(c);
  }
  EXPECT_TRUE(ZXbitExists(ZXbitPaletteBase + fontraster::kFontPalette, 0)) << "the fonts' palette";
  ZXbitReset();
}

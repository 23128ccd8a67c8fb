// The archive writer's texture and palette lines: a description read, written
// and loaded back by the game's loader, and the lines it refuses.

#include <gtest/gtest.h>

#include "engine/resources/archive_format.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "tests/support/resource_test_env.h"

namespace {

using bitpack::Bytes;

// Follows two description lines through parser, archive file and loader, then reads the loaded
// bytes at fixed offsets, so a change to either side's layout shows up here.
TEST(BitpackTextureEntries, DescriptionLinesBecomeEntriesTheLoaderReads) {
  kftest::resetResources();
  kftest::ArchiveFolder dir;
  // One value throughout: however the smaller levels are computed from this one, their texels must
  // be 7 as well.
  dir.write("level0.raw", Bytes(6 * 4, 7));
  dir.write("colours.pal", Bytes(768, 0x40));
  const std::string text =
      "palette 3 file=colours.pal\n"
      "texture 0x1234 palette=3 width=6 height=4 levels=3 flags=1 file=level0.raw method=2\n";
  bitpack::Archive archive;
  std::string host, error;
  std::vector<std::string> inputs;
  ASSERT_TRUE(bitpack::parseDescription(text, dir.path(), archive, host, inputs, error)) << error;
  EXPECT_EQ(inputs.size(), 2u);
  dir.writeArchive("t.bit", archive);
  ZXbitScan("*.bit");

  const u8* e = ZXbitLoad(0x1234, 0, static_cast<i32>(ZXbitTypeTexture), ZXbitVersionTexture);
  EXPECT_EQ(e[ZXbitCacheHeadPalette], 3);
  // The first byte of a loaded entry is the length of its head, so the contents start at e + e[0].
  // They hold width, height and level count in two bytes each, the flags in four, and a four-byte
  // offset per level: 10 + 3 x 4 = 22.
  const u8* h = e + e[0];
  EXPECT_EQ(ZXbitFormat::readU16(h), 6);
  EXPECT_EQ(ZXbitFormat::readU16(h + 2), 4);
  EXPECT_EQ(ZXbitFormat::readU16(h + 4), 3);
  EXPECT_EQ(ZXbitFormat::readU32(h + 6), 1u);
  // Levels of 6 x 4, 3 x 2 and 1 x 1 texels behind the 22-byte header.
  EXPECT_EQ(ZXbitFormat::readU32(h + 10), 22u);
  EXPECT_EQ(ZXbitFormat::readU32(h + 14), 22u + 24);
  EXPECT_EQ(ZXbitFormat::readU32(h + 18), 22u + 24 + 6);
  EXPECT_EQ(h[22 + 24 + 6], 7);
  // A palette is stored as a text entry under ZXbitPaletteBase plus its number. 767 is the last of
  // its 256 x 3 bytes.
  const u8* p = ZXbitLoad(ZXbitPaletteBase + 3, 0, static_cast<i32>(ZXbitTypeText), ZXbitVersionPalette);
  EXPECT_EQ(p[p[0] + 767], 0x40);
  ZXbitReset();
}

TEST(BitpackTextureEntries, BadLinesAreRefusedWithTheirLineNumber) {
  kftest::TempFolder dir;
  kftest::writeFile(dir / "four.raw", "abcd");
  // four.raw holds exactly the 2 x 2 texels most lines ask for, so the size is not what they fail
  // on; 2 x 3 would need six bytes.
  const char* bad[] = {
      "palette 255 rgb=00",
      "palette 1 rgb=0011",
      "texture 0x10 width=2 height=2 file=four.raw",
      "texture 0x10 palette=0 width=2 height=3 file=four.raw",
      "texture 0x10 palette=0 width=2 height=2 flags=2 file=four.raw",
      "texture 0x10 palette=0 width=0 height=2 file=four.raw",
      "texture 0x10 palette=0 width=2 height=2 levels=17 file=four.raw",
      "texture 0x10 palette=0 width=2 height=2 file=missing.raw",
      "entry 0xFFFF0405 type=1 version=0 palette=5 text=x",  // a palette naming a palette
  };
  for (const char* line : bad) {
    bitpack::Archive archive;
    std::string host, error;
    std::vector<std::string> inputs;
    // The leading line break makes the bad line the second one, which shows that lines are counted
    // from 1 and that empty ones count.
    EXPECT_FALSE(bitpack::parseDescription(std::string("\n") + line, dir.path(), archive, host, inputs, error))
        << line;
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << ": " << error;
  }
}

}  // namespace

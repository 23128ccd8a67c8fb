// Texture animations: global slots set up from the frames an archive holds
// and stepped by the clock, local animations of a sprite stepped by the
// caller's times, and animations without frames.

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/sprites/sprite_draw.h"
#include "graphics/sprites/texture_animation.h"
#include "tests/support/resource_test_env.h"

namespace {

constexpr u32 kSlot = 3;
constexpr u32 kSlotBase = 0x80000000u + kSlot * 256;

class TextureAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    kftest::resetResources();
    std::memset(ZXtexAnimSlots, 0, sizeof ZXtexAnimSlots);
    ZXtexAnimSetSprite(nullptr);
  }
  void TearDown() override {
    ZXtexAnimSetSprite(nullptr);
    std::memset(ZXtexAnimSlots, 0, sizeof ZXtexAnimSlots);
    kftest::resetResources();
  }
  // An archive whose slot 3 holds the frames at the offsets given.
  void writeFrames(std::initializer_list<u32> offsets) {
    bitpack::Archive archive;
    for (u32 f : offsets) archive.entries.push_back(kftest::textEntry(kSlotBase + f, "frame"));
    folder_.writeArchive("frames.bit", archive);
    ZXbitScan("*.bit");
  }
  kftest::ArchiveFolder folder_;
};

TEST_F(TextureAnimation, GlobalSlotStepsThroughItsFramesWithTheClock) {
  // Frame 1 of every slot counts as existing (the resources' rule), so a slot
  // whose frames begin at 1 is the general case: frames 1 to 5.
  writeFrames({1, 2, 3, 4, 5, 9});
  const u32 material = 0x80000000u | kSlot << 8 | 2;  // the material starts at offset 2
  EXPECT_EQ(ZXtexResolve(material), kSlotBase + 2);
  const ZXtexAnimSlot& slot = ZXtexAnimSlots[kSlot];
  EXPECT_EQ(slot.first, 1u);
  EXPECT_EQ(slot.frameCount, 5u);  // 9 is not in the run
  EXPECT_EQ(slot.rate, 10.0f);
  EXPECT_EQ(slot.flag, 1u);
  const u32 expected[] = {2, 3, 4, 5, 1, 2, 3};
  for (u32 tenth = 0; tenth < std::size(expected); ++tenth) {
    ZXtexAnimUpdate(100000 + tenth);  // any whole number of tenths; 100000 is a multiple of 5
    EXPECT_EQ(ZXtexResolve(material), kSlotBase + expected[tenth]) << "tenth " << tenth;
  }
  // Slots that are not set up keep their clock.
  EXPECT_EQ(ZXtexAnimSlots[kSlot + 1].clock, 0.0f);
}

TEST_F(TextureAnimation, ScriptWrittenSlotsAreReadAsWritten) {
  writeFrames({0, 1, 2});
  // A clock behind the start steps backwards without a loop.
  ZXtexAnimSlots[kSlot] = {-7.0f, 10.0f, 0, 3, 1};
  EXPECT_EQ(ZXtexResolve(0x80000000u | kSlot << 8), kSlotBase + 2);  // -7 mod 3 = 2
  // A frame count of 0 sets the slot up again at its next use.
  ZXtexAnimSlots[kSlot].frameCount = 0;
  ZXtexAnimSlots[kSlot].clock = 4.0f;
  EXPECT_EQ(ZXtexResolve(0x80000000u | kSlot << 8), kSlotBase + 1);
  EXPECT_EQ(ZXtexAnimSlots[kSlot].frameCount, 3u);
}

TEST_F(TextureAnimation, LocalAnimationsOfTheSpriteBeingDrawn) {
  writeFrames({});
  ZXtexAnimSprite sprite = {};
  sprite.base = 0x00500000;
  const f32 times[ZXtexAnimRecordCount] = {0, 2.9f, 7.0f};
  sprite.times = times;
  sprite.ranges[1] = {4, ZXtexAnimForward};
  sprite.ranges[2] = {4, 0};  // runs backwards
  sprite.ranges[3] = {0, ZXtexAnimForward};  // no frames
  ZXtexAnimSetSprite(&sprite);
  EXPECT_EQ(ZXtexResolve(0x00500101), 0x00500100u + 3);         // 2 + 1
  EXPECT_EQ(ZXtexResolve(0x00500200), 0x00500200u + 1);         // -7 mod 4
  EXPECT_EQ(ZXtexResolve(0x00500300), 0u);                      // binds no texture
  EXPECT_EQ(ZXtexResolve(0x00501000), 0x00501000u);             // beyond the range
  EXPECT_EQ(ZXtexResolve(0x004FFFFF), 0x004FFFFFu);             // before it
  sprite.times = nullptr;                                           // no times given
  EXPECT_EQ(ZXtexResolve(0x00500101), 0x00500101u);
  ZXtexAnimSetSprite(nullptr);
  EXPECT_EQ(ZXtexResolve(0x1234), 0x1234u);
}

}  // namespace

// The 3D-driver dialog's rules over described drivers and video memory, its
// list of resolutions, and its settings in the option store: load, merge and
// store, the default driver, and values that cannot be what they say.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/options/option_store.h"
#include "graphics/driver_dialog/driver_rules.h"
#include "graphics/driver_dialog/driver_settings.h"
#include "graphics/render/render_driver.h"
#include "tests/support/memory_driver.h"
#include "tests/support/temp_folder.h"

using namespace kftest;

namespace {

// Checks the driver rules first as plain calculations and then through registered drivers and an
// option store. The calculations take a described driver, so tables of cases can feed them without
// registering anything. The style is no argument but shared state: it is set before the calls and
// put back to normal afterwards. The fixture adds in-memory drivers and opens the store, and its
// tests build the list of sizes, load and store settings, or ask for the default driver. Inside
// those tests order matters, because later steps read what earlier ones registered or wrote.
constexpr u32 MiB = 1024 * 1024;

// Value-initialised, so every property the callers do not name is zero and cannot influence the
// rule under test.
ZXrenderDriver described(bool hardware, u32 videoMemory) {
  ZXrenderDriver d{};
  d.hardware = hardware;
  d.videoMemory = videoMemory;
  return d;
}

// Registered drivers with a private option store.
class DriverSettingsTest : public testing::Test {
 protected:
  // Must stay the first member: members are constructed in the order of declaration, and the ones
  // below take their paths from it. Destruction runs the other way, so the folder goes last.
  TempFolder tmp;
  ScopedEnv config{"XDG_CONFIG_HOME", (tmp / "config").c_str()};
  ScopedEnv data{"XDG_DATA_HOME", (tmp / "data").c_str()};
  ScopedEnv options{"ZXOPTIONS", nullptr};
  ScopedCurrentFolder here{tmp.path()};
  TraceCapture trace;

  void SetUp() override {
    // The driver table and the style outlive a single test, so both are reset here; indices and
    // counts then start from a known state.
    ZXrenderDriversFree();
    ZXdriverSetStyle(ZXdriverStyleNormal);
    ZXregOpen("Knallfix", 1);
  }
  void TearDown() override {
    ZXregClose();
    ZXrenderDriversFree();
  }
  // Registers the id as the name too, then sets the two figures the rules read on the registered
  // record. The returned index is what the settings functions take.
  static i32 add(const char* id, bool hardware, u32 videoMemory, std::vector<ZXrenderMode> modes) {
    const i32 d = memoryDriverRegister(id, id, memoryDriverEntries(), modes);
    ZXrenderGetDriver(d)->hardware = hardware;
    ZXrenderGetDriver(d)->videoMemory = videoMemory;
    return d;
  }
  static std::vector<ZXrenderMode> sizes(std::initializer_list<std::pair<u32, u32>> list) {
    std::vector<ZXrenderMode> modes;
    for (auto [w, h] : list) modes.push_back({w, h, ZXdepth16, 0});
    return modes;
  }
  // Reads a value's raw bytes. The size goes in as the buffer's capacity and comes back as the
  // length read, so a terminating zero in the value counts and shows up in comparisons.
  static std::string stored(const char* name) {
    std::string buffer(4096, '\0');
    u32 size = static_cast<u32>(buffer.size());
    if (!ZXregRead(ZXdriverSettingsKey, name, buffer.data(), &size)) return "<none>";
    return buffer.substr(0, size);
  }
};

}  // namespace

TEST(DriverRules, ModesByKindStyleAndVideoMemory) {
  struct Case {
    i32 style;
    bool hardware;
    u32 memory;
    u32 width, height;
    // The comparison is strict. A hardware driver needs width x height x 6 bytes: 640 x 480 gives
    // 1,843,200, below the 4,194,304 of 4 MiB, while 1024 x 768 gives 4,718,592.
    bool allowed;
  };
  const Case cases[] = {
      {0, true, 4 * MiB, 640, 480, true},     // 1,843,200 < 4 MiB
      {0, true, 4 * MiB, 1024, 768, false},   // 4,718,592 is not
      {0, false, 4 * MiB, 1024, 768, true},   // a software driver needs a third of it
      {0, false, 3 * MiB / 2, 1024, 768, false},  // 786,432 x 2 is 1.5 MiB, not below it
      {0, true, 64 * MiB, 320, 240, false},   // hardware drivers start at 400 x 300
      {0, false, 64 * MiB, 320, 240, true},
      {0, true, 64 * MiB, 400, 300, true},
      {1, true, 64 * MiB, 800, 600, true},  // the skippable style: the three classic sizes only
      {1, true, 64 * MiB, 1280, 1024, false},
      {1, false, 64 * MiB, 640, 400, false},
      {2, false, 64 * MiB, 800, 600, false},  // small software drivers
      {2, false, 64 * MiB, 640, 480, true},
      {2, true, 64 * MiB, 1280, 1024, true},
  };
  for (const Case& c : cases) {
    // The style has to be set before the call, since the rule reads it from shared state and not
    // from its arguments.
    ZXdriverSetStyle(c.style);
    EXPECT_EQ(ZXdriverModeAllowed(described(c.hardware, c.memory), c.width, c.height), c.allowed)
        << "style " << c.style << (c.hardware ? " hardware " : " software ") << c.memory << " " << c.width << "x"
        << c.height;
  }
  ZXdriverSetStyle(ZXdriverStyleNormal);
}

TEST(DriverRules, OptionsByVideoMemory) {
  struct Case {
    i32 style;
    bool hardware;
    u32 memory;
    u32 width, height;
    // For hardware the need is (colour words x buffers + depth words) x 2 bytes per pixel.
    // Truecolour makes the colour two words, triple makes three buffers of two, and a deep
    // z-buffer takes two words instead of one. With no option that is (1 x 2 + 1) x 2 = 6 bytes,
    // the figure of the mode rule.
    bool triple, trueColour, deepZ;
    bool fits;
  };
  const Case cases[] = {
      {0, true, 8 * MiB, 1024, 768, true, true, true, false},     // (2 x 3 + 2) x 2 x 786,432 = 12,582,912
      {0, true, 8 * MiB, 1024, 768, false, true, true, false},    // (2 x 2 + 2) x 2 x 786,432 = 9,437,184
      {0, true, 8 * MiB, 1024, 768, false, false, true, true},    // (1 x 2 + 2) x 2 x 786,432 = 6,291,456
      {0, true, 16 * MiB, 1024, 768, true, true, true, true},
      {0, true, 4 * MiB, 1024, 768, false, false, false, false},  // 4,718,592 without any option
      {0, false, 4 * MiB, 1024, 768, false, false, false, true},  // software: 786,432 x 4.4 = 3,460,300
      {0, false, 4 * MiB, 1024, 768, false, false, true, false},  // ... only with no option on
      {2, false, 64 * MiB, 800, 600, false, false, false, false},
      {2, true, 64 * MiB, 800, 600, true, true, true, true},
  };
  for (const Case& c : cases) {
    ZXdriverSetStyle(c.style);
    EXPECT_EQ(ZXdriverOptionsFit(described(c.hardware, c.memory), c.width, c.height, c.triple, c.trueColour, c.deepZ),
              c.fits)
        << "style " << c.style << (c.hardware ? " hardware " : " software ") << c.memory << " " << c.width << "x"
        << c.height << " " << c.triple << c.trueColour << c.deepZ;
  }
  ZXdriverSetStyle(ZXdriverStyleNormal);
}

TEST_F(DriverSettingsTest, ModeListIsTheSortedUnionOfWhatEachDriverAllows) {
  // 320 x 240 and 640 x 480 are listed by both drivers but may appear once only; the sizes are
  // given out of order so that the sorting shows.
  add("hw", true, 4 * MiB, sizes({{1280, 1024}, {320, 240}, {800, 600}, {640, 480}}));
  add("sw", false, 4 * MiB, sizes({{1024, 768}, {320, 240}, {640, 480}}));
  ZXdriverBuildModeList();
  std::vector<std::string> texts;
  for (const ZXdriverModeEntry& e : ZXdriverModeList()) texts.push_back(e.text);
  // 1280 x 1024 is too large for the hardware driver's memory, 320 x 240 too small for it.
  EXPECT_EQ(texts, (std::vector<std::string>{"320 x 240", "640 x 480", "800 x 600", "1024 x 768"}));
  EXPECT_EQ(ZXdriverModeListFind(1024, 768), 3);
  EXPECT_EQ(ZXdriverModeListFind(1280, 1024), -1);
  ZXdriverSetStyle(ZXdriverStyleLowSoftware);
  // Built again without clearing first. The build has to replace the old list, or the 1024 x 768
  // left from the first one would still be found.
  ZXdriverBuildModeList();
  EXPECT_EQ(ZXdriverModeListFind(1024, 768), -1);
  // Index 2, because 320 x 240 and 640 x 480 remain before it.
  EXPECT_EQ(ZXdriverModeListFind(800, 600), 2) << "the hardware driver's";
  ZXdriverClearModeList();
  EXPECT_TRUE(ZXdriverModeList().empty());
}

TEST_F(DriverSettingsTest, LoadMergesWithTheDriversModesAndRoundTrips) {
  const i32 d = add("display/Card One", true, 64 * MiB, sizes({{640, 480}, {800, 600}, {1024, 768}}));
  ZXdriverSettings s;
  ZXdriverLoadSettings(d, &s);  // nothing stored: every allowed mode, no options, 640 x 480 chosen
  ASSERT_EQ(s.count, 3u);
  EXPECT_EQ(s.chosen, 0);
  EXPECT_EQ(s.modes[2].width, 1024u);
  EXPECT_EQ(stored("display-Card One"), "<none>") << "loading alone writes nothing";

  // The choice is an index into the modes, not a size, so a load that rearranges the entries has
  // to keep it on the same size.
  s.chosen = 2;
  s.modes[2].trueColour = 1;
  s.modes[1].deepZ = 1;
  ZXdriverStoreSettings(d, s);
  // A head of 8 bytes and 12 for each of the three modes, 44 in all.
  EXPECT_EQ(stored("display-Card One").size(), 8u + 3 * 12) << "under the id with a dash for the slash";

  // The driver now lists 1280 x 1024 and no longer 800 x 600: that entry goes,
  // the last moves into its place, the new one follows; options and choice stay.
  ZXrenderGetDriver(d)->modes = sizes({{1280, 1024}, {640, 480}, {1024, 768}});
  ZXdriverSettings merged;
  // Nothing was stored since the driver's modes changed, so this load has to reconcile the old
  // value with the new list.
  ZXdriverLoadSettings(d, &merged);
  ASSERT_EQ(merged.count, 3u);
  EXPECT_EQ(merged.modes[0].width, 640u);
  EXPECT_EQ(merged.modes[1].width, 1280u);
  EXPECT_EQ(merged.modes[1].trueColour, 0);
  EXPECT_EQ(merged.modes[2].width, 1024u);
  EXPECT_EQ(merged.modes[2].trueColour, 1);
  EXPECT_EQ(merged.chosen, 2);
  EXPECT_EQ(ZXdriverFindMode(merged, 800, 600), -1);

  // The chosen size gone: the first mode is chosen.
  ZXrenderGetDriver(d)->modes = sizes({{640, 480}, {800, 600}});
  // The store still holds the choice of 1024 x 768, as loading does not write. The same object is
  // loaded again, so its old count of 3 has to be replaced and not added to.
  ZXdriverLoadSettings(d, &merged);
  EXPECT_EQ(merged.count, 2u);
  EXPECT_EQ(merged.chosen, 0);
}

TEST_F(DriverSettingsTest, ValuesThatDoNotHoldTheirCountAreRefused) {
  const i32 d = add("card", true, 64 * MiB, sizes({{640, 480}, {800, 600}}));
  // Builds a stored value by hand: count and chosen index of 4 bytes each, then 12-byte entries.
  // The claimed count and the number of entries really present are separate, so that they can
  // disagree.
  auto value = [](u32 count, i32 chosen, u32 entries) {
    std::string v(8 + 12 * entries, '\0');
    std::memcpy(v.data(), &count, 4);
    std::memcpy(v.data() + 4, &chosen, 4);
    for (u32 i = 0; i < entries; ++i) {
      const u32 size[2] = {800, 600};
      std::memcpy(v.data() + 8 + 12 * i, size, 8);
      // Truecolour serves as the marker: a load that falls back to defaults leaves it at 0, so a 1
      // proves that the bytes were used.
      v[8 + 12 * i + 9] = 1;  // truecolour
    }
    return v;
  };
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
  };
  const Case cases[] = {
      {"whole", value(1, 0, 1), true},
      {"count beyond its end", value(2, 0, 1), false},
      {"count beyond the limit", value(5000, 0, 100), false},
      {"shorter than its head", std::string(6, '\0'), false},
      {"chosen outside", value(1, 7, 1), true},
      {"larger than any value", std::string(2000, '\x01'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(ZXregWrite(ZXdriverSettingsKey, "card", c.bytes.data(), static_cast<u32>(c.bytes.size()),
                           ZXregTypeBinary));
    ZXdriverSettings s;
    ZXdriverLoadSettings(d, &s);
    // Holds for refused values too, since the load fills in the driver's own two modes either way.
    ASSERT_EQ(s.count, 2u);
    const i32 at = ZXdriverFindMode(s, 800, 600);
    ASSERT_GE(at, 0);
    EXPECT_EQ(s.modes[at].trueColour, c.read ? 1 : 0);
    // Only the whole value keeps its choice, 800 x 600. With a chosen index of 7 the entry is
    // still read and its truecolour kept, but the choice falls back to 640 x 480, as it does for
    // refused values.
    EXPECT_EQ(s.chosen, c.read && std::string(c.what) == "whole" ? at : ZXdriverFindMode(s, 640, 480));
  }
}

TEST_F(DriverSettingsTest, DefaultDriver) {
  EXPECT_EQ(ZXdriverDefault(), -1);
  const i32 soft = add("soft", false, 64 * MiB, sizes({{640, 480}}));
  EXPECT_EQ(ZXdriverDefault(), soft) << "the last driver";
  const i32 first = add("display/A", true, 64 * MiB, sizes({{640, 480}}));
  const i32 second = add("display\\B", true, 64 * MiB, sizes({{640, 480}}));
  // Registered after both hardware drivers, so simply taking the last driver would give the wrong
  // answer below.
  add("soft2", false, 64 * MiB, sizes({{640, 480}}));
  EXPECT_EQ(ZXdriverDefault(), second) << "the last hardware driver";
  // Stores the driver that the rule would not pick by itself, so getting it back proves that the
  // store was consulted.
  ZXdriverStoreDefault(first);
  // Nine characters and the terminating zero. The explicit length is needed because a string built
  // from the literal alone would stop before that zero.
  EXPECT_EQ(stored(ZXdriverDefaultValue), std::string("display-A\0", 10));
  EXPECT_EQ(ZXdriverDefault(), first);
  const std::string unknown = "display-C";
  // Well-formed text that matches no registered driver: the stored name is passed over and the
  // rule for the last hardware driver applies again.
  ZXregWrite(ZXdriverSettingsKey, ZXdriverDefaultValue, unknown.c_str(), 10, ZXregTypeText);
  EXPECT_EQ(ZXdriverDefault(), second);
}

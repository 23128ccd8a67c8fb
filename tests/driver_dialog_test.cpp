// The 3D-driver dialog without a display: its template, the default answer,
// scripted clicks through its procedure, the option boxes by video memory,
// the skip box, drivers without modes, and the start-up running it.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/options/option_store.h"
#include "engine/text/system_messages.h"
#include "graphics/driver_dialog/driver_dialog.h"
#include "graphics/driver_dialog/driver_rules.h"
#include "graphics/driver_dialog/driver_settings.h"
#include "graphics/render/render_driver.h"
#include "platform/dialog/message_box.h"
#include "tests/support/child_process.h"
#include "tests/support/memory_driver.h"
#include "tests/support/temp_folder.h"

using namespace kftest;

namespace {

// The fixture tests register drivers held in memory, then build the dialog's template or run the
// dialog with a scripted user and compare the chosen driver, mode, flags and stored settings. The
// driver list, the style, the skip flag and the hooks outlive a single dialog, so SetUp and
// TearDown put them back. add registers a driver and sets its abilities, run plays the clicks and
// gathers the answer, and settings and storedDefault read back what was saved. The last test
// starts a separate program instead and looks for one line in its output.
constexpr u32 MiB = 1024 * 1024;
std::vector<std::string> g_boxes;

std::vector<ZXrenderMode> sizes(std::initializer_list<std::pair<u32, u32>> list) {
  std::vector<ZXrenderMode> modes;
  for (auto [w, h] : list) modes.push_back({w, h, ZXdepth16 | ZXdepth32, 0});
  return modes;
}

// One option box as the user sees it.
struct Box {
  bool enabled;
  bool checked;
  bool operator==(const Box&) const = default;
};

// The start values differ from real answers, so an output the dialog did not write stays
// recognisable: a mode of -2 was left alone, while a driver of -1 is the dialog's own answer for
// no choice.
struct DialogRun {
  i32 driver = -2;
  i32 mode = -2;
  u32 flags = 0xFFFF;
  bool shown = false;
  std::vector<bool> taken;
  Box boxes[3] = {};  // 300, 301, 302 after the clicks
};

class DriverDialogTest : public testing::Test {
 protected:
  // tmp has to stay the first member: several of those below take their paths from it, and as
  // members are destroyed in reverse order, the folder outlives them.
  TempFolder tmp;
  ScopedEnv config{"XDG_CONFIG_HOME", (tmp / "config").c_str()};
  ScopedEnv data{"XDG_DATA_HOME", (tmp / "data").c_str()};
  ScopedEnv options{"ZXOPTIONS", nullptr};
  ScopedCurrentFolder here{tmp.path()};
  TraceCapture trace;

  void SetUp() override {
    ZXrenderDriversFree();
    ZXdriverSetSkipDialog(false);
    ZXregOpen("Knallfix", 1);
    g_boxes.clear();
    PLsetMessageBoxHook([](const char* text, const char* caption, PLboxIcon icon) {
      g_boxes.push_back(std::string(caption) + ": " + text + (icon == PLboxIcon::stop ? " (stop)" : ""));
    });
  }
  void TearDown() override {
    PLsetMessageBoxHook(nullptr);
    PLdialogSetHeadlessUser(nullptr);
    ZXdriverSetSkipDialog(false);
    ZXdriverSetStyle(ZXdriverStyleNormal);
    ZXregClose();
    ZXrenderDriversFree();
  }
  static i32 add(const char* name, const char* id, bool hardware, u32 memory, std::vector<ZXrenderMode> modes,
                 bool trueColour = true, bool deepZ = true) {
    const i32 d = memoryDriverRegister(name, id, memoryDriverEntries(), modes);
    ZXrenderDriver* r = ZXrenderGetDriver(d);
    r->hardware = hardware;
    r->videoMemory = memory;
    r->trueColour = trueColour;
    r->deepZBuffer = deepZ;
    return d;
  }
  // Runs the dialog with a user who clicks the ids in order (then the default button answers).
  static DialogRun run(const std::vector<i32>& clicks, i32 style = ZXdriverStyleNormal) {
    DialogRun r;
    PLdialogSetHeadlessUser([&](PLdialog* d) {
      r.shown = true;
      for (i32 id : clicks) r.taken.push_back(PLdialogClick(d, id));
      for (i32 i = 0; i < 3; ++i)
        r.boxes[i] = {PLdialogItemEnabled(d, ZXoptionTripleBuffer + i),
                      PLdialogIsButtonChecked(d, ZXoptionTripleBuffer + i) == PLbstChecked};
    });
    r.driver = ZXdriverDialog(nullptr, nullptr, &r.mode, &r.flags, style);
    // The user refers to the local r and to clicks, so it has to be removed before this function
    // returns.
    PLdialogSetHeadlessUser(nullptr);
    return r;
  }
  static ZXdriverSettings settings(i32 driver) {
    ZXdriverSettings s;
    ZXdriverLoadSettings(driver, &s);
    return s;
  }
  static std::string storedDefault() {
    char text[128] = {};
    // One byte is held back from the size, so the zeroed buffer keeps a terminator even if the
    // value fills the rest.
    u32 size = sizeof text - 1;
    return ZXregRead(ZXdriverSettingsKey, ZXdriverDefaultValue, text, &size) ? text : "<none>";
  }
  // The mode button of a size.
  static i32 modeButton(u32 w, u32 h) { return ZXmodeButtonFirst + ZXdriverModeListFind(w, h); }
};

}  // namespace

TEST_F(DriverDialogTest, TemplateLaysOutDriversModesAndBoxes) {
  add("First card", "display/one", true, 64 * MiB, sizes({{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}}));
  add("Second card", "display/two", true, 64 * MiB, sizes({{400, 300}, {512, 384}}));
  add("Software", "soft", false, 64 * MiB, sizes({{320, 200}, {320, 240}, {640, 480}}));
  struct Case {
    i32 style;
    std::vector<i32> optionIds;
  };
  for (const Case& c : {Case{ZXdriverStyleNormal, {300, 301, 302}}, Case{ZXdriverStyleSkippable, {310}}}) {
    SCOPED_TRACE(c.style);
    ZXdriverSetStyle(c.style);
    const std::vector<u8> t = ZXdriverBuildTemplate(c.style);
    PLdlgDesc d;
    ASSERT_TRUE(PLdlgParseTemplate(t.data(), t.size(), &d));
    EXPECT_EQ(d.style, 0x80C008C4u);
    EXPECT_EQ(d.caption, ZXsysMessage(ZXtextChooseDriver));
    EXPECT_EQ(d.typeface, "MS Sans Serif");
    EXPECT_EQ(d.cx, 260);
    std::vector<i32> options;
    std::vector<std::string> modes;
    for (const PLdlgItemDesc& item : d.items) {
      if (item.id >= 300 && item.id <= 310) options.push_back(static_cast<i32>(item.id));
      if (item.id >= 200 && item.id < 300) modes.push_back(item.text);
      if (item.id == 100 + 2) {
        EXPECT_EQ(item.text, "Software");
      }
      if (item.id == PLidOk) {
        EXPECT_EQ(item.style & PLbsKindMask, PLbsDefPushButton);
      }
    }
    EXPECT_EQ(options, c.optionIds);
    // The three drivers name nine sizes between them and 640 x 480 occurs twice, so eight buttons
    // remain, ordered by size and not by driver.
    if (c.style == ZXdriverStyleNormal) {  // 8 modes in 3 rows
      EXPECT_EQ(modes, (std::vector<std::string>{"320 x 200", "320 x 240", "400 x 300", "512 x 384", "640 x 480",
                                                 "800 x 600", "1024 x 768", "1280 x 1024"}));
      EXPECT_EQ(d.cy, 20 + 30 + 20 + 30 + 40 + 39);
    } else {
      EXPECT_EQ(modes, (std::vector<std::string>{"640 x 480", "800 x 600", "1024 x 768"}));
    }
  }
  // Seven modes: three rows, the seventh in column 2, row 0.
  ZXrenderGetDriver(0)->modes.pop_back();
  ZXdriverSetStyle(ZXdriverStyleNormal);
  // Only the first card offered 1280 x 1024, so taking that mode from it shortens the merged list
  // to seven.
  const std::vector<u8> t = ZXdriverBuildTemplate(ZXdriverStyleNormal);
  PLdlgDesc d;
  ASSERT_TRUE(PLdlgParseTemplate(t.data(), t.size(), &d));
  std::map<u32, std::pair<i16, i16>> at;
  for (const PLdlgItemDesc& item : d.items) at[item.id] = {item.x, item.y};
  // Buttons fill column by column: with three rows, 200 to 202 take the first column, 203 starts
  // the second at x 105 and 206 the third at x 185, which is why both share the top row at y 70.
  EXPECT_EQ(at[206], std::make_pair(i16{185}, i16{70}));
  EXPECT_EQ(at[203], std::make_pair(i16{105}, i16{70}));
  // Seven modes still need three rows, so the height is 179, the same as with eight.
  EXPECT_EQ(d.cy, 70 + 30 + 40 + 39);
  ZXdriverClearModeList();
}

TEST_F(DriverDialogTest, HeadlessTheDefaultButtonTakesThePreselection) {
  const i32 soft = add("Software", "soft", false, 64 * MiB, sizes({{320, 240}, {640, 480}}));
  const i32 card = add("Card", "display/Card", true, 64 * MiB, sizes({{1024, 768}, {640, 480}}));
  add("Software 2", "soft2", false, 64 * MiB, sizes({{640, 480}}));
  PLdialogSetHeadlessUser(nullptr);
  i32 mode = -2;
  u32 flags = 0xFF;
  // The card is preselected although software drivers were registered before and after it, so
  // being first or last in the list does not decide.
  EXPECT_EQ(ZXdriverDialog(nullptr, nullptr, &mode, &flags, 0), card) << "the last hardware driver";
  EXPECT_EQ(mode, 1) << "640 x 480, second in the driver's own list";
  EXPECT_EQ(flags, 0u);
  // The slash in the driver's id "display/Card" is stored as a hyphen.
  EXPECT_EQ(storedDefault(), "display-Card");
  EXPECT_TRUE(ZXdriverModeList().empty()) << "emptied on return";
  (void)soft;
}

TEST_F(DriverDialogTest, ScriptedClicks) {
  const i32 soft = add("Software", "soft", false, 64 * MiB, sizes({{320, 240}, {640, 480}, {800, 600}}));
  const i32 card = add("Card", "card", true, 64 * MiB, sizes({{640, 480}, {1024, 768}}));
  // Mode buttons are numbered by position in the shared mode list, so the list has to be filled
  // before the three lookups.
  ZXdriverBuildModeList();
  const i32 m320 = modeButton(320, 240), m800 = modeButton(800, 600), m1024 = modeButton(1024, 768);
  ZXdriverClearModeList();

  // Software, 800 x 600 with truecolour and deep z, OK.
  DialogRun r = run({ZXdriverButtonFirst + soft, m800, ZXoptionTrueColour, ZXoptionDeepZ, PLidOk});
  EXPECT_EQ(r.taken, (std::vector<bool>{true, true, true, true, true}));
  EXPECT_EQ(r.driver, soft);
  EXPECT_EQ(r.mode, 2);
  EXPECT_EQ(r.flags, ZXrenderOpenTrueColour | ZXrenderOpenDeepZ);
  EXPECT_EQ(storedDefault(), "soft");
  ZXdriverSettings s = settings(soft);
  ASSERT_GE(s.chosen, 0);
  EXPECT_EQ(s.modes[s.chosen].width, 800u);
  EXPECT_EQ(s.modes[s.chosen].trueColour, 1);

  // The next dialog starts where that one ended; the card's 1024 x 768 is no software mode.
  r = run({m1024, ZXoptionTripleBuffer, ZXoptionTripleBuffer, ZXoptionTripleBuffer});
  EXPECT_EQ(r.taken, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(r.driver, soft);
  // Three clicks turn triple buffering on, off and on again. The other two flags were not clicked
  // in this run: they come from the choice the run before stored for 800 x 600.
  EXPECT_EQ(r.flags, ZXrenderOpenTripleBuffer | ZXrenderOpenTrueColour | ZXrenderOpenDeepZ);
  EXPECT_EQ(r.boxes[0], (Box{true, true}));

  // Choosing the card shows its own remembered choice (nothing: 640 x 480, no options).
  r = run({ZXdriverButtonFirst + card, m320, PLidOk});
  EXPECT_EQ(r.taken, (std::vector<bool>{true, false, true})) << "320 x 240 is too small for a hardware driver";
  EXPECT_EQ(r.driver, card);
  EXPECT_EQ(r.mode, 0);
  EXPECT_EQ(r.flags, 0u);
  EXPECT_EQ(storedDefault(), "card");

  // Both ways out have to give -1 and leave the caller's mode as it was, so mode is set to -2
  // afresh inside the loop.
  for (i32 end : {PLidCancel, -1}) {  // -1: the window's close button
    PLdialogSetHeadlessUser([end](PLdialog* d) {
      if (end == PLidCancel) PLdialogClick(d, PLidCancel);
      else PLdialogUserClose(d);
    });
    i32 mode = -2;
    u32 flags = 0;
    EXPECT_EQ(ZXdriverDialog(nullptr, nullptr, &mode, &flags, 0), -1) << end;
    EXPECT_EQ(mode, -2) << "untouched";
  }
  EXPECT_EQ(storedDefault(), "card") << "only OK writes the default";
}

TEST_F(DriverDialogTest, OptionBoxesFollowVideoMemory) {
  // stored is written to the settings before the dialog opens, shown is what the boxes say while
  // it is open, and after is what the settings hold once the default button has answered.
  struct Case {
    const char* what;
    bool hardware, trueColour, deepZ;
    u32 memory;
    u8 stored[3];  // triple, truecolour, deep z stored for 1024 x 768
    Box shown[3];  // 300, 301, 302
    u8 after[3];
  };
  const Case cases[] = {
      {"plenty", true, true, true, 64 * MiB, {1, 1, 1}, {{true, true}, {true, true}, {true, true}}, {1, 1, 1}},
      // 8 MiB at 1024 x 768: deep z fits only with both others off, so while it
      // is on they go and truecolour cannot be had; triple buffering fits with deep z alone.
      {"8 MiB, all on", true, true, true, 8 * MiB, {1, 1, 1}, {{true, false}, {false, false}, {true, true}}, {0, 0, 1}},
      // Deep z off: truecolour fits without triple buffering, and takes it away.
      {"8 MiB, no deep z", true, true, true, 8 * MiB, {1, 1, 0}, {{false, false}, {true, true}, {true, false}},
       {0, 1, 0}},
      // Neither on: each still fits alone.
      {"8 MiB, triple buffering only", true, true, true, 8 * MiB, {1, 0, 0},
       {{true, true}, {true, false}, {true, false}}, {1, 0, 0}},
      {"no deep z-buffer, no truecolour", true, false, false, 64 * MiB, {1, 1, 1},
       {{true, true}, {false, false}, {false, false}}, {1, 1, 1}},
      {"2 MiB", true, true, true, 2 * MiB, {1, 1, 1}, {{false, false}, {false, false}, {false, false}}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case registers a driver with the same id, so the one from the case before has to go
    // first. Settings saved under that id are overwritten below.
    ZXrenderDriversFree();
    // 2 MiB allows only 640 x 480 to a hardware driver: the entry is then looked at there.
    const u32 w = c.memory >= 8 * MiB ? 1024 : 640, h = c.memory >= 8 * MiB ? 768 : 480;
    const i32 d = add("Card", "card", c.hardware, c.memory, sizes({{w, h}}), c.trueColour, c.deepZ);
    ZXdriverSettings s = settings(d);
    ASSERT_EQ(s.count, 1u);
    s.modes[0].tripleBuffer = c.stored[0], s.modes[0].trueColour = c.stored[1], s.modes[0].deepZ = c.stored[2];
    ZXdriverStoreSettings(d, s);
    const DialogRun r = run({});
    for (i32 i = 0; i < 3; ++i) EXPECT_EQ(r.boxes[i], c.shown[i]) << "box " << 300 + i;
    s = settings(d);
    // A box shown unchecked does not mean a stored 0. With 2 MiB, or a driver without truecolour
    // and deep z, the stored values stay 1 although the boxes are off. In "8 MiB, all on" the
    // options exclude each other, and there the ones that give way are saved as 0.
    EXPECT_EQ(s.modes[0].tripleBuffer, c.after[0]);
    EXPECT_EQ(s.modes[0].trueColour, c.after[1]);
    EXPECT_EQ(s.modes[0].deepZ, c.after[2]);
  }
}

TEST_F(DriverDialogTest, SkipBoxSkipsLaterDialogsOfTheProcess) {
  const i32 card = add("Card", "card", true, 64 * MiB, sizes({{640, 480}, {800, 600}, {1280, 1024}}));
  ZXdriverSetStyle(ZXdriverStyleSkippable);
  ZXdriverBuildModeList();
  const i32 m800 = modeButton(800, 600);
  ZXdriverClearModeList();
  DialogRun r = run({m800, ZXoptionSkipDialog, ZXoptionTripleBuffer, PLidOk}, ZXdriverStyleSkippable);
  EXPECT_EQ(r.taken, (std::vector<bool>{true, true, false, true})) << "no option boxes in this style";
  EXPECT_EQ(r.driver, card);
  EXPECT_EQ(r.mode, 1);
  // Triple buffering is returned although this style has no box for it and the click on 300 was
  // refused.
  EXPECT_EQ(r.flags, ZXrenderOpenTripleBuffer);
  EXPECT_TRUE(ZXdriverSkipDialog());
  // The scripted cancel is never played, because the skip flag set by the first run keeps the
  // dialog from opening. Driver and mode repeat the earlier answer, but the flags come back as 0
  // and not as triple buffering.
  r = run({PLidCancel}, ZXdriverStyleSkippable);
  EXPECT_FALSE(r.shown);
  EXPECT_EQ(r.driver, card);
  EXPECT_EQ(r.mode, 1);
  EXPECT_EQ(r.flags, 0u);
}

TEST_F(DriverDialogTest, NoDriverOrNoModeGivesTheBox) {
  i32 mode = -2;
  u32 flags = 0;
  EXPECT_EQ(ZXdriverDialog(nullptr, nullptr, &mode, &flags, 0), -1);
  const std::string noDriver = std::string(ZXsysMessage(ZXtextError)) + ": " + ZXsysMessage(ZXtextNoDriver);
  EXPECT_EQ(g_boxes, (std::vector<std::string>{noDriver}));

  // A hardware driver whose only mode its memory cannot hold, preselected: the dialog ends at once.
  g_boxes.clear();
  add("Software", "soft", false, 64 * MiB, sizes({{640, 480}}));
  const i32 tiny = add("Tiny", "tiny", true, 1 * MiB, sizes({{640, 480}}));
  DialogRun r = run({});
  EXPECT_FALSE(r.shown);
  EXPECT_EQ(r.driver, -1);
  EXPECT_EQ(g_boxes, (std::vector<std::string>{noDriver + " (stop)"}));

  // Chosen in the dialog, it keeps the software driver's modes on offer.
  ZXdriverStoreDefault(0);
  g_boxes.clear();
  // Driver 0 was stored as the default just before, so the dialog opens on the software driver and
  // the click on the tiny one can be played.
  r = run({ZXdriverButtonFirst + tiny, PLidOk});
  // Choosing the tiny driver raises one box but does not end the dialog, unlike preselecting it,
  // so OK can still answer.
  EXPECT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(r.driver, tiny) << "OK takes the checked size from its own list";
  EXPECT_EQ(r.mode, 0);
}

TEST(DriverDialogStartUp, TheStartUpRunsItAndStoresTheRenderer) {
  struct Case {
    const char* click;
    int exitCode;
    const char* line;
  };
  // An empty click word leaves the answer to the default button, which gives driver 0. Cancelling
  // is no failure of the program: it exits with 0, but draws no frame, reports driver -1 and
  // stores no renderer.
  const Case cases[] = {
      {"", 0, "exit code 0, frames 1, driver 0, mode 0, renderer test/driver"},
      {"second", 0, "exit code 0, frames 1, driver 1, mode 0, renderer display/second"},
      {"cancel", 0, "exit code 0, frames 0, driver -1, mode 0, renderer <none>"},
  };
  for (const Case& c : cases) {
    TempFolder tmp;
    ChildProcess child(std::string(KF_TEST_PROGRAM_DIR) + "/driver_choice", {c.click, tmp / "config"});
    // The child is waited for before its output is read. The line is only searched for in that
    // output, so other lines around it do not matter.
    EXPECT_EQ(child.finish(), c.exitCode) << child.err();
    EXPECT_NE(child.out().find(c.line), std::string::npos) << c.click << ": " << child.out();
  }
}

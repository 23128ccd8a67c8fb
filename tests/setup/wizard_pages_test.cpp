// The wizard pages in one process, answered by a stand-in user.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "setup/file_lists.h"
#include "setup/wizard_pages.h"
#include "setup/wizard_user.h"
#include "setup_home.h"

namespace {

// Runs setup pages through RunWizardPage with a headless user and checks the returned target, the
// dialogs' contents and the variables left behind. A page string holds the page id, control
// entries and button entries, split by colons: in "191:190=200:5=30" control 190 shows string 200
// and button 5 leads to 30. answer() installs one user callback that looks up its handler by
// dialog id, nested dialogs included, so it must be called before the page runs. Each call
// replaces the whole map and empties the record of shown pages.
class WizardPages : public SetupHomeTest {
 protected:
  // Answers each dialog by its page id; records the pages in the order shown.
  void answer(std::map<u32, std::function<void(PLdialog*)>> answers) {
    answers_ = std::move(answers);
    shown_.clear();
    PLdialogSetHeadlessUser([this](PLdialog* d) {
      u32 page = PLdialogTemplateId(d);
      shown_.push_back(page);
      auto it = answers_.find(page);
      // A page without an entry is still recorded, but gets no click from here.
      if (it != answers_.end()) it->second(d);
    });
  }
  static std::string text(PLdialog* d, i32 id) {
    char buffer[2000];
    PLdialogGetItemText(d, id, buffer, sizeof buffer);
    return buffer;
  }
  std::map<u32, std::function<void(PLdialog*)>> answers_;
  std::vector<u32> shown_;
};

auto click(i32 id) {
  // The id is captured by value, because the lambda is kept in the answers and runs after click()
  // has returned.
  return [id](PLdialog* d) { PLdialogClick(d, id); };
}

TEST_F(WizardPages, ButtonsLeadToTheirTargets) {
  const char* page = "120::5=20,4=10,2=-1";
  answer({{120, click(5)}});
  EXPECT_EQ(RunWizardPage(page), 20);
  answer({{120, click(4)}});
  EXPECT_EQ(RunWizardPage(page), 10);
  // Cancel asks first: "Continue" keeps the page, "Cancel" leaves.
  int cancels = 0;
  answer({{120, [&](PLdialog* d) { PLdialogClick(d, ++cancels == 1 ? 2 : 5); }}, {114, click(1)}});
  EXPECT_EQ(RunWizardPage(page), 20);
  // The list grows with each call of the user, so a single 120 means that "Continue" went back to
  // the page already open instead of showing it anew.
  EXPECT_EQ(shown_, (std::vector<u32>{120, 114}));
  // Button 2 of the question confirms leaving, and the page's own entry 2=-1 then supplies the
  // result.
  answer({{120, click(2)}, {114, click(2)}});
  EXPECT_EQ(RunWizardPage(page), -1);
  // The uninstall leaves without the question.
  Session().uninstall = true;
  answer({{120, click(2)}});
  EXPECT_EQ(RunWizardPage(page), -1);
  // No 114 in the list proves that the question was skipped; the result -1 alone would not show
  // it.
  EXPECT_EQ(shown_, std::vector<u32>{120});
  EXPECT_EQ(FatalText([] { RunWizardPage("999::5=1"); }), "page 999 not found");
}

TEST_F(WizardPages, ControlEntriesFillHideAndBind) {
  ParseSetupInfText(InfLines({"s200:*=\"Text\"", "s201:*=\"Box\""}));
  SetTextVariable('E', "report");
  // The page binds this variable to box 191, so 1 makes the box start checked.
  IntVariable('d') = 1;
  answer({{191, [&](PLdialog* d) {
             EXPECT_EQ(text(d, 190), "Text");
             EXPECT_EQ(text(d, 191), "Box");
             EXPECT_FALSE(PLdialogItemVisible(d, 4));
             EXPECT_EQ(PLdialogIsButtonChecked(d, 191), PLbstChecked);
             EXPECT_EQ(text(d, 5), "Next >");
             PLdialogClick(d, 191);  // a box's entry does not end the page
             PLdialogClick(d, 5);
           }},
          {192, [&](PLdialog* d) {
             EXPECT_EQ(text(d, 192), "report");
             PLdialogClick(d, 5);
           }}});
  // In the first part, 190 and 191 get their strings and 4=0 hides control 4. In the second part,
  // 5=30 is a target, while the letter in 191=d ties the box to a variable.
  EXPECT_EQ(RunWizardPage("191:190=200,191=201,4=0:5=30,191=d"), 30);
  // The single click on the box turned the bound 1 into 0.
  EXPECT_EQ(IntVariable('d'), 0);
  // A letter in the first part fills the field from a text variable, here 'E', where a number
  // would name a string.
  EXPECT_EQ(RunWizardPage("192:192=E:5=40"), 40);
  EXPECT_EQ(FatalText([] { RunWizardPage("190:190=555:5=1"); }), "getString: undefined string 555");
}

TEST_F(WizardPages, DirectXPageByTheInstalledVersion) {
  ParseSetupInfText(InfLines({"s31:en=\"none %i.%i\"", "s32:en=\"old %i.%i %i.%i\"", "s33:en=\"fine %i.%i %i.%i\""}));
  // Entries 132 and 133 give the version wanted: 7.0 (string 7 and 0).
  const char* page = "130:132=7,133=0:5=1";
  struct Case {
    u32 installed;
    const char* text;
    i32 x;
  };
  // With 7.0 wanted, nothing installed and 6.0 both preselect choice 1, and an equal 7.0 is enough
  // for choice 2. The first text has just the wanted version, the others have the wanted one
  // followed by the installed one.
  for (const Case& c : {Case{0, "none 7.0", 1}, Case{0x600, "old 7.0 6.0", 1}, Case{0x700, "fine 7.0 7.0", 2}}) {
    SetDirectXVersionProbe([installed = c.installed] { return installed; });
    // Zero means no choice yet, so the page picks one from the installed version; a value left by
    // the previous round would be kept instead.
    IntVariable('x') = 0;
    answer({{130, [&](PLdialog* d) {
               EXPECT_EQ(text(d, 120), c.text);
               // The choices are neighbouring buttons: x = 1 is button 130 and x = 2 is button
               // 131.
               EXPECT_EQ(PLdialogIsButtonChecked(d, 129 + c.x), PLbstChecked);
               PLdialogClick(d, 5);
             }}});
    RunWizardPage(page);
    EXPECT_EQ(IntVariable('x'), c.x);
  }
  // Shown again, the page keeps the user's choice.
  answer({{130, [](PLdialog* d) {
             PLdialogClick(d, 131);
             PLdialogClick(d, 5);
           }}});
  RunWizardPage(page);
  EXPECT_EQ(IntVariable('x'), 2);
  // With nothing installed a fresh page would choose 1, so finding 131 checked below shows that
  // the stored 2 wins over the probe.
  SetDirectXVersionProbe([] { return 0u; });
  answer({{130, [](PLdialog* d) {
             EXPECT_EQ(PLdialogIsButtonChecked(d, 131), PLbstChecked);
             PLdialogClick(d, 5);
           }}});
  RunWizardPage(page);
}

TEST_F(WizardPages, DiskPageWithFreeEqualToNeed) {
  write("medium/a.bin", "a");
  run({"cld1\"" + home() + "/Game\"", "cl1\"a.bin\""});
  // 16 << 10 is 16384 bytes. That much free space still counts as too little here, although the
  // list holds a single file of one byte.
  SetFreeSpaceProbe([](const std::string&) { return u64{16} << 10; });
  answer({{140, [&](PLdialog* d) {
             EXPECT_FALSE(PLdialogItemEnabled(d, 5));
             EXPECT_EQ(text(d, 120), "There is not enough space left to install Setup:");
             EXPECT_NE(text(d, 1019).find("might not be enough"), std::string::npos) << text(d, 1019);
             EXPECT_EQ(text(d, 1019).rfind("Files to be copied:\n\n", 0), 0u);
             PLdialogClick(d, 5);  // disabled: nothing happens
             PLdialogClick(d, 4);
           }}});
  // The target of button 4, not the 20 of button 5, shows that the click on the disabled button
  // was ignored.
  EXPECT_EQ(RunWizardPage("140::4=10,5=20,2=-1"), 10);
}

TEST_F(WizardPages, MenuFolderPageListsAndPicks) {
  std::string programs = home() + "/.local/share/applications";
  for (const char* f : {"/Halmberg/Knallfix", "/Halmberg/Other", "/Games", "/accessories"})
    std::filesystem::create_directories(programs + f);
  // This folder does not exist, so the list opens at its nearest existing parent, Halmberg, while
  // the field keeps the full path.
  SetTextVariable('M', "\\Halmberg\\New");
  answer({{150, [&](PLdialog* d) {
             std::vector<std::string> items;
             for (i32 i = 0; i < PLdialogListCount(d, 1014); ++i) items.push_back(PLdialogListText(d, 1014, i));
             // Each level is indented by three more blanks. Folders beside Halmberg, such as
             // Games, are left out until the top is picked.
             EXPECT_EQ(items, (std::vector<std::string>{"Start menu", "   Halmberg", "      Knallfix", "      Other"}));
             EXPECT_EQ(text(d, 1007), "/Halmberg/New");
             PLdialogUserDoubleClick(d, 1014, 0);  // the top: its sub-folders
             // The top plus its three sub-folders. They are sorted without regard to case, so
             // accessories comes before Games and Halmberg is row 3.
             EXPECT_EQ(PLdialogListCount(d, 1014), 4);
             EXPECT_EQ(PLdialogListText(d, 1014, 1), "   accessories");
             PLdialogUserDoubleClick(d, 1014, 3);  // Halmberg
             // After Halmberg is opened the rows are top, Halmberg, Knallfix, Other, which puts
             // Knallfix at row 2.
             PLdialogUserDoubleClick(d, 1014, 2);  // Knallfix
             EXPECT_EQ(text(d, 1007), "/Halmberg/Knallfix");
             EXPECT_EQ(TextVariable('M'), "\\Halmberg\\Knallfix");
             EXPECT_EQ(PLdialogListSelection(d, 1014), 2);
             PLdialogUserType(d, 1007, "/Typed/Sub");
             PLdialogClick(d, 5);
           }}});
  EXPECT_EQ(RunWizardPage("150::5=1"), 1);
  // The field shows and takes "/" as separator, but the variable is stored with backslashes.
  EXPECT_EQ(TextVariable('M'), "\\Typed\\Sub");
}

TEST_F(WizardPages, FolderBrowserTakesANewFolderAfterYes) {
  std::filesystem::create_directories(home() + "/Apps/Old");
  SetTextVariable('P', home() + "/Games/Setup");
  int asked = 0;
  answer({{120, [&](PLdialog* d) {
             // The browser runs inside this click, so the next line already sees the folder it
             // returned.
             PLdialogClick(d, 1004);
             EXPECT_EQ(text(d, 1005), home() + "/Apps/New/Setup");
             PLdialogClick(d, 5);
           }},
          {990, [&](PLdialog* d) {
             EXPECT_EQ(text(d, 1007), home() + "/Games/Setup");
             // The levels that exist ("/" down to the home folder), then its sub-folders.
             i32 apps = -1;
             for (i32 i = 0; i < PLdialogListCount(d, 1014); ++i)
               if (PLdialogListText(d, 1014, i).find("Apps") != std::string::npos) apps = i;
             // Row 0 is "/", so a found folder has a higher index; -1 must not reach the double
             // click below.
             ASSERT_GT(apps, 0);
             EXPECT_EQ(PLdialogListText(d, 1014, 0), "/");
             PLdialogUserDoubleClick(d, 1014, apps);
             // Picking a folder changes the parent and keeps the last part of the path, here
             // Setup.
             EXPECT_EQ(text(d, 1007), home() + "/Apps/Setup");
             // The picked folder is a level now, and stays selected.
             EXPECT_NE(PLdialogListText(d, 1014, PLdialogListSelection(d, 1014)).find("Apps"), std::string::npos);
             i32 count = PLdialogListCount(d, 1014);
             // The last row, stripped of its indent, is the sub-folder of the folder just picked.
             EXPECT_EQ(PLdialogListText(d, 1014, count - 1).substr(PLdialogListText(d, 1014, count - 1).find_first_not_of(' ')), "Old");
             PLdialogUserType(d, 1007, (home() + "/Apps/New/Setup").c_str());
             PLdialogClick(d, 1);
           }},
          {115, [&](PLdialog* d) {
             ++asked;
             EXPECT_NE(text(d, 1010).find("/Apps/New/Setup"), std::string::npos);
             PLdialogClick(d, 6);
           }}});
  EXPECT_EQ(RunWizardPage("120::5=20"), 20);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(TextVariable('P'), home() + "/Apps/New/Setup");
}

}  // namespace

namespace {

TEST_F(WizardPages, AnswersFromAFile) {
  // Each line names a page and then its actions in order: a bare number clicks that control, and
  // 1007="..." types into it.
  std::string answers = write("answers.txt",
                              "# the folder through the browser, a new one after Yes\n"
                              "120 1004\n"
                              "990 1007=\"" + home() + "/My Games/K\" 1\n"
                              "115 6\n"
                              "113 ticks=3 2\n"
                              "114 2\n");
  setenv("KF_SETUP_ANSWERS", answers.c_str(), 1);
  InstallAnswersFromEnvironment();
  // The answers are already loaded, so the variable can go at once and does not reach later tests.
  unsetenv("KF_SETUP_ANSWERS");
  EXPECT_EQ(RunWizardPage("120::5=20"), 20);
  EXPECT_EQ(TextVariable('P'), home() + "/My Games/K");
  write("medium/big.bin", std::string(400000, 'b'));
  run({"cld1P", "cl1\"big.bin\"", "clr", "cea=1"});
  EXPECT_EQ(IntVariable('a'), 0);  // cancelled
  // A cancelled copy leaves no partial file behind.
  EXPECT_FALSE(IsThere(home() + "/My Games/K/big.bin"));
  // Unlike answer(), the file has to cover each page that comes up; a page it lacks is fatal.
  EXPECT_EQ(FatalText([] { RunWizardPage("190::5=1"); }), "KF_SETUP_ANSWERS: no answer for page 190");
}

TEST_F(WizardPages, APageThatNoButtonOfItsOwnEndsLeavesHeadless) {
  EXPECT_EQ(RunWizardPage("190::"), -1);
}

}  // namespace

namespace {

TEST_F(WizardPages, TheBrowserPutsTheGameBelowTheHomeNeverIntoIt) {
  // Pairs of the typed folder and the one taken. The home, with or without a final slash, its
  // .config and the root get "/Setup" appended, while Games below the home stays as typed.
  const std::pair<std::string, std::string> cases[] = {
      {home(), home() + "/Setup"}, {home() + "/", home() + "/Setup"}, {home() + "/.config", home() + "/.config/Setup"},
      {"/", "/Setup"}, {home() + "/Games", home() + "/Games"},
      // A typed "\\" is shown as the separator it would be before OK takes it.
      {home() + "\\Knall\\fix", home() + "/Knall/fix"}};
  for (const auto& [typed, taken] : cases) {
    // Each round starts from the same folder, since the one before has overwritten it.
    SetTextVariable('P', home() + "/Games/Setup");
    answer({{120, [&](PLdialog* d) {
               PLdialogClick(d, 1004);
               PLdialogClick(d, 5);
             }},
            {990, [&](PLdialog* d) {
               PLdialogUserType(d, 1007, typed.c_str());
               PLdialogClick(d, 1);
               // Without a backslash the first OK has closed the browser. With one, that OK just
               // rewrites the field, and a second OK takes the path.
               if (typed.find('\\') == std::string::npos) return;
               EXPECT_EQ(text(d, 1007), taken);
               PLdialogClick(d, 1);
             }},
            {115, click(6)}});
    EXPECT_EQ(RunWizardPage("120::5=20"), 20);
    EXPECT_EQ(TextVariable('P'), taken) << typed;
  }
}

}  // namespace

namespace {

TEST_F(WizardPages, OurSetupInfSaysWhatItsPagesDoInTheUsersLanguage) {
  struct Case {
    u32 language;
    const char* version;  // the backdrop's corner
    const char* finish;   // the only button of the last pages
  };
  for (const Case& c : {Case{9, "Knallfix installer", "Finish"}, Case{7, "Knallfix-Installation", "Fertig stellen"}}) {
    SetUp();
    // The language has to be set before parsing, because it decides which string lines take
    // effect.
    SetSetupLanguage(c.language);
    ParseSetupInf(KF_SOURCE_DIR "/data/setup");
    EXPECT_STREQ(getString(4), c.version);
    // Page 120 shows the folder as a text: it offers the browser, not typing.
    EXPECT_EQ(std::string(getString(201)).find(c.language == 9 ? "type" : "geben Sie"), std::string::npos);
    for (i32 label : {90, 920, 930}) {
      // Empty for each label, so a page that none of the handlers sees fails the comparison.
      std::string finish;
      answer({{191, [&](PLdialog* d) { finish = text(d, 5); PLdialogClick(d, 5); }},
              {192, [&](PLdialog* d) { finish = text(d, 5); PLdialogClick(d, 5); }},
              {190, [&](PLdialog* d) { finish = text(d, 5); PLdialogClick(d, 5); }}});
      // The label leads to a command of the parsed script, whose argument is the page string.
      RunWizardPage(SetupCommands()[FindLabelledCommand(label)].argument);
      EXPECT_EQ(finish, c.finish) << label;
    }
  }
}

}  // namespace

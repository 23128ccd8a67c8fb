// Paths with characters beyond ASCII: the script's texts hold Windows-1252,
// the disk and the links UTF-8, and each path is converted once each way.

#include <gtest/gtest.h>

#include "platform/system/desktop_entry.h"
#include "setup/setup_paths.h"
#include "setup/start_up.h"
#include "setup_home.h"

namespace {

std::string desktopField(const std::string& file, const std::string& key) {
  std::istringstream in(ReadBytes(file));
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

// A home folder named "jürgen" (UTF-8 on disk).
class TextPaths : public SetupHomeTest {
 protected:
  void SetUp() override {
    SetupHomeTest::SetUp();
    std::filesystem::create_directories(umlautHome() + "/.config");
    setenv("HOME", umlautHome().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (umlautHome() + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (umlautHome() + "/.local/share").c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (umlautHome() + "/Desktop").c_str(), 1);
    write("medium/kfgame", "#!/bin/sh\n");
  }
  std::string umlautHome() const { return path("j\xc3\xbcrgen"); }
  // The home as a script text.
  std::string homeText() const { return path("j\xfcrgen"); }

  // The program that the link starts, and the folder it starts in.
  void expectLinkStarts(const std::string& link, const std::string& program) {
    ASSERT_TRUE(IsThere(link)) << link;
    std::vector<std::string> exec;
    ASSERT_TRUE(PLdesktopExecSplit(desktopField(link, "Exec"), &exec));
    EXPECT_EQ(exec, std::vector<std::string>{program});
    EXPECT_EQ(desktopField(link, "Path"), FolderOf(program));
    EXPECT_TRUE(std::filesystem::is_regular_file(program)) << program;
  }
};

TEST_F(TextPaths, TheDefaultFolderInANonAsciiHomeIsWhereTheLinkPoints) {
  InitDefaultPaths();
  EXPECT_EQ(TextVariable('P'), homeText() + "/Games/Setup");
  // The copy dialog shows the files by their names too.
  std::string source, destination;
  PLdialogSetHeadlessUser([&](PLdialog* d) {
    char text[1000];
    PLdialogGetItemText(d, 1026, text, sizeof text);
    if (*text) destination = text;
    PLdialogGetItemText(d, 1025, text, sizeof text);
    if (*text) source = text;
  });
  Session().baseFolder = path("m\xc3\xa9" "dium");
  write("m\xc3\xa9" "dium/kfgame", "#!/bin/sh\n");
  run({"cld1P", "cl1\"kfgame\"", "clr", "cm\"Kn\xe4llfix\"=P+\"\\kfgame\",\"\",P,\"\",0"});
  std::string link = umlautHome() + "/.local/share/applications/Kn\xc3\xa4llfix.desktop";
  expectLinkStarts(link, umlautHome() + "/Games/Setup/kfgame");
  EXPECT_EQ(desktopField(link, "Name"), "Kn\xc3\xa4llfix");
  EXPECT_EQ(source, path("m\xe9" "dium/kfgame"));
  EXPECT_EQ(destination, homeText() + "/Games/Setup/kfgame");
  EXPECT_TRUE(ManifestHas(ManifestKind::file, umlautHome() + "/Games/Setup/kfgame"));
}

TEST_F(TextPaths, ATypedFolderLandsInUtf8AndExistingFoldersListAsTheyAreCalled) {
  std::filesystem::create_directories(umlautHome() + "/Spiele f\xc3\xbcr Kinder");
  std::filesystem::create_directories(umlautHome() + "/\xe4-latin1");  // no UTF-8 name: not listed
  SetTextVariable('P', homeText() + "/Games/Setup");
  std::vector<std::string> listed;
  PLdialogSetHeadlessUser([&](PLdialog* d) {
    switch (PLdialogTemplateId(d)) {
      case 120: PLdialogClick(d, 1004); PLdialogClick(d, 5); break;
      case 990: {
        // The levels down to the home (its Games folder does not exist), then the home's sub-folders.
        for (i32 i = 0; i < PLdialogListCount(d, 1014); ++i) listed.push_back(PLdialogListText(d, 1014, i));
        PLdialogUserType(d, 1007, (homeText() + "/Kn\xe4llfix").c_str());
        PLdialogClick(d, 1);
        break;
      }
      case 115: PLdialogClick(d, 6); break;  // yes, make it
      default: break;
    }
  });
  EXPECT_EQ(RunWizardPage("120::5=20"), 20);
  EXPECT_EQ(TextVariable('P'), homeText() + "/Kn\xe4llfix");
  bool children = false, latin1 = false;
  for (const std::string& item : listed) {
    if (item.find("Spiele f\xfcr Kinder") != std::string::npos) children = true;
    if (item.find("latin1") != std::string::npos) latin1 = true;
  }
  EXPECT_TRUE(children);
  EXPECT_FALSE(latin1);
  run({"cld1P", "cl1\"kfgame\"", "clr", "cn\"Knallfix\"=P+\"\\kfgame\",\"\",P,\"\",0"});
  expectLinkStarts(umlautHome() + "/Desktop/Knallfix.desktop", umlautHome() + "/Kn\xc3\xa4llfix/kfgame");
}

}  // namespace

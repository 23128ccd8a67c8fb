// Links, registry values and the uninstall's deletions, in one process with
// a home folder of its own.

#include <gtest/gtest.h>

#include "platform/system/desktop_entry.h"
#include "platform/system/registry.h"
#include "setup/links.h"
#include "setup/registry_values.h"
#include "setup/setup_paths.h"
#include "setup/start_up.h"
#include "setup_home.h"
#include "zip_fixture.h"

namespace {

// Base of the tests that remove things. install() puts files under P and records them in the
// manifest, which is what later lets the deletion commands tell setup's files from others.
class Uninstall : public SetupHomeTest {
 protected:
  std::string apps() const { return home() + "/.local/share/applications"; }
  std::string game() const { return home() + "/Games/Knallfix"; }
  // Installs two files and a sub-folder into P the way the copy engine does.
  void install() {
    write("medium/kfgame", "#!/bin/sh\n");
    write("medium/data.bit", "data");
    SetTextVariable('P', game());
    // P has to be set before this, because the first command reads it as the target folder.
    run({"cld1P", "cl1\"kfgame\"", "cl1\"data.bit\"", "clr"});
    // A failed ASSERT in a helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(IsThere(game() + "/kfgame"));
  }
};

TEST_F(Uninstall, MenuAndDesktopLinks) {
  install();
  SetTextVariable('M', "\\Maker\\Knallfix");
  // Backslashes in a link's name become folders: M plus "\Knall fix" ends up as
  // Maker/Knallfix/Knall fix.desktop below the applications folder. The link to "missing" has no
  // file behind it.
  run({"cmM+\"\\Knall fix\"=P+\"\\kfgame\",\"-x\",P,P+\"\\kfgame\",0", "cn\"Knallfix\"=P+\"\\kfgame\",\"\",P,\"\",0",
       "cmM+\"\\None\"=P+\"\\missing\",\"\",P,\"\",0"});
  std::string menu = apps() + "/Maker/Knallfix/Knall fix.desktop";
  ASSERT_TRUE(IsThere(menu));
  EXPECT_FALSE(IsThere(apps() + "/Maker/Knallfix/None.desktop"));  // no target, no link
  EXPECT_EQ(std::system(("desktop-file-validate '" + menu + "'").c_str()), 0);
  std::string text = ReadBytes(menu);
  EXPECT_NE(text.find("Name=Knall fix\n"), std::string::npos);
  EXPECT_EQ(text.find("Icon="), std::string::npos);  // the icon file is no image
  std::vector<std::string> exec;
  // The value runs from five characters after the start of "Exec=" to the newline, so the length
  // is newline minus start minus 5: for "Exec=/a\n" at 0 that is 7 - 0 - 5 = 2.
  ASSERT_TRUE(PLdesktopExecSplit(text.substr(text.find("Exec=") + 5, text.find('\n', text.find("Exec=")) - text.find("Exec=") - 5), &exec));
  EXPECT_EQ(exec, (std::vector<std::string>{game() + "/kfgame", "-x"}));
  EXPECT_TRUE(IsThere(home() + "/Desktop/Knallfix.desktop"));

  // Apart from what setup made, the menu folder's neighbours stay.
  std::filesystem::create_directories(apps() + "/Maker/Other");
  // The last command removes a menu link that is already gone. That counts as success, which is
  // why e must still be 0 below.
  run({"ccmM+\"\\Knall fix\"", "ccn\"Knallfix\"", "ccmM+\"\\Knall fix\""});
  EXPECT_FALSE(IsThere(menu));
  EXPECT_FALSE(IsThere(apps() + "/Maker/Knallfix"));
  // Maker holds Other, which setup did not make, so the clean-up of emptied parents stops there.
  EXPECT_TRUE(IsThere(apps() + "/Maker/Other"));
  EXPECT_TRUE(IsThere(apps()));
  EXPECT_FALSE(IsThere(home() + "/Desktop/Knallfix.desktop"));
  EXPECT_TRUE(IsThere(home() + "/Desktop"));
  EXPECT_EQ(IntVariable('e'), 0);
  // A menu entry setup did not make stays and is reported.
  write("home/.local/share/applications/Mine.desktop", "[Desktop Entry]\n");
  run({"ccm\"Mine\""});
  EXPECT_TRUE(IsThere(apps() + "/Mine.desktop"));
  EXPECT_EQ(TextVariable('E'), "Could not remove menu entry Mine\n");
}

// Writes an entry and splits its Exec line again, which must give back the same arguments. The
// cases hold characters that need quoting or doubling, such as a space, a percent sign, a quote
// and a dollar, and an empty last argument that must not vanish.
TEST(DesktopEntries, ExecQuotingRoundTrips) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"/opt/my games/kfgame"}, {"/a/b", "100%", "x\"y", "$HOME", "back\\slash", "`tick`"}, {"/a", ""}}) {
    // The first argument is the program, the others follow it as its own list.
    PLdesktopLink link{"Name", args[0], {args.begin() + 1, args.end()}, "", ""};
    std::string text = PLdesktopEntryText(link);
    size_t at = text.find("Exec=") + 5;
    std::vector<std::string> split;
    ASSERT_TRUE(PLdesktopExecSplit(text.substr(at, text.find('\n', at) - at), &split)) << text;
    EXPECT_EQ(split, args) << text;
  }
}

TEST_F(Uninstall, DeleteTreeTakesOnlyWhatSetupMade) {
  install();
  write("home/Games/Knallfix/options.txt", "the game's own");
  write("outside/keep.txt", "keep");
  // A manifest that names a path outside P.
  ManifestAdd(ManifestKind::file, path("outside/keep.txt"));
  run({"cctP"});
  EXPECT_FALSE(IsThere(game() + "/kfgame"));
  EXPECT_FALSE(IsThere(game() + "/data.bit"));
  EXPECT_EQ(ReadBytes(game() + "/options.txt"), "the game's own");
  EXPECT_EQ(ReadBytes(path("outside/keep.txt")), "keep");
  // The kept options.txt counts as one failure for the whole tree, and the manifest's path outside
  // P is passed over without a report.
  EXPECT_EQ(IntVariable('e'), 1);
  EXPECT_EQ(TextVariable('E'), "Could not remove all files from " + game() + "\n");
  // Once the game's file is gone the listed folders go too, but not the home.
  std::filesystem::remove(game() + "/options.txt");
  // Messages are appended to E, so it is emptied to see only what the next run reports.
  SetTextVariable('E', "");
  // The folders must still be in the manifest after the first, incomplete run, or this one could
  // not remove them. Games goes as well, because setup made it on the way to Knallfix.
  run({"cctP"});
  EXPECT_FALSE(IsThere(home() + "/Games"));
  EXPECT_TRUE(IsThere(home()));
  EXPECT_EQ(TextVariable('E'), "");
}

TEST_F(Uninstall, ProtectedFoldersStayWhileTheFilesSetupPutThereGo) {
  install();
  write("home/mine.txt", "mine");
  for (std::string folder : {home(), home() + "/.config", home() + "/.local/share", apps()}) {
    // write() takes a path relative to the test's root, so the prefix that path("") gives is cut
    // off first.
    write(folder.substr(path("").size()) + "/listed.txt", "setup's");
    ManifestAdd(ManifestKind::file, folder + "/listed.txt");
    // The folder is listed on purpose: only its protection, not a gap in the manifest, may then
    // keep it.
    ManifestAdd(ManifestKind::folder, folder);
    SetTextVariable('E', "");
    SetTextVariable('Q', folder);
    // cct removes the listed file and leaves the protected folder without complaint; ccu then asks
    // for the folder itself and is refused, so exactly one message is expected.
    run({"cctQ", "ccuQ"});
    EXPECT_FALSE(IsThere(folder + "/listed.txt")) << folder;
    EXPECT_TRUE(IsThere(folder));
    EXPECT_EQ(TextVariable('E'), "Could not remove directory " + folder + "\n");
  }
  EXPECT_EQ(ReadBytes(home() + "/mine.txt"), "mine");
  EXPECT_FALSE(IsThere(game() + "/kfgame"));  // listed, below the home
  // The root and the folder above the home are refused as well, though neither is in the manifest.
  for (std::string folder : {std::string("/"), FolderOf(home())}) {
    SetTextVariable('E', "");
    SetTextVariable('Q', folder);
    run({"ccuQ"});
    EXPECT_EQ(TextVariable('E'), "Could not remove directory " + folder + "\n");
  }
}

TEST_F(Uninstall, AGameInstalledIntoTheHomeItselfCanBeRemoved) {
  write("medium/kfgame", "#!/bin/sh\n");
  ASSERT_TRUE(WriteZipFixture(medium() + "/pack.kfz", {{"music/", ""}, {"music/track.wav", "wav"}}));
  write("home/mine.txt", "mine");
  SetTextVariable('P', home());
  // Installation and removal share one run, so the manifest filled by the copy commands is the one
  // that cctP reads.
  run({"cld1P", "cl1\"kfgame\"", "cl1\"pack.kfz\"", "clr", "cctP"});
  EXPECT_FALSE(IsThere(home() + "/kfgame"));
  EXPECT_FALSE(IsThere(home() + "/music"));
  EXPECT_EQ(ReadBytes(home() + "/mine.txt"), "mine");
  EXPECT_TRUE(IsThere(home() + "/.config"));
  // Unlike a game folder of its own, the home is expected to keep other files, so mine.txt causes
  // no report and e stays 0.
  EXPECT_EQ(TextVariable('E'), "");
  EXPECT_EQ(IntVariable('e'), 0);
}

TEST_F(Uninstall, DeleteFilesByPatternAndLinksInside) {
  install();
  write("home/Games/Knallfix/scores.txt", "scores");
  run({"ccdP+\"\\*.bit\""});
  EXPECT_FALSE(IsThere(game() + "/data.bit"));
  EXPECT_EQ(TextVariable('E'), "");
  run({"ccdP+\"\\*.none\""});  // nothing matches: reported
  run({"ccdP+\"\\scores.*\""});  // not setup's: stays, reported
  EXPECT_EQ(ReadBytes(game() + "/scores.txt"), "scores");
  // The reported path keeps the backslash before the pattern as the command wrote it, while the
  // folder part has slashes.
  EXPECT_EQ(TextVariable('E'), "Could not remove all files from " + game() + "\\*.none\nCould not remove all files from " +
                                   game() + "\\scores.*\n");
  // A listed folder replaced by a link to elsewhere is not followed.
  write("outside/x.txt", "outside");
  std::filesystem::create_directories(game() + "/real");
  ManifestAdd(ManifestKind::folder, game() + "/sub");
  // Listing sub/x.txt makes the trap work: through the link it names outside/x.txt, so code that
  // followed the link would find a listed file to delete.
  ManifestAdd(ManifestKind::file, game() + "/sub/x.txt");
  std::filesystem::create_symlink(path("outside"), game() + "/sub");
  // Both ways of deleting are tried, the whole tree and a pattern inside the linked folder.
  run({"cctP", "ccdP+\"\\sub\\*.*\""});
  EXPECT_EQ(ReadBytes(path("outside/x.txt")), "outside");
}

// Setup's runs, each as a process of its own would start: the manifest and
// the variables from the uninstall entry only.
class InstallRuns : public Uninstall {
 protected:
  void SetUp() override {
    Uninstall::SetUp();
    write("medium/kfgame", "#!/bin/sh\n");
    ASSERT_TRUE(WriteZipFixture(medium() + "/pack.kfz", {{"music/", ""}, {"music/track.wav", "wav"}}));
    // It exists before setup runs, so it must survive when the link inside it is removed.
    std::filesystem::create_directories(home() + "/Desktop");  // the user's own
  }
  // Clears the state held in memory, as a new process would find it, while files and registry on
  // disk stay. Whatever a later run knows about an earlier one must therefore come from disk.
  void start() {
    ResetSetupVariables();
    ResetFileLists();
    ManifestClear();
    Session().uninstall = false;
    InitDefaultPaths();
  }
  // An installation into folder; finished: as far as the uninstall entry.
  void install(const std::string& folder, bool finished) {
    start();
    PrepareInstall();
    // P is set after start(), which resets the variables and would wipe it.
    SetTextVariable('P', folder);
    run({"cld1P", "cl1\"kfgame\"", "cl1\"pack.kfz\"", "clr", "cn\"Knallfix\"=P+\"\\kfgame\",\"\",P,\"\",0"});
    // Without this step the files and the link exist but the installation never reached its end,
    // as after a cancel.
    if (finished) run({"cX\"\",\"\""});
  }
  void uninstall() {
    start();
    // Must follow start(), whose resets would throw away what is loaded here. The tests give no
    // folder to the uninstall, so P has to come back from what the installation saved.
    PrepareUninstall();
    run({"cctP", "ccn\"Knallfix\"", "ccr"});
  }
};

TEST_F(InstallRuns, OneUninstallRemovesTwoInstallations) {
  const std::string other = home() + "/Other/Knallfix";
  // The second installation goes once into the same folder and once into another. Each round ends
  // with all of it removed, so the next starts clean.
  for (const std::string& second : {game(), other}) {
    install(game(), true);
    install(second, true);
    uninstall();
    EXPECT_EQ(TextVariable('E'), "") << second;
    for (const std::string& gone : {game(), other, home() + "/Games", home() + "/Other", home() + "/Desktop/Knallfix.desktop"})
      EXPECT_FALSE(IsThere(gone)) << gone << " after installing into " << second;
    EXPECT_TRUE(IsThere(home() + "/Desktop"));
  }
}

TEST_F(InstallRuns, AnEarlierFolderThatKeepsThePlayersFilesIsReported) {
  install(game(), true);
  install(home() + "/Other", true);
  write("home/Games/Knallfix/scores.txt", "the player's");
  uninstall();
  EXPECT_EQ(ReadBytes(game() + "/scores.txt"), "the player's");
  EXPECT_FALSE(IsThere(game() + "/kfgame"));
  EXPECT_FALSE(IsThere(home() + "/Other"));
  // The message names the first folder although the last installation went to Other: each recorded
  // folder is checked, not just the latest.
  EXPECT_EQ(TextVariable('E'), "Could not remove all files from " + game() + "\n");
}

TEST_F(InstallRuns, ACancelledInstallationIntoAFolderOfItsOwnIsRemoved) {
  const std::string custom = home() + "/Spiele/Knallfix";
  install(custom, false);
  ASSERT_TRUE(IsThere(custom + "/kfgame"));
  // The folder is not the default one and the closing command never ran, so the uninstall finds it
  // only if it was recorded while copying.
  uninstall();
  EXPECT_FALSE(IsThere(home() + "/Spiele"));
  EXPECT_FALSE(IsThere(home() + "/Desktop/Knallfix.desktop"));
  EXPECT_EQ(TextVariable('E'), "");
}

TEST_F(Uninstall, LinksNameTheInstalledIconAndTheGamesCategories) {
  install();
  // The eight bytes are the PNG signature. The digits added to it make the two sizes differ, so a
  // mix-up of the files would show.
  const std::string png = "\x89PNG\r\n\x1a\n";
  write("medium/knallfix-48.png", png + "48");
  write("medium/knallfix-256.png", png + "256");
  const std::string icons = home() + "/.local/share/icons";
  const std::string links[] = {apps() + "/Knallfix.desktop", home() + "/Desktop/Knallfix.desktop"};
  // The first round has the icons on the medium, the second has not. In the second the links must
  // carry no Icon line and no icon may be listed, so nothing may be left over from the first.
  for (bool onMedium : {true, false}) {
    if (!onMedium) {
      std::filesystem::remove(medium() + "/knallfix-48.png");
      std::filesystem::remove(medium() + "/knallfix-256.png");
    }
    // The round before ended with the flag set, and the link commands here belong to an
    // installation.
    Session().uninstall = false;
    run({"s2:*=\"Knallfix\"", "cm\"Knallfix\"=P+\"\\kfgame\",\"\",P,P+\"\\kfgame\",0",
         "cn\"Knallfix\"=P+\"\\kfgame\",\"\",P,\"\",0"});
    for (const std::string& link : links) {
      std::string text = ReadBytes(link);
      EXPECT_NE(text.find("\nCategories=Game;ActionGame;\n"), std::string::npos) << link;
      EXPECT_EQ(text.find("\nIcon=knallfix\n") != std::string::npos, onMedium) << link;
      EXPECT_EQ(std::system(("desktop-file-validate '" + link + "'").c_str()), 0) << link;
    }
    EXPECT_EQ(ReadBytes(icons + "/hicolor/48x48/apps/knallfix.png"), onMedium ? png + "48" : "");
    EXPECT_EQ(ReadBytes(icons + "/hicolor/256x256/apps/knallfix.png"), onMedium ? png + "256" : "");
    EXPECT_EQ(ManifestHas(ManifestKind::file, icons + "/hicolor/48x48/apps/knallfix.png"), onMedium);
    // The uninstall takes the icons and the folders made for them along.
    Session().uninstall = true;
    // Removal comes in the order tree, menu link, desktop link, with the product name set again
    // first.
    run({"s2:*=\"Knallfix\"", "cctP", "ccm\"Knallfix\"", "ccn\"Knallfix\""});
    EXPECT_FALSE(IsThere(icons));
    EXPECT_TRUE(IsThere(home() + "/.local/share"));
    EXPECT_EQ(TextVariable('E'), "");
    // cctP has removed kfgame, and a link without its target is not made, so the files are put
    // back for the next round.
    install();
  }
}

TEST_F(Uninstall, TheRegistryKeepsNoEmptyKeysOfTheProduct) {
  run({"s2:*=\"Knallfix\"", "cr\"InstallDir\"=\"x\"", "cX\"\",\"\""});
  ASSERT_TRUE(IsThere(PLregFolder() + "/HKEY_CURRENT_USER/Software/Halmberg"));
  // Another product's key keeps its own parents.
  WriteRegistryValue(PLregRoot::currentUser, "Software\\Halmberg\\Other\\Name", "y");
  run({"s2:*=\"Knallfix\"", "ccr"});
  EXPECT_FALSE(IsThere(PLregFolder() + "/HKEY_CURRENT_USER/Software/Halmberg/Knallfix"));
  EXPECT_FALSE(IsThere(PLregFolder() + "/HKEY_LOCAL_MACHINE"));
  EXPECT_TRUE(IsThere(PLregFolder() + "/HKEY_CURRENT_USER/Software/Halmberg/Other"));
  // The old product name has to be out of the table before "Other" takes its place.
  ResetStringTable();
  run({"s2:*=\"Other\"", "ccr"});
  // With the last product gone every parent is empty, so the registry's folder itself disappears.
  EXPECT_FALSE(IsThere(PLregFolder()));
  EXPECT_EQ(TextVariable('E'), "");
}

TEST_F(Uninstall, AProgramThatCannotStartIsNamedByItsPathOnDisk) {
  SetTextVariable('P', game());
  // Nothing was installed, so the start must fail. The message shows the path with slashes, though
  // the command used a backslash, and the arguments after it.
  EXPECT_EQ(FatalText([&] { run({"cXP+\"\\kfgame\",\"-x\""}); }), "Can't execute " + game() + "/kfgame -x");
}

TEST_F(Uninstall, RegistryValuesAndTheirRemoval) {
  // No product name is set in this test, so the values land below the key "Setup".
  // "Config\Sub\Name" gives two nested keys and the value Name; P is unset and adds nothing to
  // "value".
  run({"cr\"Config\\Sub\\Name\"=\"value\"+P", "cr\"Top\"=\"1\""});
  PLregKey key;
  ASSERT_EQ(PLregOpenKey(PLregRootKey(PLregRoot::currentUser), "Software\\Halmberg\\Setup\\Config\\Sub", &key), PLregOk);
  std::string value;
  ASSERT_TRUE(ReadRegistryText(PLregRoot::currentUser, "Software\\Halmberg\\Setup\\Config\\Sub", "Name", &value));
  EXPECT_EQ(value, "value");
  // The two backslashes in a row leave an empty key name between them, which is fatal.
  EXPECT_NE(FatalText([&] { run({"cr\"Bad\\\\Name\"=\"x\""}); }).find("Can't create registry key"), std::string::npos);

  // Side files: a value of the type none takes along only a file directly in
  // the side-file folder that its data names.
  PLregKey product;
  ASSERT_EQ(PLregOpenKey(PLregRootKey(PLregRoot::currentUser), "Software\\Halmberg\\Setup", &product), PLregOk);
  std::string side = PLregSideFolder() + "/Knallfix-!root-big";
  write("outside/victim", "victim");
  std::filesystem::create_directories(PLregSideFolder());
  std::ofstream(side) << "side";
  std::string victim = path("outside/victim");
  PLregSetValue(product, "big", PLregNone, side.c_str(), static_cast<u32>(side.size() + 1));
  // The value is named like the side file, but its data is a path outside the side-file folder. A
  // removal that trusted the data alone would delete the victim. The size includes the ending
  // zero, hence the + 1.
  PLregSetValue(product, side.c_str() + side.rfind('/') + 1, PLregNone, victim.c_str(), static_cast<u32>(victim.size() + 1));
  run({"ccr"});
  EXPECT_FALSE(IsThere(side));
  // The folders around the side file are removed once they are empty.
  EXPECT_FALSE(IsThere(PLregDataFolder() + "/kf"));
  EXPECT_EQ(ReadBytes(victim), "victim");
  // The product's key must be gone as a whole, not just its values.
  EXPECT_NE(PLregOpenKey(PLregRootKey(PLregRoot::currentUser), "Software\\Halmberg\\Setup", &product), PLregOk);
  EXPECT_EQ(TextVariable('E'), "");
}

}  // namespace

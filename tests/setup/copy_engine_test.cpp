// File lists, the disk page's count and the copy engine, with archives made
// by the zip program and by minizip.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>

#include "setup/copy_engine.h"
#include "setup/file_lists.h"
#include "setup/wildcards.h"
#include "setup/zip_members.h"
#include "setup_home.h"
#include "zip_fixture.h"

namespace {

class CopyEngine : public SetupHomeTest {
 protected:
  // Runs zip in a folder of the medium: `zip <archive> <arguments>`.
  void zipIn(const std::string& folder, const std::string& archive, const std::string& arguments) {
    std::filesystem::create_directories(path(folder));
    std::string command = "cd '" + path(folder) + "' && zip -q " + archive + " " + arguments + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // Returns the text of the fatal error, or an empty string if the copy went through. The lists
  // are reset so that each call copies just its own archive; the Game folder is not emptied, so
  // files from an earlier call stay there.
  std::string copyArchive(const std::string& archive) {
    ResetFileLists();
    std::string inf = "cl1\"" + archive + "\"";
    return FatalText([&] { run({"cld1\"" + home() + "/Game\"", inf, "clr"}); });
  }
};

TEST(Wildcards, WindowsRulesWithoutCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // "*.*" also takes names without a dot, "*" takes the empty name, and "?" needs exactly one
  // character. \xe4 and \xc4 are the small and the capital a-umlaut in Latin-1, so ignoring case
  // reaches beyond ASCII.
  const Case cases[] = {
      {"*.*", "README", true},    {"*.*", "a.b.c", true},      {"*.kfz", "DATA.KFZ", true},
      {"*.kfz", "data.kfz.bak", false}, {"sp-*.txt", "SP-1-2.txt", true}, {"?.txt", "ab.txt", false},
      {"?.txt", "a.txt", true},   {"a*b*c", "aXbYbZc", true},  {"a*b*c", "aXbYbZ", false},
      {"setup", "SETUP", true},   {"setup", "setup.inf", false}, {"*", "", true},
      {"k*.*", "kfgame", true},   {"\xe4*", "\xc4rger", true},
  };
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FileLists, TheNeedCountsStartedSixteenKilobytes) {
  // The need is (size / 16384 + 1) * 16, so a size that fills its blocks exactly still counts one
  // more: 16384 gives 32, and an empty file gives 16.
  const std::pair<u64, u64> cases[] = {{0, 16}, {1, 16}, {16383, 16}, {16384, 32}, {16385, 32}, {32768, 48}};
  for (auto [size, kb] : cases) EXPECT_EQ(NeedKb(size), kb) << size;
}

TEST_F(CopyEngine, ListsCollectFilesOnceAndArchivesByTheirMembers) {
  write("medium/data/a.txt", "aaa");
  write("medium/data/B.TXT", "bb");
  std::filesystem::create_directories(medium() + "/data/folder.txt");
  ASSERT_TRUE(WriteZipFixture(medium() + "/data/pack.kfz", {{"x", "12345"}, {"y/z", "678"}}));
  write("medium/data/broken.kfz", "not a zip");
  // The second command finds the same two files under another spelling and must not add them
  // again.
  run({"cl1\"data\\*.txt\"", "cl1\"DATA\\*.TXT\"", "cl2\"data\\*.kfz\"", "cl3\"data\\folder.*\""});
  ASSERT_EQ(FileLists(1).entries.size(), 2u);
  // B.TXT comes before a.txt, so entries are ordered by byte value, where capitals precede small
  // letters.
  EXPECT_EQ(FileLists(1).entries[0].path, medium() + "/data/B.TXT");
  EXPECT_EQ(FileLists(1).entries[1].size, 3u);
  ASSERT_EQ(FileLists(2).entries.size(), 2u);
  EXPECT_TRUE(FileLists(2).entries[0].archive);  // broken.kfz: damaged, not a plain file
  // The damaged archive counts with its own file size, the nine bytes of "not a zip"; the good one
  // counts its unpacked members, 5 + 3 = 8.
  EXPECT_EQ(FileLists(2).entries[0].size, 9u);
  EXPECT_TRUE(FileLists(2).entries[1].archive);
  EXPECT_EQ(FileLists(2).entries[1].size, 8u);
  EXPECT_TRUE(FileLists(3).entries.empty());  // only a folder matched
  // A pattern that matches nothing at all is fatal, unlike the one above that matched only a
  // folder.
  EXPECT_EQ(FatalText([&] { run({"cl1\"*.none\""}); }), "File '" + medium() + "/*.none' not found");
  // Each digit names a list, so 13 means lists 1 and 3, and list 2 keeps its entries.
  run({"clc13"});
  EXPECT_TRUE(FileLists(1).entries.empty());
  EXPECT_EQ(FileLists(2).entries.size(), 2u);
}

TEST_F(CopyEngine, DiskLinesPerFileSystem) {
  write("medium/a", std::string(16384, 'a'));
  write("medium/b", "b");
  u64 freeBytes = 0;
  // The probe reads freeBytes by reference, so each round of the loop below decides what the disk
  // seems to have free.
  SetFreeSpaceProbe([&](const std::string& mount) {
    EXPECT_EQ(mount, FindDisk(home()).mountPoint);
    return freeBytes;
  });
  ParseSetupInfText(InfLines({"s41:en=\"ok %s %i %i %i;\"", "s42:en=\"tight %s %i %i %i;\"", "s43:en=\"no %s %i %i %i;\""}));
  run({"cld1\"" + home() + "/one\"", "cl1\"a\"", "cld2\"" + home() + "/two/three\"", "cl2\"b\""});
  std::string mount = FindDisk(home()).mountPoint;
  // List 1 needs 32 KB and list 2 needs 16 KB; both go to one file system, so the need is 48 KB.
  // Exactly 48 free is reported as tight but does not fit, 49 is tight and fits, and 47 gets the
  // "no" line.
  for (auto [kb, line, fits] : {std::tuple{48, "tight", false}, {49, "tight", true}, {10048, "ok", true}, {47, "no", false}}) {
    freeBytes = static_cast<u64>(kb) << 10;
    std::string report;
    EXPECT_EQ(CheckDiskSpace(1, &report), fits) << kb;
    EXPECT_EQ(report, std::string(line) + " " + mount + " 2 1 " + std::to_string(kb >> 10) + ";");
    std::string second;
    EXPECT_TRUE(CheckDiskSpace(2, &second));  // the same file system: list 1 reported it
    EXPECT_EQ(second, "");
  }
  std::string none;
  // A list without files needs no space, so it fits and adds no line to the report.
  EXPECT_TRUE(CheckDiskSpace(3, &none));
  EXPECT_EQ(none, "");
}

TEST_F(CopyEngine, CopiesFilesAndArchivesIntoTheManifest) {
  std::string big(200000, 'x');
  // A repeating alphabet instead of one letter lets the comparison notice blocks that were swapped
  // or written twice.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  write("medium/big.bin", big);
  write("medium/run.sh", "#!/bin/sh\n");
  // The source mode is 0700 and the copy must be 0755: the execute bit is carried over, not the
  // mode itself. big.bin, which lacks the bit, becomes 0644.
  std::filesystem::permissions(medium() + "/run.sh", std::filesystem::perms::owner_all);
  ASSERT_TRUE(WriteZipFixture(medium() + "/pack.kfz", {{"levels/", ""}, {"levels/sp-1-1.txt", "level"},
                                                       {"kfgame", "#!/bin/sh\n", -1, false, true},
                                                       {"empty/", ""}}));
  // Neither Games nor Knallfix exists yet, so the copy has to make both and record both.
  std::string game = home() + "/Games/Knallfix";
  run({"cld1\"" + game + "\"", "cl1\"big.bin\"", "cl1\"run.sh\"", "cl1\"pack.kfz\"", "clr"});
  EXPECT_EQ(ReadBytes(game + "/big.bin"), big);
  EXPECT_EQ(ReadBytes(game + "/levels/sp-1-1.txt"), "level");
  EXPECT_TRUE(std::filesystem::is_directory(game + "/empty"));
  struct stat st;
  ASSERT_EQ(stat((game + "/kfgame").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  ASSERT_EQ(stat((game + "/run.sh").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  ASSERT_EQ(stat((game + "/big.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  for (const char* f : {"/big.bin", "/run.sh", "/levels/sp-1-1.txt", "/kfgame"})
    EXPECT_TRUE(ManifestHas(ManifestKind::file, game + f)) << f;
  // The folders setup made, not the home folder that was there.
  for (const char* f : {"/Games", "/Games/Knallfix", "/Games/Knallfix/levels", "/Games/Knallfix/empty"})
    EXPECT_TRUE(ManifestHas(ManifestKind::folder, home() + f)) << f;
  EXPECT_FALSE(ManifestHas(ManifestKind::folder, home()));
}

TEST_F(CopyEngine, MemberNamesThatLeadOutAreDamage) {
  // zip stores "../b/x.txt" as given when it runs in a sub-folder.
  write("medium/b/x.txt", "outside");
  zipIn("medium/a", "../slip.kfz", "../b/x.txt");
  EXPECT_EQ(copyArchive("slip.kfz"), "Archive damaged");
  // The names cover an absolute path, a drive letter with either slash, a ".." hidden behind a
  // normal folder, and a ".." with a backslash.
  for (const char* name : {"/tmp/evil.txt", "C:\\evil.txt", "c:/evil.txt", "a/../../evil.txt", "..\\evil.txt"}) {
    ASSERT_TRUE(WriteZipFixture(medium() + "/named.kfz", {{"fine.txt", "ok"}, {name, "bad"}}));
    EXPECT_EQ(copyArchive("named.kfz"), "Archive damaged") << name;
  }
  EXPECT_FALSE(IsThere("/tmp/evil.txt"));
  // From home/Game, both "a/../../evil.txt" and "..\evil.txt" would end up here if they were
  // followed.
  EXPECT_FALSE(IsThere(home() + "/evil.txt"));
  EXPECT_FALSE(IsThere(path("evil.txt")));
  EXPECT_EQ(ReadBytes(medium() + "/b/x.txt"), "outside");
}

TEST_F(CopyEngine, LinksAreNeverFollowed) {
  // A symbolic-link member is written as a plain file with the link's text.
  write("medium/pack/target.txt", "target");
  std::filesystem::create_symlink("/etc/passwd", path("medium/pack/link"));
  // -y makes zip store the link itself; without it the archive would hold the contents of the file
  // the link points to.
  zipIn("medium/pack", "../links.kfz", "-y link target.txt");
  // A link already at a member's place, and one in a folder's place.
  std::string game = home() + "/Game";
  write("outside/target.txt", "keep");
  std::filesystem::create_directories(game);
  // The link sits where a member is to be written. It has to be replaced by a new file, because
  // writing through it would change outside/target.txt.
  std::filesystem::create_symlink(path("outside/target.txt"), game + "/target.txt");
  EXPECT_EQ(copyArchive("links.kfz"), "");
  EXPECT_FALSE(std::filesystem::is_symlink(game + "/link"));
  EXPECT_EQ(ReadBytes(game + "/link"), "/etc/passwd");
  EXPECT_FALSE(std::filesystem::is_symlink(game + "/target.txt"));
  EXPECT_EQ(ReadBytes(game + "/target.txt"), "target");
  EXPECT_EQ(ReadBytes(path("outside/target.txt")), "keep");

  std::filesystem::create_symlink(path("outside"), game + "/sub");
  ASSERT_TRUE(WriteZipFixture(medium() + "/sub.kfz", {{"sub/target.txt", "over"}}));
  // A link in a folder's place is not replaced: the copy stops with an error, and the file behind
  // the link keeps its text.
  EXPECT_EQ(copyArchive("sub.kfz"), "Can't create '" + game + "/sub/target.txt'");
  EXPECT_EQ(ReadBytes(path("outside/target.txt")), "keep");
}

TEST_F(CopyEngine, DamagedMembers) {
  // The third value is the size recorded in the archive, with -1 for the true one; the fourth asks
  // for a wrong checksum.
  const std::vector<ZipFixtureMember> cases[] = {
      {{"short.txt", "abc", 10}},              // fewer bytes than recorded
      {{"long.txt", "abcdefgh", 3}},           // more bytes than recorded
      {{"crc.txt", "abc", -1, true}},          // a wrong checksum
  };
  for (const auto& members : cases) {
    ASSERT_TRUE(WriteZipFixture(medium() + "/bad.kfz", members));
    EXPECT_EQ(copyArchive("bad.kfz"), "Archive damaged") << members[0].name;
    // The damage shows only while or after the bytes are written, so the file already begun must
    // be taken away again.
    EXPECT_FALSE(IsThere(home() + "/Game/" + members[0].name)) << members[0].name;
  }
}

TEST_F(CopyEngine, ArchivesThatCannotBeUnpackedWhollyAreDamaged) {
  ASSERT_TRUE(WriteZipFixture(medium() + "/good.kfz", {{"a.txt", "aaa"}, {"b.txt", "bbb"}, {"c.txt", "ccc"}}));
  std::string good = ReadBytes(medium() + "/good.kfz");
  // The central directory's offset, from the end record (22 bytes, no comment).
  size_t end = good.size() - 22;
  // The offset is stored at byte 16 of the end record, lowest byte first. Two of its four bytes
  // are enough while the archive is smaller than 65536 bytes.
  size_t directory = static_cast<unsigned char>(good[end + 16]) | static_cast<unsigned char>(good[end + 17]) << 8;
  std::string unreachable = good;
  unreachable[directory] = 'X';  // the first member's entry, its signature broken
  std::string secondUnreachable = good;
  // Starting at directory + 4 skips the first entry's signature, so the search finds the second
  // entry.
  secondUnreachable[good.find("PK\1\2", directory + 4)] = 'X';
  // Two messages are told apart: "Damaged archive" with the path when the file doesn't open as an
  // archive, and "Archive damaged" when it opens but a member can't be reached.
  const std::pair<std::string, std::string> cases[] = {
      {"not a zip", "Damaged archive '" + medium() + "/bad.kfz'"},
      {"", "Damaged archive '" + medium() + "/bad.kfz'"},
      {good.substr(0, good.size() - 10), "Archive damaged"},  // its end cut off: it opens, its members don't
      {good.substr(0, directory), "Damaged archive '" + medium() + "/bad.kfz'"},
      {unreachable, "Archive damaged"},
      {secondUnreachable, "Archive damaged"},
  };
  for (const auto& [bytes, message] : cases) {
    write("medium/bad.kfz", bytes);
    EXPECT_EQ(copyArchive("bad.kfz"), message) << bytes.size();
  }
  // The unchanged bytes copy without an error, so the failures above come from the damage and not
  // from the fixture.
  EXPECT_EQ(copyArchive("good.kfz"), "");
}

TEST_F(CopyEngine, ACancelRemovesTheFileBeingWritten) {
  write("medium/first.bin", "first");
  write("medium/second.bin", std::string(300000, 's'));
  int ticks = 0;
  PLdialogSetHeadlessUser([&](PLdialog* d) {
    // Template 113 is the copy's dialog and 114 the question that follows a cancel. The && counts
    // ticks for 113 only. By the fifth tick first.bin is finished and the 300000 bytes of
    // second.bin are still under way, which the checks below rely on.
    if (PLdialogTemplateId(d) == 113 && ++ticks == 5) PLdialogClick(d, 2);
    if (PLdialogTemplateId(d) == 114) PLdialogClick(d, 2);  // leave
  });
  std::string game = home() + "/Game";
  run({"cld1\"" + game + "\"", "cl1\"first.bin\"", "cl1\"second.bin\"", "clr", "cea=1"});
  EXPECT_EQ(IntVariable('a'), 0);  // setup ended at the cancelled copy
  EXPECT_EQ(ReadBytes(game + "/first.bin"), "first");
  EXPECT_TRUE(ManifestHas(ManifestKind::file, game + "/first.bin"));
  EXPECT_FALSE(IsThere(game + "/second.bin"));
  EXPECT_FALSE(ManifestHas(ManifestKind::file, game + "/second.bin"));

  // "Continue" goes on to the end.
  ticks = 0;
  // The lists are still filled from the cancelled run, so CopyFileLists can be called directly.
  // ticks had to go back to 0, because the test for exactly 5 would not come true again.
  PLdialogSetHeadlessUser([&](PLdialog* d) {
    if (PLdialogTemplateId(d) == 113 && ++ticks == 5) PLdialogClick(d, 2);
    if (PLdialogTemplateId(d) == 114) PLdialogClick(d, 1);
  });
  EXPECT_TRUE(CopyFileLists("1"));
  EXPECT_EQ(ReadBytes(game + "/second.bin").size(), 300000u);
}

TEST_F(CopyEngine, AFullDiskNamesTheFileAndItsReasonAndLeavesNoPartOfIt) {
  std::string big(300000, 'b');
  write("medium/big.bin", big);
  ASSERT_TRUE(WriteZipFixture(medium() + "/pack.kfz", {{"small.txt", "small"}, {"music/big.wav", big}}));
  const std::string game = home() + "/Game";
  // For an archive the message must name the member's destination, not the archive that was
  // listed.
  const std::pair<std::string, std::string> cases[] = {{"big.bin", game + "/big.bin"}, {"pack.kfz", game + "/music/big.wav"}};
  for (const auto& [listed, written] : cases) {
    // Files may not grow beyond 100000 bytes: the write fails as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. With SIGXFSZ
    // ignored, a write past the limit fails with EFBIG; by default the signal would end the test
    // program.
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message = FatalText([&] { run({"cld1\"" + game + "\"", "cl1\"" + listed + "\"", "clr"}); });
    // The limit holds for the whole process, so it is lifted before the checks and the next round
    // write anything.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(message, "Can't write to destination file '" + written + "' (" + std::strerror(EFBIG) + ")");
    EXPECT_FALSE(IsThere(written)) << written;
    EXPECT_FALSE(ManifestHas(ManifestKind::file, written)) << written;
    // Otherwise big.bin would still be in list 1 and fail again before pack.kfz had its turn.
    ResetFileLists();
  }
  EXPECT_EQ(ReadBytes(game + "/small.txt"), "small");  // finished before
}

TEST_F(CopyEngine, NothingIsCopiedWhileTheCancelQuestionStands) {
  write("medium/first.bin", "first");
  write("medium/second.bin", std::string(300000, 's'));
  write("medium/third.bin", "third");
  std::string game = home() + "/Game";
  // The answer "leave" comes first and "continue" second, so that second.bin is whole when the
  // check after the loop reads it.
  for (bool leave : {true, false}) {
    PLdialog* copy = nullptr;
    int ticks = 0;
    u64 during = 0;
    PLdialogSetHeadlessUser([&](PLdialog* d) {
      if (PLdialogTemplateId(d) == 113 && ++ticks == 3) {
        // The copy's dialog is remembered here because the callback is given the question's dialog
        // when the timers have to be run.
        copy = d;
        PLdialogClick(d, 2);
      }
      if (PLdialogTemplateId(d) != 114) return;
      // The display's loop goes on ticking the copy's timers under the question.
      std::error_code ec;
      u64 before = std::filesystem::file_size(game + "/second.bin", ec);
      // Twenty ticks would move the copy on if it did not wait, and second.bin would grow; during
      // is that growth and must be 0.
      for (int i = 0; i < 20; ++i) PLdialogRunTimers(copy);
      during = std::filesystem::file_size(game + "/second.bin", ec) - before;
      PLdialogClick(d, leave ? 2 : 1);
    });
    // Files and list entries of the previous round would otherwise make the IsThere checks
    // meaningless and copy everything twice.
    std::filesystem::remove_all(game);
    ResetFileLists();
    run({"cld1\"" + game + "\"", "cl1\"first.bin\"", "cl1\"second.bin\"", "cl1\"third.bin\"", "clr", "cea=1"});
    EXPECT_EQ(during, 0u) << leave;
    // "cea=1" stands after the copy, so a becomes 1 only if setup went on past it.
    EXPECT_EQ(IntVariable('a'), leave ? 0 : 1);
    EXPECT_EQ(IsThere(game + "/second.bin"), !leave);
    EXPECT_EQ(IsThere(game + "/third.bin"), !leave);
    IntVariable('a') = 0;
  }
  EXPECT_EQ(ReadBytes(game + "/second.bin").size(), 300000u);
}

TEST(ZipMemberNames, CleanForms) {
  struct Case {
    const char* raw;
    bool ok;
    const char* clean;
    bool folder;
  };
  // Backslashes become slashes, and "." parts and doubled slashes drop out. "./" is therefore a
  // folder with an empty name, while "." and "" are refused. Control characters are refused too,
  // but the UTF-8 bytes of "f\xc3\xbcr" pass unchanged.
  const Case cases[] = {
      {"a/b.txt", true, "a/b.txt", false}, {"a\\b.txt", true, "a/b.txt", false}, {"./a//b", true, "a/b", false},
      {"dir/", true, "dir", true},         {"./", true, "", true},                {"", false, "", false},
      {"/abs", false, "", false},          {"\\abs", false, "", false},           {"C:x", false, "", false},
      {"a/../b", false, "", false},        {"..", false, "", false},              {".", false, "", false},
      {"line\nbreak", false, "", false},  {"tab\t", false, "", false},             {"del\x7f", false, "", false},
      {"f\xc3\xbcr", true, "f\xc3\xbcr", false},
  };
  for (const Case& c : cases) {
    std::string clean;
    bool folder = false;
    EXPECT_EQ(CleanZipMemberName(c.raw, &clean, &folder), c.ok) << c.raw;
    // The outputs are compared only for accepted names; what they hold after a refusal is left
    // open.
    if (c.ok) {
      EXPECT_EQ(clean, c.clean) << c.raw;
      EXPECT_EQ(folder, c.folder) << c.raw;
    }
  }
  std::string clean;
  bool folder;
  // The length is given because a plain C string would end at the zero byte, and the name would be
  // taken for a valid "a".
  EXPECT_FALSE(CleanZipMemberName(std::string_view("a\0b", 3), &clean, &folder));
}

}  // namespace

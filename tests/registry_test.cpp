// The registry of the platform layer: keys as folders, values as files.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/system/disk_names.h"
#include "platform/system/registry.h"
#include "tests/support/temp_folder.h"

using namespace kftest;

namespace {

class Registry : public ::testing::Test {
 protected:
  TempFolder tmp;
  ScopedEnv config{"XDG_CONFIG_HOME", (tmp / "config").c_str()};
  std::string userRoot = tmp / "config/knallfix-registry/HKEY_CURRENT_USER";

  // Makes a key below the current user's root. A failure is only noted, as ASSERT cannot be used
  // in a function that returns a value.
  PLregKey create(const char* path) {
    PLregKey key;
    EXPECT_EQ(PLregCreateKey(PLregRootKey(PLregRoot::currentUser), path, &key), PLregOk) << path;
    return key;
  }
};

std::string valueBytes(const PLregKey& key, const char* name, u32* type = nullptr) {
  u32 size = 0;
  if (PLregQueryValue(key, name, type, nullptr, &size) != PLregOk) return "<none>";
  std::string data(size, '\0');
  EXPECT_EQ(PLregQueryValue(key, name, type, data.data(), &size), PLregOk);
  return data;
}

// Counts the index up until the enumeration returns something other than PLregOk, which also ends
// it at an error.
std::vector<std::string> valueNames(const PLregKey& key) {
  std::vector<std::string> names;
  std::string name;
  for (u32 i = 0; PLregEnumValue(key, i, &name) == PLregOk; ++i) names.push_back(name);
  return names;
}

}  // namespace

TEST_F(Registry, KeysAndValuesRoundTrip) {
  PLregKey key = create("SOFTWARE\\Halmberg\\Knallfix");
  // Each backslash in the path starts a new folder below the root's.
  EXPECT_EQ(key.folder, userRoot + "/SOFTWARE/Halmberg/Knallfix");

  const u8 dword[4] = {1, 0, 0, 0};
  ASSERT_EQ(PLregSetValue(key, "Version", PLregDword, dword, 4), PLregOk);
  // The size of 5 takes in the terminator, and the query gives it back as part of the data.
  ASSERT_EQ(PLregSetValue(key, "Renderer", PLregText, "soft", 5), PLregOk);
  u32 type = 99;
  EXPECT_EQ(valueBytes(key, "Version", &type), std::string("\1\0\0\0", 4));
  EXPECT_EQ(type, PLregDword);
  EXPECT_EQ(valueBytes(key, "Renderer", &type), std::string("soft", 5));
  EXPECT_EQ(type, PLregText);
  // The file holds "KFRV", type, size and the data.
  EXPECT_EQ(readFile(key.folder + "/Version.value"), std::string("KFRV\4\0\0\0\4\0\0\0\1\0\0\0", 16));

  // A shorter value replaces a longer one whole.
  ASSERT_EQ(PLregSetValue(key, "Renderer", PLregText, "d3", 3), PLregOk);
  EXPECT_EQ(valueBytes(key, "Renderer"), std::string("d3", 3));

  // Too small a buffer: the needed size comes back, the buffer stays as it was.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  // The size goes in as the room in the buffer and comes out as the room needed: 2 becomes 3, for
  // "d3" and its terminator.
  u32 size = 2;
  EXPECT_EQ(PLregQueryValue(key, "Renderer", &type, buffer, &size), PLregMoreData);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(std::string(buffer, 4), "xxxx");

  PLregKey sub;
  ASSERT_EQ(PLregCreateKey(key, "renderInit", &sub), PLregOk);
  ASSERT_EQ(PLregCreateKey(key, "inputSig", &sub), PLregOk);
  // The two keys made below this one do not show up among its values, though both live in the same
  // folder. Names come back in sorted order, not in the order of creation.
  EXPECT_EQ(valueNames(key), (std::vector<std::string>{"Renderer", "Version"}));
  std::string name;
  ASSERT_EQ(PLregEnumKey(key, 0, &name), PLregOk);
  EXPECT_EQ(name, "inputSig");
  ASSERT_EQ(PLregEnumKey(key, 1, &name), PLregOk);
  EXPECT_EQ(name, "renderInit");
  EXPECT_EQ(PLregEnumKey(key, 2, &name), PLregNoMoreItems);

  EXPECT_EQ(PLregDeleteValue(key, "Renderer"), PLregOk);
  EXPECT_EQ(PLregDeleteValue(key, "Renderer"), PLregNotFound);
  EXPECT_EQ(valueBytes(key, "Renderer"), "<none>");
  EXPECT_EQ(valueNames(key), (std::vector<std::string>{"Version"}));

  // A key goes with everything below it.
  ASSERT_EQ(PLregSetValue(sub, "p1 up", PLregBinary, "x", 1), PLregOk);
  // The key deleted lies two levels above the one that holds "p1 up", so the removal has to go
  // down through folders that still have contents.
  EXPECT_EQ(PLregDeleteKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg"), PLregOk);
  EXPECT_FALSE(fileExists(userRoot + "/SOFTWARE/Halmberg"));
  PLregKey gone;
  EXPECT_EQ(PLregOpenKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix", &gone),
            PLregNotFound);
}

TEST_F(Registry, NamesAreFoundWithoutCaseAndKeepTheirSpelling) {
  PLregKey key = create("SOFTWARE\\Halmberg\\Knallfix");
  PLregKey same;
  ASSERT_EQ(PLregOpenKey(PLregRootKey(PLregRoot::currentUser), "software\\HALMBERG\\knallfix", &same), PLregOk);
  EXPECT_EQ(same.folder, key.folder);
  // The parts that exist are matched without case and keep their folders; only the last one is new
  // and takes the spelling given here.
  PLregKey created = create("Software\\halmberg\\KNALLFIX\\renderInit");
  EXPECT_EQ(created.folder, key.folder + "/renderInit");

  ASSERT_EQ(PLregSetValue(key, "Version", PLregDword, "\1\0\0\0", 4), PLregOk);
  // The second write lands in the first one's file: one value remains, with the old spelling and
  // the new data.
  ASSERT_EQ(PLregSetValue(key, "VERSION", PLregDword, "\2\0\0\0", 4), PLregOk);
  EXPECT_EQ(valueNames(key), (std::vector<std::string>{"Version"}));
  EXPECT_EQ(valueBytes(key, "version"), std::string("\2\0\0\0", 4));

  // Windows-1252 names: UTF-8 on disk, found without case beyond ASCII too.
  const char* back = "Zur\xFC" "ck";
  ASSERT_EQ(PLregSetValue(key, back, PLregBinary, "b", 1), PLregOk);
  // Byte FC is a small u with two dots, C3 BC in UTF-8. The literals are split before "ck" because
  // the c would otherwise be read as another hex digit.
  EXPECT_TRUE(fileExists(key.folder + "/Zur\xC3\xBC" "ck.value"));
  EXPECT_EQ(valueBytes(key, "ZUR\xDC" "CK"), "b");
  EXPECT_EQ(valueNames(key), (std::vector<std::string>{"Version", back}));

  // The five bytes that Windows-1252 leaves undefined come back unchanged.
  std::string odd = "\x81\x8D\x8F\x90\x9D";
  ASSERT_EQ(PLregSetValue(key, odd.c_str(), PLregBinary, "o", 1), PLregOk);
  EXPECT_EQ(valueNames(key), (std::vector<std::string>{"Version", back, odd}));

  // The default value has the empty name.
  ASSERT_EQ(PLregSetValue(key, nullptr, PLregText, "d", 2), PLregOk);
  // A null name on writing and an empty one on reading mean the same value.
  EXPECT_EQ(valueBytes(key, ""), std::string("d", 2));
}

TEST_F(Registry, NamesThatWouldLeaveTheFolderAreRefused) {
  PLregKey key = create("SOFTWARE");
  // Besides dots and slashes, empty parts are refused: a backslash at the start, at the end or
  // doubled.
  for (const char* path : {"..", ".", "a/b", "\\abs", "a\\\\b", "a\\..\\..\\b", "/etc", "a\\"}) {
    PLregKey out;
    EXPECT_EQ(PLregCreateKey(key, path, &out), PLregBadName) << path;
    EXPECT_EQ(PLregOpenKey(key, path, &out), PLregBadName) << path;
    EXPECT_EQ(PLregDeleteKey(key, path), PLregBadName) << path;
  }
  // A value's name is a single part, so here a backslash is refused as well, although it separates
  // the parts of a key's path.
  for (const char* name : {"..", ".", "../x", "a/b", "a\\b", "/etc/passwd"}) {
    u32 size = 0;
    EXPECT_EQ(PLregSetValue(key, name, PLregBinary, "x", 1), PLregBadName) << name;
    EXPECT_EQ(PLregQueryValue(key, name, nullptr, nullptr, &size), PLregBadName) << name;
    EXPECT_EQ(PLregDeleteValue(key, name), PLregBadName) << name;
  }
  // The whole tree is compared, so a refused call that had still made a folder or file anywhere in
  // the temporary folder would be noticed.
  EXPECT_EQ(listTree(tmp.path()),
            (std::vector<std::string>{"config", "config/knallfix-registry", "config/knallfix-registry/HKEY_CURRENT_USER",
                                      "config/knallfix-registry/HKEY_CURRENT_USER/SOFTWARE"}));
}

TEST_F(Registry, WritesLeaveNoTemporaryFilesAndStrayFilesAreNoValues) {
  PLregKey key = create("Knallfix");
  for (int i = 0; i < 5; ++i) ASSERT_EQ(PLregSetValue(key, "v", PLregBinary, &i, sizeof i), PLregOk);
  EXPECT_EQ(listTree(key.folder), (std::vector<std::string>{"v.value"}));

  // What an interrupted write leaves behind is not a value.
  writeFile(key.folder + "/v.value.tmpAbC123", "KFRV");
  writeFile(key.folder + "/notes.txt", "x");
  // Only names that end in ".value" count, so the ending added behind it keeps a half-written file
  // out of the list.
  EXPECT_EQ(valueNames(key), (std::vector<std::string>{"v"}));
}

TEST_F(Registry, BrokenValueFilesAreCorrupt) {
  PLregKey key = create("Knallfix");
  const std::string good("KFRV\3\0\0\0\4\0\0\0abcd", 16);
  // The good file is 16 bytes: the mark, the type 3, the size 4 and four bytes of data. The broken
  // ones are a data byte short, cut within the size, empty, wrongly marked, and a byte too long.
  for (const std::string& bytes : {good.substr(0, 15), good.substr(0, 11), std::string(), "XXXX" + good.substr(4),
                                   good + "e"}) {
    writeFile(key.folder + "/broken.value", bytes);
    char buffer[8] = "-------";
    u32 size = sizeof buffer, type = 99;
    EXPECT_EQ(PLregQueryValue(key, "broken", &type, buffer, &size), PLregCorrupt) << bytes.size();
    EXPECT_EQ(std::string(buffer), "-------");
    // Unlike a buffer that is too small, a corrupt file leaves the caller's size as it was.
    EXPECT_EQ(size, sizeof buffer);
  }
  writeFile(key.folder + "/broken.value", good);
  EXPECT_EQ(valueBytes(key, "broken"), "abcd");
}

TEST_F(Registry, FoldersFollowTheXdgVariables) {
  EXPECT_EQ(PLregFolder(), tmp / "config/knallfix-registry");
  ScopedEnv data("XDG_DATA_HOME", (tmp / "data").c_str());
  EXPECT_EQ(PLregDataFolder(), tmp / "data/knallfix-registry");

  ScopedEnv home("HOME", tmp.path().c_str());
  ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
  ScopedEnv noData("XDG_DATA_HOME", nullptr);
  // A relative path in an XDG variable does not count, and an unset one has no say either; both
  // folders then come from HOME.
  EXPECT_EQ(PLregFolder(), tmp / ".config/knallfix-registry");
  EXPECT_EQ(PLregDataFolder(), tmp / ".local/share/knallfix-registry");
}

TEST(DiskNames, Windows1252NamesRoundTripThroughUtf8) {
  std::string all;
  // Takes every byte but 0, the five that Windows-1252 leaves undefined included.
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  std::string back;
  ASSERT_TRUE(PLnameFromDisk(PLnameToDisk(all), &back));
  EXPECT_EQ(back, all);
  EXPECT_FALSE(PLnameFromDisk("\xC3", &back));           // cut short
  EXPECT_FALSE(PLnameFromDisk("\xC0\xAF", &back));       // overlong '/'
  // The first three bytes are the euro sign, which Windows-1252 has; the refusal is due to the
  // second character alone.
  EXPECT_FALSE(PLnameFromDisk("\xE2\x82\xAC\xE4\xB8\x80", &back));  // a character outside Windows-1252
  // These pairs lie 10, 20 and 60 hex apart, so flipping one bit as for ASCII letters would not
  // match them all.
  EXPECT_TRUE(PLnameEqualNoCase("\x9A\xE9\xFF", "\x8A\xC9\x9F"));
  // They are 20 hex apart, just as most accented letters are from their capitals.
  EXPECT_FALSE(PLnameEqualNoCase("\xF7", "\xD7"));  // division and multiplication signs are no pair
}

TEST_F(Registry, ValueFilesAreTheOwnersAlone) {
  // The store holds the lobby password: its files stay unreadable to others
  // whatever the umask allows.
  const mode_t before = umask(0);
  PLregKey key = create("Knallfix");
  const int v = 1;
  const u32 written = PLregSetValue(key, "secret", PLregBinary, &v, sizeof v);
  // Put back before the check, since a failing ASSERT leaves the test and the rest of the process
  // would run with a umask of 0.
  umask(before);
  ASSERT_EQ(written, PLregOk);
  struct stat info {};
  ASSERT_EQ(stat((key.folder + "/secret.value").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

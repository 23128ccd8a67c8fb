// The option store in registry mode and in file mode.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/options/option_store.h"
#include "platform/system/registry.h"
#include "platform/system/system.h"
#include "tests/support/temp_folder.h"

using namespace kftest;

namespace {

// Drives the option store through the ZXreg calls, then looks at the registry key, the side files
// and the .regdat files to see how the bytes were laid out. The fixture points the environment and
// the current folder into a temporary folder, and every test opens the store before using it. The
// store is global state, so opening it again within a test switches the mode while data already on
// disk stays. Tests built on OptionStoreModes run once per mode; the others choose their mode
// themselves.
enum class Mode { registry, files };

// A private home for the store: registry, data folder and program folder in
// a fresh folder, the program folder being the current one.
class OptionStoreTest : public ::testing::Test {
 protected:
  // Has to stay the first member: members are initialised in declaration order, and the paths
  // below are built from this folder.
  TempFolder tmp;
  ScopedEnv config{"XDG_CONFIG_HOME", (tmp / "config").c_str()};
  ScopedEnv data{"XDG_DATA_HOME", (tmp / "data").c_str()};
  // The word noregistry in this variable selects file mode, so a value inherited from the shell
  // must not reach the registry tests.
  ScopedEnv options{"ZXOPTIONS", nullptr};
  std::string program = tmp / "prog";
  // A member only so that the folder is made during initialisation, before the next member enters
  // it. The comma expression yields true whatever makeFolders does, so the flag says nothing about
  // success.
  bool made = (makeFolders(program), true);
  ScopedCurrentFolder here{program};
  TraceCapture trace;

  // The destructor body runs before the members are destroyed, so the store closes while the
  // environment and folders are still in place.
  ~OptionStoreTest() override { ZXregClose(); }

  void open(Mode mode, u32 version = 1) { ZXregOpen("Knallfix", version, mode == Mode::files); }

  std::string appKeyFolder() const { return tmp / "config/knallfix-registry/HKEY_CURRENT_USER/SOFTWARE/Halmberg/Knallfix"; }
  std::string sideFolder() const { return tmp / "data/knallfix-registry/kf/" + PLuserName(); }

  // Uses EXPECT because ASSERT needs a function returning void; after a failure the caller still
  // receives a key.
  PLregKey appKey() const {
    PLregKey key;
    EXPECT_EQ(PLregOpenKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix", &key), PLregOk);
    return key;
  }

  // size goes in as the room in the buffer and comes back as the length of the value. The 8192
  // here is the number that turns up in the expected traces of failed reads.
  static std::string read(const char* subKey, const char* name, u32* type = nullptr) {
    std::string buffer(8192, '\0');
    u32 size = static_cast<u32>(buffer.size());
    if (!ZXregRead(subKey, name, buffer.data(), &size, type)) return "<failed>";
    buffer.resize(size);
    return buffer;
  }

  // Stores exactly the bytes of the string without a terminator: "soft" takes 4 bytes, while
  // std::string("soft", 5) includes the zero.
  static bool write(const char* subKey, const char* name, const std::string& bytes, u32 type = ZXregTypeBinary) {
    return ZXregWrite(subKey, name, bytes.data(), static_cast<u32>(bytes.size()), type);
  }

  // Asks for index 0, 1, 2 and so on until the store returns null; each name is copied before the
  // next call.
  static std::vector<std::string> names(const char* subKey) {
    std::vector<std::string> out;
    for (i32 n = 0; const char* name = ZXregEnum(subKey, n); ++n) out.push_back(name);
    return out;
  }
};

// Bytes run 3, 10, 17 and so on modulo 256. As 7 is odd, the sequence repeats only after 256
// bytes, so shifted or lost data shows up. Byte 219 is the first zero (219 * 7 + 3 = 1536), so the
// long patterns also test embedded zeros.
std::string pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 7 + 3);
  return s;
}

std::string u32Bytes(u32 v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

class OptionStoreModes : public OptionStoreTest, public ::testing::WithParamInterface<Mode> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(BothModes, OptionStoreModes, ::testing::Values(Mode::registry, Mode::files),
                         [](const auto& info) { return info.param == Mode::registry ? "Registry" : "Files"; });

TEST_P(OptionStoreModes, WriteReadEnumerateDelete) {
  open(GetParam());
  ASSERT_TRUE(write(nullptr, "Renderer", std::string("soft", 5), ZXregTypeText));
  ASSERT_TRUE(write("renderInit", "default", "soft"));
  ASSERT_TRUE(write("renderInit", "soft", pattern(40)));
  ASSERT_TRUE(write("inputSig", "p1 up", pattern(61)));

  u32 type = 99;
  EXPECT_EQ(read(nullptr, "Renderer", &type), std::string("soft", 5));
  EXPECT_EQ(type, ZXregTypeText);
  EXPECT_EQ(read(nullptr, "Version", &type), u32Bytes(1));
  EXPECT_EQ(type, ZXregTypeDword);
  EXPECT_EQ(read("renderInit", "soft"), pattern(40));
  EXPECT_EQ(read("RENDERINIT", "Default"), "soft");  // names compare without case
  EXPECT_EQ(read("inputSig", "p1 up"), pattern(61));

  // A shorter value replaces the longer one whole.
  ASSERT_TRUE(write("renderInit", "soft", "ab"));
  EXPECT_EQ(read("renderInit", "soft"), "ab");

  // Names come in name order, not write order: Version was written first, by open. Subkeys such as
  // renderInit are not listed among the root's values.
  EXPECT_EQ(names(nullptr), (std::vector<std::string>{"Renderer", "Version"}));
  EXPECT_EQ(names("renderInit"), (std::vector<std::string>{"default", "soft"}));
  EXPECT_EQ(names("missing"), std::vector<std::string>{});
  EXPECT_EQ(ZXregEnum("renderInit", -1), nullptr);

  EXPECT_TRUE(ZXregDelete("renderInit", "default"));
  EXPECT_FALSE(ZXregDelete("renderInit", "default"));
  EXPECT_EQ(read("renderInit", "default"), "<failed>");
  EXPECT_EQ(names("renderInit"), (std::vector<std::string>{"soft"}));
  EXPECT_EQ(read("missing", "value"), "<failed>");
}

TEST_P(OptionStoreModes, ValueOverTheInlineLimitRoundTrips) {
  open(GetParam());
  std::string big = pattern(4096);
  ASSERT_TRUE(write("Interpreter", "snap", big));
  u32 type = 0;
  EXPECT_EQ(read("Interpreter", "snap", &type), big);
  EXPECT_EQ(type, ZXregTypeBinary);
  EXPECT_EQ(names("Interpreter"), std::vector<std::string>{"snap"});

  // The side file's name joins program, subkey and value with hyphens; for root values the subkey
  // part is "!root".
  std::string side = sideFolder() + "/Knallfix-Interpreter-snap";
  if (GetParam() == Mode::registry) {
    // The side file holds type, size and data; the registry its path.
    EXPECT_EQ(readFile(side), u32Bytes(3) + u32Bytes(4096) + big);
    PLregKey key;
    ASSERT_EQ(PLregOpenKey(appKey(), "Interpreter", &key), PLregOk);
    char path[512];
    u32 size = sizeof path;
    ASSERT_EQ(PLregQueryValue(key, "snap", &type, path, &size), PLregOk);
    // PLregNone marks a value that holds a path. The real type sits in the side file, which is why
    // the read above still reported binary.
    EXPECT_EQ(type, PLregNone);
    EXPECT_EQ(std::string(path, size), side + std::string(1, '\0'));
  } else {
    // File mode has no inline limit, and its header puts the size before the type, the reverse of
    // a side file.
    EXPECT_EQ(readFile(program + "/Knallfix/Interpreter.regdir/snap.regdat"), u32Bytes(4096) + u32Bytes(3) + big);
    EXPECT_FALSE(fileExists(side));
  }

  EXPECT_TRUE(ZXregDelete("Interpreter", "snap"));
  EXPECT_EQ(read("Interpreter", "snap"), "<failed>");
  // Deleting the last side file also removes the user's folder and the kf folder above it.
  EXPECT_FALSE(fileExists(tmp / "data/knallfix-registry/kf"));
}

TEST_P(OptionStoreModes, ReadIntoTooSmallABufferFailsAndLeavesItAlone) {
  open(GetParam());
  ASSERT_TRUE(write(nullptr, "small", pattern(200)));
  ASSERT_TRUE(write(nullptr, "big", pattern(4096)));
  // In registry mode the 200 byte value is read from the registry and the 4096 byte one from a
  // side file, so both read paths meet a buffer that is too small.
  for (auto [name, room] : {std::pair{"small", 100u}, {"big", 2048u}}) {
    trace.clear();
    std::string buffer(room, '\xAA');
    u32 size = room, type = 99;
    EXPECT_FALSE(ZXregRead(nullptr, name, buffer.data(), &size, &type)) << name;
    EXPECT_EQ(buffer, std::string(room, '\xAA')) << name;
    EXPECT_EQ(size, room) << name;
    EXPECT_EQ(type, 99u) << name;
    if (GetParam() == Mode::registry) {
      std::string stored = std::strcmp(name, "small") == 0 ? "200" : "4096";
      EXPECT_TRUE(trace.has("$$$ reg read " + std::string(name) + " failed: " + stored + " byte, code 000000ea\n"))
          << name;
    }
  }
}

TEST_F(OptionStoreTest, RegdatFileHoldsSizeTypeAndData) {
  open(Mode::files);
  ASSERT_TRUE(write("renderInit", "default", "abc"));
  // The explicit length is needed because the literal contains zeros. Size and type are both 3
  // here, so this check cannot tell their order; the 4096 byte round trip does.
  EXPECT_EQ(readFile(program + "/Knallfix/renderInit.regdir/default.regdat"),
            std::string("\3\0\0\0\3\0\0\0abc", 11));
  EXPECT_EQ(readFile(program + "/Knallfix/Version.regdat"), std::string("\4\0\0\0\4\0\0\0\1\0\0\0", 12));
  EXPECT_FALSE(fileExists(tmp / "config"));
}

TEST_F(OptionStoreTest, OpenWritesVersionAsDwordInTheRegistry) {
  // Four different bytes make the stored order visible: lowest first, 07 03 02 01.
  open(Mode::registry, 0x01020307);
  u32 type = 0;
  char bytes[8];
  u32 size = sizeof bytes;
  ASSERT_EQ(PLregQueryValue(appKey(), "Version", &type, bytes, &size), PLregOk);
  EXPECT_EQ(type, PLregDword);
  EXPECT_EQ(std::string(bytes, size), "\7\3\2\1");
  EXPECT_FALSE(fileExists(program + "/Knallfix"));
}

TEST_F(OptionStoreTest, NoregistryInTheOptionsChoosesFileMode) {
  ScopedEnv words("ZXOPTIONS", "nosound noregistry");
  ZXregOpen("Knallfix", 1);
  EXPECT_TRUE(write("renderInit", "default", "soft"));
  EXPECT_EQ(listTree(program), (std::vector<std::string>{"Knallfix", "Knallfix/Version.regdat",
                                                         "Knallfix/renderInit.regdir",
                                                         "Knallfix/renderInit.regdir/default.regdat"}));
  EXPECT_FALSE(fileExists(tmp / "config"));
}

TEST_F(OptionStoreTest, TruncatedFilesFailCleanly) {
  open(Mode::files);
  ASSERT_TRUE(write("renderInit", "default", "abcdef"));
  std::string path = program + "/Knallfix/renderInit.regdir/default.regdat";
  std::string whole = readFile(path);
  // The whole file is 14 bytes, 8 of header and 6 of data. Lengths 0 and 3 cut the size, 7 cuts
  // the type, 8 leaves no data and 13 lacks one byte.
  for (size_t keep : {0u, 3u, 7u, 8u, 13u}) {
    writeFile(path, whole.substr(0, keep));
    std::string buffer(16, '-');
    u32 size = 16;
    EXPECT_FALSE(ZXregRead("renderInit", "default", buffer.data(), &size)) << keep;
    EXPECT_EQ(buffer, std::string(16, '-')) << keep;
    EXPECT_EQ(size, 16u) << keep;
  }

  // A side file cut short in registry mode fails as well.
  ZXregOpen("Knallfix", 1, false);
  ASSERT_TRUE(write(nullptr, "big", pattern(3000)));
  std::string side = sideFolder() + "/Knallfix-!root-big";
  writeFile(side, readFile(side).substr(0, 1000));
  trace.clear();
  EXPECT_EQ(read(nullptr, "big"), "<failed>");
  // The count traced is the room offered by read, 8192, not the 3000 bytes that were stored.
  EXPECT_TRUE(trace.has("$$$ reg read big failed: 8192 byte, code 000003f7\n"));
}

TEST_F(OptionStoreTest, RegistryModeFindsValuesThatExistOnlyAsFiles) {
  open(Mode::files);
  ASSERT_TRUE(write("renderInit", "default", "soft"));
  open(Mode::registry);
  trace.clear();
  EXPECT_EQ(read("renderInit", "default"), "soft");
  // The registry is asked first and its miss is traced, even though the read then succeeds from
  // the file.
  EXPECT_TRUE(trace.has("$$$ reg read default failed: 8192 byte, code 00000002\n"));

  // Deleting in registry mode removes the file too, and its emptied folder.
  ASSERT_TRUE(write("renderInit", "default", "d3d"));
  EXPECT_TRUE(ZXregDelete("renderInit", "default"));
  EXPECT_FALSE(fileExists(program + "/Knallfix/renderInit.regdir"));
  // Had the file survived the deletion, this read would fall back to it and return "soft" again.
  EXPECT_EQ(read("renderInit", "default"), "<failed>");
}

TEST_F(OptionStoreTest, SideFilesAreTidiedAndOnlyOursAreFollowed) {
  open(Mode::registry);
  // 2048 bytes still go into the registry itself.
  ASSERT_TRUE(write(nullptr, "edge", pattern(2048)));
  EXPECT_FALSE(fileExists(sideFolder() + "/Knallfix-!root-edge"));
  ASSERT_TRUE(write(nullptr, "edge", pattern(2049)));
  EXPECT_TRUE(fileExists(sideFolder() + "/Knallfix-!root-edge"));

  std::string side = sideFolder() + "/Knallfix-!root-big";
  ASSERT_TRUE(write(nullptr, "big", pattern(3000)));
  ASSERT_TRUE(fileExists(side));
  // A small value in its place leaves no side file behind.
  ASSERT_TRUE(write(nullptr, "big", "small"));
  EXPECT_FALSE(fileExists(side));
  EXPECT_EQ(read(nullptr, "big"), "small");

  ASSERT_TRUE(write(nullptr, "big", pattern(3000)));
  // Removes the file behind the store's back, so the registry still holds a path that leads
  // nowhere.
  std::remove(side.c_str());
  trace.clear();
  EXPECT_EQ(read(nullptr, "big"), "<failed>");
  EXPECT_TRUE(trace.has("$$$ reg read big failed: " + side + " not found\n"));

  // A value that points at a file elsewhere is neither read nor deleted.
  std::string victim = tmp / "victim";
  // Laid out like a proper side file (type 3, size 4, four bytes), so the read can fail only
  // because of where the file lies.
  writeFile(victim, std::string("\3\0\0\0\4\0\0\0data", 12));
  ASSERT_EQ(PLregSetValue(appKey(), "planted", PLregNone, victim.c_str(), static_cast<u32>(victim.size() + 1)),
            PLregOk);
  trace.clear();
  EXPECT_EQ(read(nullptr, "planted"), "<failed>");
  EXPECT_TRUE(trace.has("$$$ reg read planted failed: " + victim + " not found\n"));
  // Succeeds because the registry value itself is removed; the file it names stays.
  EXPECT_TRUE(ZXregDelete(nullptr, "planted"));
  EXPECT_TRUE(fileExists(victim));
}

TEST_F(OptionStoreTest, FailedWritesAreTraced) {
  open(Mode::registry);
  trace.clear();
  EXPECT_FALSE(write(nullptr, "../x", "abcd"));
  EXPECT_TRUE(trace.has("$$$ reg write ../x failed: 4 byte, code 00000057\n"));

  // The registry value of a side file cannot be stored where a folder has its name.
  makeFolders(appKeyFolder() + "/snap.value");
  EXPECT_FALSE(write(nullptr, "snap", pattern(4096)));
  // The traced size is that of the caller's data, not of the path that was to go into the
  // registry.
  EXPECT_TRUE(trace.has("$$$ reg write (x) snap failed: 4096 byte, code 000003f8\n"));

  // No side folder can be made when the data folder is a file.
  writeFile(tmp / "file", "");
  // Set after open, yet the trace below expects the new path: the data folder is looked up when
  // writing, not remembered from opening.
  ScopedEnv fileAsData("XDG_DATA_HOME", (tmp / "file").c_str());
  EXPECT_FALSE(write(nullptr, "other", pattern(4096)));
  EXPECT_TRUE(trace.has("$$$ reg write (x) failed: " + tmp / "file/knallfix-registry/kf/" + PLuserName() +
                        "/Knallfix-!root-other\n"));
}

TEST_F(OptionStoreTest, WithoutARootKeyWritesFailAndReadsUseTheFiles) {
  open(Mode::files);
  ASSERT_TRUE(write(nullptr, "Renderer", "soft"));
  // Works because file mode never created the config folder; a plain file in its place keeps the
  // registry from having a root.
  writeFile(tmp / "config", "not a folder");
  open(Mode::registry);
  trace.clear();
  EXPECT_FALSE(write(nullptr, "Renderer", "d3d"));
  EXPECT_TRUE(trace.has("$$$ reg write Renderer failed: 3 byte, code 00000006\n"));
  // The failed write did not fall back to the files, so the old value is still there.
  EXPECT_EQ(read(nullptr, "Renderer"), "soft");
  // Enumeration has no such fallback here: it returns null although Renderer and Version exist as
  // files.
  EXPECT_EQ(ZXregEnum(nullptr, 0), nullptr);
}

TEST_P(OptionStoreModes, NamesThatWouldLeaveTheirFolderAreRefused) {
  open(GetParam());
  // Taken after open, which writes Version itself; otherwise the comparison at the end would fail.
  std::vector<std::string> before = listTree(tmp.path());
  const std::pair<const char*, const char*> bad[] = {
      {"..", "x"}, {"a/b", "x"}, {"a\\b", "x"}, {".", "x"}, {"", "x"},
      {nullptr, "../x"}, {nullptr, "a/b"}, {nullptr, "a\\b"}, {nullptr, ".."}, {nullptr, ""}, {nullptr, nullptr}};
  for (auto [subKey, name] : bad) {
    EXPECT_FALSE(write(subKey, name, "abcd")) << (subKey ? subKey : "-") << " " << (name ? name : "-");
    // 3000 bytes would need a side file in registry mode, so the names must be refused on that
    // path too.
    EXPECT_FALSE(write(subKey, name, pattern(3000)));
    EXPECT_EQ(read(subKey, name), "<failed>");
    EXPECT_FALSE(ZXregDelete(subKey, name));
  }
  EXPECT_EQ(ZXregEnum("..", 0), nullptr);
  EXPECT_EQ(listTree(tmp.path()), before);
}

// Entry names, the load trace, bitused.txt and master.log.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resources/archive_format.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/name_directory.h"
#include "tests/support/resource_test_env.h"

using kftest::textEntry;

namespace {

// Each test writes small archives into its own folder, scans them and loads entries by id, then
// checks the names found, the captured trace lines or the text files written beside the archives.
// The index is built by the scan, so whatever it must notice, such as bitused.txt, has to be in
// the folder first. Resource state is global: it is reset before each test and dropped again
// afterwards, while the folder still exists.
class Names : public ::testing::Test {
 protected:
  void SetUp() override { kftest::resetResources(); }
  void TearDown() override { ZXbitReset(); }
  kftest::ArchiveFolder dir;
};

// Entry 0x11 has no name on purpose, so lookups and logs meet a gap between two named entries.
// Entry 0x12 has type 1, which the type query reads back.
bitpack::Archive named() {
  bitpack::Archive a;
  a.shortHeader = true;
  a.entries = {textEntry(0x10, "one", 0, 0, "texts/one"), textEntry(0x11, "two"),
               textEntry(0x12, "three", 1, 0, "texts/three")};
  return a;
}

// Position of the name table in an archive written with the short header.
size_t nameTableAt(const bitpack::Bytes& bytes) {
  // The count sits at byte 6 and the 17-byte records start at byte 10, so record 2 is read at 10 +
  // 34 = 44. A result of 0 means that no record has the name table's id.
  u32 count = ZXbitFormat::readU32(bytes.data() + 6);
  for (u32 k = 0; k < count; ++k) {
    ZXbitFormat::Record r = ZXbitFormat::parseRecord(bytes.data() + 10 + 17 * k);
    if (r.id == ZXbitFormat::nameTableId) return r.offset;
  }
  return 0;
}

TEST_F(Names, NamesComeFromTheEntrysArchiveAndShowInTheLoadTrace) {
  dir.writeArchive("a.bit", named());
  bitpack::Archive plain;
  plain.entries = {textEntry(0x20, "no names here")};
  dir.writeArchive("b.bit", plain);
  ZXbitScan("*.bit");
  EXPECT_STREQ(ZXbitName(0x10), "texts/one");
  EXPECT_STREQ(ZXbitName(0x12), "texts/three");
  EXPECT_EQ(ZXbitName(0x11), nullptr);  // not listed
  EXPECT_EQ(ZXbitName(0x20), nullptr);  // its archive has no table
  EXPECT_EQ(ZXbitName(0x99), nullptr);  // no such entry

  kftest::TraceCapture trace;
  ZXbitLoad(0x10, 0, 1, 11);  // not traced: the trace is off
  ZXbitSetTrace(1);
  ZXbitLoad(0x10, 0, 1, 11);  // cached: not traced
  ZXbitLoad(0x11, 0, 1, 11);
  // Variant 5 is cached apart from variant 0, so this load is traced although 0x10 is already in
  // the cache.
  ZXbitLoad(0x10, 5, 1, 11);  // a variant is shown without the name
  u32 type, version;
  ZXbitEntryType(0x12, 0, &type, &version);
  ZXbitEntryType(0x12, 0, &type, nullptr);  // without a version output: not traced
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"bit load 00000000.00000011\n", "bit load 00000005.00000010\n",
                                                     "bit load 00000000.00000012 (type) [texts/three]\n"}));
  EXPECT_EQ(type, 1u);
  EXPECT_EQ(version, 11u);
}

TEST_F(Names, BitusedListsTheUsedEntriesOnceInAscendingOrder) {
  dir.writeArchive("a.bit", named());
  dir.writeText("BitUsed.txt", "");  // found without regard to case
  ZXbitScan("*.bit");
  ZXbitLoad(0x12, 0, 1, 11);
  ZXbitLoad(0x10, 0, 1, 11);
  ZXbitLoad(0x12, 7, 1, 11);
  // Asking for the type counts as use, even with no outputs: 00000011 is in the list without ever
  // being loaded.
  ZXbitEntryType(0x11, 0, nullptr, nullptr);
  ZXbitLoad(0x4444, 0, 4, 12);  // missing: a placeholder, not used
  ZXbitWriteUsed();
  EXPECT_EQ(dir.read("BitUsed.txt"), "- 00000000-ffffffff\n+ 00000010\n+ 00000011\n+ 00000012\n");
}

TEST_F(Names, WithoutBitusedAtStartNothingIsRecorded) {
  dir.writeArchive("a.bit", named());
  ZXbitScan("*.bit");
  ZXbitLoad(0x10, 0, 1, 11);
  dir.writeText("bitused.txt", "untouched");  // too late: the index was built without it
  ZXbitWriteUsed();
  EXPECT_EQ(dir.read("bitused.txt"), "untouched");
}

TEST_F(Names, MasterLogListsEntriesTakenFromUnprotectedArchivesBesideAProtectedOne) {
  std::filesystem::create_directories(dir.file("p"));
  bitpack::Archive guarded;
  guarded.entries = {textEntry(0x1, "guarded")};
  dir.writeArchive("p/guarded.bit", guarded);
  dir.writeArchive("open.bit", named());
  ZXbitScan("open.bit");
  ZXbitLoad(0x10, 0, 1, 11);
  EXPECT_FALSE(std::filesystem::exists(dir.file("master.log"))) << "no protected archive yet";

  // The leading ! marks the archives as protected. Entry 0x10 was loaded before this scan and so
  // stays out of the log.
  ZXbitScan("!p/*.bit");
  ZXbitLoad(0x1, 0, 1, 11);
  ZXbitLoad(0x12, 0, 1, 11);
  ZXbitEntryType(0x11, 0, nullptr, nullptr);
  // Lines follow the order of use, not the ids. Entry 0x1 comes from the protected archive and is
  // left out.
  EXPECT_EQ(dir.read("master.log"), "+00000012 ; texts/three\n+00000011 ; \n");
}

TEST_F(Names, DamagedNameTables) {
  bitpack::Bytes bytes = bitpack::buildArchive(named());
  size_t table = nameTableAt(bytes);
  bitpack::Bytes unterminated = bytes;
  std::fill_n(unterminated.begin() + static_cast<std::ptrdiff_t>(table + 4 + 4), 256, 'x');  // first name
  dir.write("a.bit", unterminated);
  ZXbitScan("a.bit");
  kftest::TraceCapture trace;
  EXPECT_EQ(ZXbitName(0x10), nullptr);
  EXPECT_STREQ(ZXbitName(0x12), "texts/three");
  EXPECT_TRUE(trace.has("$$$ name of entry 00000010 in " + dir.archivePath("a.bit") +
                        " does not end in its record\n"));

  bitpack::Bytes overlong = bytes;
  ZXbitFormat::writeU32(overlong.data() + table, 0x00FFFFFF);
  dir.write("b.bit", overlong);
  // Both archives hold the same ids, so the index of a.bit has to go before b.bit is scanned.
  kftest::resetResources();
  ZXbitScan("b.bit");
  // The damaged length ends the program, so the lookup runs in a child process.
  EXPECT_EXIT(ZXbitName(0x10), testing::ExitedWithCode(250), "File .*/b\\.bit damaged");
}

}  // namespace

// Resource archives: discovery, both header forms, appended archives, the
// index with its duplicate rule, damaged archives and the providers.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "engine/resources/name_directory.h"
#include "engine/resources/providers.h"
#include "tests/support/resource_test_env.h"

using kftest::cachedText;
using kftest::textEntry;

namespace {

// Each test starts on freshly reset resources. The folder is a member, so it is destroyed after
// TearDown and the archive files stay in place until ZXbitReset has run.
class Archives : public ::testing::Test {
 protected:
  void SetUp() override { kftest::resetResources(); }
  void TearDown() override { ZXbitReset(); }
  std::string load(u32 id) { return cachedText(ZXbitLoad(id, 0, ZXbitAnyType, ZXbitAnyVersion)); }
  kftest::ArchiveFolder dir;
};

bitpack::Archive archiveOf(std::vector<bitpack::Entry> entries, bool shortHeader = false) {
  bitpack::Archive a;
  a.shortHeader = shortHeader;
  a.entries = std::move(entries);
  return a;
}

struct DuplicateCase {
  const char* name;
  u32 firstPrecedence, secondPrecedence;
  bool firstProtected;
  bool sameArchive;
  const char* winner;
  const char* verdict;
};

TEST_F(Archives, DuplicateIdsFollowPrecedenceThenDiscoveryThenProtection) {
  const DuplicateCase cases[] = {
      {"larger later wins", 5, 7, false, false, "second", "use left"},
      {"smaller later loses", 7, 5, false, false, "first", "keep right"},
      {"equal keeps the first found", 5, 5, false, false, "first", "keep right"},
      {"protected is never replaced", 1, 9, true, false, "first", "use right (mprotect)"},
      {"within one archive: larger wins", 1, 2, false, true, "second", "use left"},
      {"within one archive: equal keeps first", 2, 2, false, true, "first", "keep right"},
  };
  constexpr u32 id = 0x1234abcd;
  for (const DuplicateCase& c : cases) {
    SCOPED_TRACE(c.name);
    kftest::resetResources();
    // Separate folders let two scans fix the order of discovery: p is scanned before q, so the
    // entry called first is also found first.
    std::filesystem::create_directories(dir.file("p"));
    std::filesystem::create_directories(dir.file("q"));
    bitpack::Entry first = textEntry(id, "first", 0, c.firstPrecedence);
    bitpack::Entry second = textEntry(id, "second", 2, c.secondPrecedence);
    if (c.sameArchive) {
      // Inside one archive the record order takes the place of the scan order. The folder q stays
      // empty, so the second scan adds nothing.
      dir.writeArchive("p/one.bit", archiveOf({first, second}));
    } else {
      dir.writeArchive("p/a.bit", archiveOf({first}));
      dir.writeArchive("q/b.bit", archiveOf({second}, true));
    }
    // A leading ! marks what the pattern finds as protected. In that case precedence 9 still loses
    // to 1.
    ZXbitScan(c.firstProtected ? "!p/*.bit" : "p/*.bit");
    ZXbitScan("q/*.bit");
    // The capture starts after both scans, so the duplicate line has to come from the load that
    // follows.
    kftest::TraceCapture trace;
    EXPECT_EQ(load(id), c.winner);
    std::string older = dir.archivePath(c.sameArchive ? "p/one.bit" : "p/a.bit");
    std::string newer = dir.archivePath(c.sameArchive ? "p/one.bit" : "q/b.bit");
    char expected[600];
    // The two pairs run in opposite order: precedences are older/newer, paths newer/older. The
    // first case gives 00000005/00000007 with q/b.bit on the left and p/a.bit on the right, so
    // "use left" means that the later entry won and "keep right" that the earlier one stayed.
    std::snprintf(expected, sizeof expected, "bit %08x dup: %08x/%08x [%s/%s] %s\n", id, c.firstPrecedence,
                  c.secondPrecedence, newer.c_str(), older.c_str(), c.verdict);
    ASSERT_FALSE(trace.lines().empty());
    EXPECT_EQ(trace.lines()[0], expected);
    // The archives are unregistered before their files go, and both folders are removed so that
    // the next case finds just its own archives.
    ZXbitReset();
    std::filesystem::remove_all(dir.file("p"));
    std::filesystem::remove_all(dir.file("q"));
  }
}

TEST_F(Archives, ThreeRecordsOfOneIdTraceInRecordOrderAgainstTheCurrentWinner) {
  // With precedences 1, 3, 2, y first beats x. Then z is held against y and not against x: 2 loses
  // to 3, though it would have beaten 1. Three records thus give two trace lines.
  dir.writeArchive("a.bit", archiveOf({textEntry(7, "x", 0, 1), textEntry(7, "y", 0, 3), textEntry(7, "z", 0, 2)}));
  ZXbitScan("*.bit");
  kftest::TraceCapture trace;
  EXPECT_EQ(load(7), "y");
  ASSERT_EQ(trace.lines().size(), 2u);
  EXPECT_NE(trace.lines()[0].find("dup: 00000001/00000003"), std::string::npos);
  EXPECT_NE(trace.lines()[0].find("use left"), std::string::npos);
  EXPECT_NE(trace.lines()[1].find("dup: 00000003/00000002"), std::string::npos);
  EXPECT_NE(trace.lines()[1].find("keep right"), std::string::npos);
}

// Entries of every packing method, with names, a type header and a second
// entry behind the first, so that every position the index holds is used.
bitpack::Archive everyMethod(bool shortHeader) {
  bitpack::Archive a;
  a.shortHeader = shortHeader;
  // The long form gets offsets in units of 16, three spare slots and a bitmap; the short form
  // counts offsets in single bytes and has neither extra.
  a.offsetUnit = shortHeader ? 1 : 16;
  a.spareSlots = shortHeader ? 0 : 3;
  a.bitmapBits = shortHeader ? 0 : 13;
  std::string text = "The quick brown fox jumps over the lazy dog. ";
  for (u8 m = 0; m <= 4; ++m) {
    // Each text is 45 + 45 + 40 + 45 = 175 bytes: a repeated sentence and a run of 40 equal
    // letters. The letter depends on the method, so a mixed-up entry shows.
    bitpack::Entry e = textEntry(0x100u + m, text + text + std::string(40, static_cast<char>('a' + m)) + text, m, 0,
                                 "entry/" + std::to_string(m));
    e.typeHeader = {m, 0xAA, 0xBB};
    a.entries.push_back(e);
  }
  return a;
}

void expectEveryMethod() {
  for (u8 m = 0; m <= 4; ++m) {
    SCOPED_TRACE(m);
    const u8* e = ZXbitLoad(0x100u + m, 0, 1, 11);
    // 12 bytes of head, 3 of type header and 175 of text make 190. This is asserted first because
    // the reads below rely on that length.
    ASSERT_EQ(ZXmemSize(e), 12u + 3u + 45u * 3u + 40u);
    EXPECT_EQ(e[12], m);
    EXPECT_EQ(e[14], 0xBB);
    // Skips the type header, then two sentences of 45 characters, and so lands on the run at 90.
    EXPECT_EQ(cachedText(e, 3).substr(90, 40), std::string(40, static_cast<char>('a' + m)));
    EXPECT_STREQ(ZXbitName(0x100u + m), ("entry/" + std::to_string(m)).c_str());
  }
}

TEST_F(Archives, BothHeaderFormsAndAppendedArchivesAtANonZeroBase) {
  // The hosts are 1000 and 777 bytes long, neither a multiple of 16. An offset in units of 16
  // therefore finds its entry when counted from the archive's base, but not from the start of the
  // file.
  bitpack::Bytes windowsProgram(1000, 0x90);
  windowsProgram[0] = 'M';
  windowsProgram[1] = 'Z';
  bitpack::Bytes elfProgram = {0x7F, 'E', 'L', 'F', 2, 1, 1, 0};
  elfProgram.resize(777, 0);
  struct Form {
    const char* name;
    bool shortHeader;
    const bitpack::Bytes* host;
  };
  const Form forms[] = {{"long", false, nullptr},         {"short", true, nullptr},
                        {"long behind MZ", false, &windowsProgram}, {"short behind MZ", true, &windowsProgram},
                        {"long behind ELF", false, &elfProgram}};
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    // Every form reuses the name game.bit, so the previous registration is dropped before the file
    // changes.
    kftest::resetResources();
    bitpack::Bytes archive = bitpack::buildArchive(everyMethod(f.shortHeader));
    dir.write("game.bit", f.host ? bitpack::appendArchive(*f.host, archive) : archive);
    ZXbitScan("*.bit");
    ASSERT_EQ(ZXbitArchiveCount(), 1);
    EXPECT_EQ(ZXbitArchiveAt(0).base, f.host ? f.host->size() : 0u);
    EXPECT_EQ(ZXbitIndexCount(), 5u);
    expectEveryMethod();
  }
}

TEST_F(Archives, ShortHeaderOffsetZeroPointsAtTheArchivesOwnMagic) {
  bitpack::Bytes bytes = bitpack::buildArchive(archiveOf({textEntry(0x55, "abc")}, true));
  ZXbitFormat::writeU32(bytes.data() + ZXbitFormat::shortHeaderSize + 4, 0);  // record 0's offset
  dir.write("a.bit", bytes);
  ZXbitScan("*.bit");
  u32 type = 0, version = 0;
  ZXbitEntryType(0x55, 0, &type, &version);
  EXPECT_EQ(type, u32{'I'});
  EXPECT_EQ(version, u32{'T'});
}

TEST_F(Archives, DiscoverySkipsWhatIsNoArchiveAndRegistersEachFileOnce) {
  dir.writeArchive("one.bit", archiveOf({textEntry(1, "one")}));
  dir.writeArchive("TWO.BIT", archiveOf({textEntry(2, "two")}, true));
  dir.writeText("notes.bit", "just text");
  dir.writeText("program.bit", "MZ without a trailer, only the end: 12345678");
  std::filesystem::create_directories(dir.file("folder.bit"));
  ZXbitScan("*.bit");
  // The leading ! asks for protection, but the file is already known: the count stays at 2 and the
  // first registration remains unprotected.
  ZXbitScan(("!" + dir.path() + "/one.bit").c_str());  // the same file again, by another pattern
  EXPECT_EQ(ZXbitArchiveCount(), 2);
  EXPECT_FALSE(ZXbitArchiveAt(0).isProtected);
  EXPECT_EQ(ZXbitArchiveAt(0).path, dir.archivePath("one.bit"));
  EXPECT_EQ(ZXbitArchiveAt(1).path, dir.archivePath("two.bit"));  // kept in lower case
  EXPECT_TRUE(ZXbitExists(1, 0));
  EXPECT_TRUE(ZXbitExists(2, 0));
  EXPECT_FALSE(ZXbitExists(3, 0));
}

// The game's archive missing, empty, a folder, plain text or a link to
// itself: the crash of the first entry it should have held names the file
// and why it was left out.
TEST_F(Archives, TheCrashOfAMissingEntryNamesTheArchiveLeftOutAndWhy) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    const char* names;
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}, "no file \\*\\.bit"},
      {"empty", [](const std::string& p) { kftest::writeFile(p, ""); }, "knallfix\\.bit is empty"},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
       "knallfix\\.bit is not a regular file"},
      {"text", [](const std::string& p) { kftest::writeFile(p, "just text"); }, "knallfix\\.bit is no resource archive"},
      {"a link to itself", [](const std::string& p) { std::filesystem::create_symlink("knallfix.bit", p); },
       "knallfix\\.bit cannot be opened: Too many levels of symbolic links"},
  };
  kftest::ScopedCurrentFolder here(dir.path());
  for (const Case& c : cases) {
    ZXbitReset();
    // Clears what the previous case left, be it a file, a folder or a link. remove_all takes a
    // link itself and not its target, and accepts that nothing is there.
    std::filesystem::remove_all(dir.file("knallfix.bit"));
    c.make(dir.file("knallfix.bit"));
    ZXbitScan("*.bit");
    EXPECT_EQ(ZXbitArchiveCount(), 0) << c.what;
    // The load ends the process with code 250, so EXPECT_EXIT runs it in a child process and
    // matches the pattern against its error output.
    EXPECT_EXIT(ZXbitLoad(0xa000fb60, 0, ZXbitTypeSprite, ZXbitVersionSprite), testing::ExitedWithCode(250),
                std::string("BIT entry #00000000\\.a000fb60 not found .*: .*") + c.names)
        << c.what;
  }
}

TEST_F(Archives, FrameOneOfEveryTextureAnimationAlwaysExists) {
  // No archive has been scanned, so the answer comes from the id alone. Ending in 02 instead of
  // 01, or setting bit 16 as in 0x80014201, makes the entry missing.
  EXPECT_TRUE(ZXbitExists(0x80000001, 0));
  EXPECT_TRUE(ZXbitExists(0x80004201, 0));
  EXPECT_FALSE(ZXbitExists(0x80004202, 0));
  EXPECT_FALSE(ZXbitExists(0x80014201, 0));
}

TEST_F(Archives, DamagedArchivesAreRefusedWithoutACrash) {
  bitpack::Bytes good = bitpack::buildArchive(everyMethod(false));
  bitpack::Bytes goodShort = bitpack::buildArchive(everyMethod(true));
  auto patched = [](bitpack::Bytes b, size_t at, u32 value) {
    ZXbitFormat::writeU32(b.data() + at, value);
    return b;
  };
  auto cut = [](bitpack::Bytes b, size_t n) {
    b.resize(n);
    return b;
  };
  // The host is just 4 bytes long, so a trailer base of 1 points inside it. The base field lies 8
  // bytes before the end of the file.
  bitpack::Bytes appended = bitpack::appendArchive(bitpack::Bytes{'M', 'Z', 0, 0}, goodShort);
  // A count of 0xFFFFFFF0 times the record size overflows 32 bits, so the size check has to
  // survive that. A count of 10 is small but still exceeds the 5 used and 3 spare slots.
  const struct {
    const char* name;
    bitpack::Bytes bytes;
  } cases[] = {
      {"records cut off", cut(good, 60)},
      {"short header records cut off", cut(goodShort, 40)},
      {"huge record count", patched(good, 10, 0xFFFFFFF0u)},
      {"count above the slots", patched(good, 10, 10)},
      {"huge slot count", patched(good, 6, 0x7FFFFFFFu)},
      {"huge bitmap", patched(good, 18, 0xFFFFFFFFu)},
      {"huge short count", patched(goodShort, 6, 0x10000000u)},
      {"trailer base past the end", patched(appended, appended.size() - 8, 0x7FFFFFFFu)},
      {"trailer base inside the host", patched(appended, appended.size() - 8, 1)},
      {"only a magic", bitpack::Bytes{'B', 'I', 'T', 'P', 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kftest::resetResources();
    dir.write("bad.bit", c.bytes);
    kftest::TraceCapture trace;
    ZXbitScan("*.bit");
    EXPECT_EQ(ZXbitIndexCount(), 0u);
    EXPECT_FALSE(ZXbitExists(0x100, 0));
    EXPECT_TRUE(trace.has("$$$ BIT file " + dir.archivePath("bad.bit") +
                          " is damaged: its header or record table does not fit in the file\n"));
  }
}

// Serves id 0x77 from the cache, counts the questions it gets.
struct ProviderLog {
  // Holds name:operation in call order. It is global because the providers are plain functions
  // without state of their own.
  std::vector<std::string> calls;
} g_log;

// Returning 0 passes the question on. An existence question is answered with 1, a load with the
// address of the cached entry cast to the same integer type.
ZSword earlyProvider(ZXbitQuery& q) {
  g_log.calls.push_back("early:" + std::to_string(q.operation));
  if (q.operation == ZXbitOpExists && q.id == 0x77) return 1;
  if (q.operation == ZXbitOpLoad && q.id == 0x77) {
    // Asking for an entry from inside a provider reaches only the later ones.
    EXPECT_TRUE(ZXbitExists(0x78, 1));
    // One byte of data follows the 12 byte head. Head length, type 1 and version 11 are filled in
    // to match what the test asks for.
    u8* data = ZXmemAlloc(13, q.id, q.variant);
    std::memset(data, 0, 13);
    data[0] = 12;
    data[1] = 1;
    data[2] = 11;
    data[12] = 'p';
    return reinterpret_cast<ZSword>(data);
  }
  return 0;
}

ZSword lateProvider(ZXbitQuery& q) {
  g_log.calls.push_back("late:" + std::to_string(q.operation));
  return q.operation == ZXbitOpExists && q.id == 0x78 ? 1 : 0;
}

TEST_F(Archives, ProvidersRunInPriorityOrderAndHearOfLoads) {
  g_log.calls.clear();
  // Registered against the order of their numbers: the lower number is asked first, whichever came
  // first here.
  ZXbitAddProvider(9990, lateProvider);
  ZXbitAddProvider(10, earlyProvider);
  dir.writeArchive("a.bit", archiveOf({textEntry(0x10, "archived")}));
  ZXbitScan("*.bit");

  EXPECT_TRUE(ZXbitExists(0x77, 1));
  EXPECT_FALSE(ZXbitExists(0x10, 1));  // providers only
  EXPECT_TRUE(ZXbitExists(0x10, 0));
  g_log.calls.clear();
  EXPECT_EQ(cachedText(ZXbitLoad(0x77, 0, 1, 11)), "p");
  // The load, the later provider asked from inside it, then every provider told.
  EXPECT_EQ(g_log.calls, (std::vector<std::string>{"early:1", "late:0", "early:4", "late:4"}));
  g_log.calls.clear();
  EXPECT_EQ(load(0x10), "archived");
  // Neither provider serves 0x10, so both are asked to load it (1) before the archive does, and
  // both then hear of it (4). For 0x77 the early provider's answer kept late:1 from happening.
  EXPECT_EQ(g_log.calls, (std::vector<std::string>{"early:1", "late:1", "early:4", "late:4"}));
}

}  // namespace

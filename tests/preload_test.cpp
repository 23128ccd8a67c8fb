// The preload list: insertion order, kinds, texture animations, the run that
// grows the list with the entries an entry refers to, and its summary.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_references.h"
#include "engine/resources/entry_types.h"
#include "engine/resources/preload.h"
#include "tests/support/resource_test_env.h"

using bitpack::Bytes;

namespace {

constexpr u32 unknown = ZXbitKindUnknown;

// A record of words, written at word positions.
struct Words {
  std::vector<u32> w;
  explicit Words(size_t n) : w(n, 0) {}
  Words& set(size_t at, u32 v) {
    if (at >= w.size()) w.resize(at + 1, 0);
    w[at] = v;
    return *this;
  }
  Bytes bytes() const {
    Bytes b(w.size() * 4);
    for (size_t i = 0; i < w.size(); ++i) ZXbitFormat::writeU32(b.data() + 4 * i, w[i]);
    return b;
  }
};

bitpack::Entry entry(u32 id, u32 type, u32 version, Bytes data) {
  bitpack::Entry e;
  e.id = id;
  e.type = static_cast<u8>(type);
  e.version = static_cast<u8>(version);
  e.data = std::move(data);
  return e;
}

// Sprite (first form) with objects and one animation event sounding `sound`.
Bytes spriteWith(std::vector<u32> objects, u32 sound) {
  u32 n = static_cast<u32>(objects.size());
  constexpr u32 table = 600;  // bytes: behind the fixed fields
  Words r(150);
  r.set(0, 0x400 | 0x800).set(9, n).set(10, table);
  size_t t = table / 4;
  for (u32 k = 0; k < n; ++k) r.set(t + k, objects[k]);
  size_t motion = t + 2 * n;
  u32 events = static_cast<u32>((motion + 7) * 4);
  r.set(motion, 2).set(motion + 5, 1).set(motion + 6, events);
  r.set(motion + 7 + 1, sound);  // event: time, sound, volume, flags
  r.set(motion + 7 + 3, 0);
  return r.bytes();
}

// 3D object with one material of two textures.
Bytes objectWith(u32 texture, u32 reflection) {
  Words r(20);
  r.set(10, 1).set(11, 80).set(20, 84);  // material table at 80 holds the offset 84
  r.set(21 + 15, texture).set(21 + 16, reflection);
  return r.bytes();
}

class Preload : public ::testing::Test {
 protected:
  void SetUp() override {
    kftest::resetResources();
    ZXpreloadClear();
  }
  void TearDown() override {
    ZXpreloadClear();
    ZXbitReset();
  }
  void scan(std::vector<bitpack::Entry> entries) {
    bitpack::Archive a;
    a.entries = std::move(entries);
    dir.writeArchive("a.bit", a);
    ZXbitScan("*.bit");
  }
  static void runAll() {
    for (u32 i = 0; i < ZXpreloadCount(); ++i) ZXpreloadRun(i);
  }
  static std::vector<std::pair<u32, u32>> list() {
    std::vector<std::pair<u32, u32>> out;
    for (u32 i = 0; i < ZXpreloadCount(); ++i) out.emplace_back(ZXpreloadGet(i).id, ZXpreloadGet(i).kind);
    return out;
  }
  kftest::ArchiveFolder dir;
};

TEST_F(Preload, InsertionOrderAndKinds) {
  ZXpreloadAdd(1);
  ZXpreloadAdd(2);
  EXPECT_TRUE(ZXpreloadAddKind(3, 2));
  ZXpreloadAdd(4);  // behind the last entry of unknown kind
  EXPECT_TRUE(ZXpreloadAddKind(6, 4));  // behind the last entry of a known kind
  EXPECT_TRUE(ZXpreloadAddKind(7, unknown));  // at the end
  ZXpreloadAdd(2);
  EXPECT_FALSE(ZXpreloadAddKind(1, 2));  // listed: takes the kind in its place
  EXPECT_FALSE(ZXpreloadAddKind(3, 4));  // a known kind stays
  EXPECT_EQ(list(), (std::vector<std::pair<u32, u32>>{{1, 2}, {2, unknown}, {4, unknown}, {3, 2}, {6, 4},
                                                      {7, unknown}}));
}

TEST_F(Preload, ATextureAnimationAddsItsFrames) {
  std::vector<bitpack::Entry> frames;
  for (u32 f = 0; f < 10; ++f) frames.push_back(entry(0x80004200 + f, 4, 12, Bytes(20, 1)));
  frames.push_back(entry(0x8000420c, 4, 12, Bytes(20, 1)));  // not next to the others
  scan(frames);
  EXPECT_TRUE(ZXpreloadAddKind(0x800042ff, 4));
  std::vector<std::pair<u32, u32>> expected = {{0x800042ff, 4}};
  for (u32 f = 10; f-- > 0;) expected.emplace_back(0x80004200 + f, 4);
  EXPECT_EQ(list(), expected);
}

TEST_F(Preload, RunningASpriteAddsItsObjectsSoundsAndTextures) {
  scan({entry(0xa000fb00, 7, 15, spriteWith({0xa0000009}, 0x30000000)),
        entry(0xa0000009, 9, 17, objectWith(0x10, 0)), entry(0x30000000, 2, 9, Bytes(300, 0)),
        entry(0x10, 4, 12, Bytes(50, 7))});
  ZXpreloadAdd(0xa000fb00);
  kftest::TraceCapture trace;
  runAll();
  EXPECT_EQ(list(), (std::vector<std::pair<u32, u32>>{{0xa000fb00, 7}, {0x30000000, 2}, {0xa0000009, 9}, {0x10, 4}}));
  EXPECT_NE(ZXmemFind(0x30000000, 0), nullptr);
  EXPECT_NE(ZXmemFind(0xa0000009, 0), nullptr);
  EXPECT_EQ(ZXmemFind(0x10, 0), nullptr) << "textures go to the render driver";
  u32 sprite = ZXmemSize(ZXmemFind(0xa000fb00, 0));
  u32 object = ZXmemSize(ZXmemFind(0xa0000009, 0));
  u32 sound = ZXmemSize(ZXmemFind(0x30000000, 0));
  u32 total = sprite + object + sound;
  ASSERT_EQ(trace.lines().size(), 4u);
  EXPECT_EQ(trace.lines()[0], "\n\n--------------------------\n\nPRELOADING DONE\n\n");
  EXPECT_EQ(trace.lines()[1], "4 entries total\n");
  EXPECT_EQ(trace.lines()[2], std::to_string(total) + " byte total (" +
                                  std::to_string(total) + " byte without textures)\n");
  EXPECT_EQ(trace.lines()[3], "  0 byte textures\n  " + std::to_string(sound) + " byte sounds\n  " +
                                  std::to_string(sprite) + " byte sprites (" + std::to_string(sprite) +
                                  " byte V1, 0 byte V2)\n  " + std::to_string(object) +
                                  " byte objects\n  0 byte misc\n\n");
}

TEST_F(Preload, AMissingIdDoesNotMakeLaterAdditionsLandBeforeTheRun) {
  scan({entry(0xa000fb00, 7, 15, spriteWith({0x42}, 0x30000000)), kftest::textEntry(0x42, "text"),
        entry(0x30000000, 2, 9, Bytes(30, 0))});
  ZXpreloadAdd(0x999);  // does not exist: skipped, its kind stays unknown
  ZXpreloadAdd(0xa000fb00);
  runAll();
  EXPECT_EQ(list(), (std::vector<std::pair<u32, u32>>{
                        {0x999, unknown}, {0xa000fb00, 7}, {0x30000000, 2}, {0x42, 1}}));
  EXPECT_NE(ZXmemFind(0x42, 0), nullptr) << "the sprite's object was run";
}

TEST_F(Preload, NopreloadLoadsNothing) {
  scan({entry(0x30000000, 2, 9, Bytes(30, 0))});
  setenv("ZXOPTIONS", "nosound nopreload", 1);
  ZXpreloadAddKind(0x30000000, 2);
  kftest::TraceCapture trace;
  runAll();
  unsetenv("ZXOPTIONS");
  EXPECT_EQ(ZXmemFind(0x30000000, 0), nullptr);
  EXPECT_TRUE(trace.lines().empty());
}

struct Collected {
  std::vector<std::pair<u32, u32>> refs;
};

void collect(void* context, u32 id, u32 kind) { static_cast<Collected*>(context)->refs.emplace_back(id, kind); }

TEST(EntryReferences, CompositeEntriesAndCutOffLists) {
  // Type 11: base id, its text, the record ids, and the ids its command lists form.
  Words set(100);
  set.set(1, 0x50000000).set(2, 1).set(3, 40).set(4, 2).set(5, 100);
  set.set(10, 1).set(11, 60);  // command list: one group, stream at 60
  set.set(15, 0x00000201);     // record step 1, two commands
  set.set(16, 0x12340070);     // set the high half (bit 6) to 0x1234
  set.set(17, 0xFFFF00B0);     // set the low half, sign-extended (bit 7): also sets the high half
  set.set(25 + 49, 0x60000001);
  set.set(25 + 77 + 49, 0x60000002);
  Bytes head(12, 0);
  head[0] = 12;
  Bytes entry = head;
  Bytes body = set.bytes();
  entry.insert(entry.end(), body.begin(), body.end());
  Collected c;
  ZXbitForEachReference(entry.data(), static_cast<u32>(entry.size()), ZXbitTypeRecordSet, collect, &c);
  EXPECT_EQ(c.refs, (std::vector<std::pair<u32, u32>>{{0x50000000, unknown},
                                                      {0x50000100, 1},
                                                      {0x60000001, unknown},
                                                      {0x60000002, unknown},
                                                      {0x12340002, unknown},
                                                      {0xFFFFFFFF, unknown}}));
  // A sprite whose object count runs past the entry yields only what is inside.
  Bytes sprite = head;
  Bytes record = Words(12).set(9, 1000000).set(10, 48).set(12, 0x77).bytes();
  sprite.insert(sprite.end(), record.begin(), record.end());
  c.refs.clear();
  ZXbitForEachReference(sprite.data(), static_cast<u32>(sprite.size()), ZXbitTypeSprite, collect, &c);
  EXPECT_EQ(c.refs, (std::vector<std::pair<u32, u32>>{{0x77, unknown}}));
}

}  // namespace

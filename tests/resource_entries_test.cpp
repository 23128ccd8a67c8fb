// Resource entries: the decoders of every packing method, the cached form,
// the placeholders, damaged entries and the fatal failures.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/resources/archive_format.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "engine/resources/entry_unpack.h"
#include "tests/support/resource_test_env.h"

using bitpack::Bytes;
using kftest::cachedText;
using kftest::textEntry;

namespace {

Bytes repeat(const Bytes& part, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The bytes are all different up to n = 256, so a copy from the wrong place cannot pass unnoticed.
// Beyond that the values wrap.
Bytes counting(int n) {
  Bytes out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<u8>(i));
  return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The size is the unpacked size claimed to the decoder. The expected bytes matter when ok is true;
// output of a refused stream is not compared.
struct DecodeCase {
  const char* name;
  u8 method;
  Bytes packed;
  u32 size;
  bool ok;
  Bytes expected;
};

TEST(EntryUnpack, DecoderTableWithBoundaryCodesAndDamagedStreams) {
  const Bytes abcd = {'a', 'b', 'c', 'd'};
  // Codes below 128 copy code + 1 literal bytes. In method 1 the higher codes repeat the next byte
  // code - 125 times: 128 gives 3, 255 gives 130. In method 2 codes 128 to 191 copy code - 124
  // bytes from a two-byte distance, low byte first, and codes from 192 repeat code - 189 times. So
  // {128, 4, 0} copies 4 bytes from 4 back, while {129, 4, 0} wants 5 from 4 back and is refused,
  // as the source would overlap the output.
  const DecodeCase cases[] = {
      {"stored", 0, {1, 2, 3}, 3, true, {1, 2, 3}},
      {"stored, size differs", 0, {1, 2, 3}, 4, false, {}},
      {"plain", 4, {9, 8}, 2, true, {9, 8}},
      {"1: code 0 copies one byte", 1, {0, 'a'}, 1, true, {'a'}},
      {"1: code 127 copies 128", 1, Bytes{127} + counting(128), 128, true, counting(128)},
      {"1: code 128 repeats 3 times", 1, {128, 'x'}, 3, true, Bytes(3, 'x')},
      {"1: code 255 repeats 130 times", 1, {255, 'y'}, 130, true, Bytes(130, 'y')},
      {"1: literal past the packed bytes", 1, {5, 'a', 'b'}, 6, false, {}},
      {"1: run past the unpacked size", 1, {255, 'y'}, 100, false, {}},
      {"1: run without its byte", 1, {130}, 5, false, {}},
      {"1: stream ends early", 1, {0, 'a'}, 2, false, {}},
      {"2: code 128 copies 4 from the distance", 2, Bytes{3} + abcd + Bytes{128, 4, 0}, 8, true, abcd + abcd},
      {"2: code 191 copies 67", 2, Bytes{66} + counting(67) + Bytes{191, 67, 0}, 134, true,
       counting(67) + counting(67)},
      {"2: code 192 repeats 3 times", 2, {192, 'z'}, 3, true, Bytes(3, 'z')},
      {"2: code 255 repeats 66 times", 2, {255, 'z'}, 66, true, Bytes(66, 'z')},
      {"2: code 127 copies 128", 2, Bytes{127} + counting(128), 128, true, counting(128)},
      {"2: copy from before the start", 2, Bytes{128, 4, 0}, 4, false, {}},
      {"2: distance below the length", 2, Bytes{3} + abcd + Bytes{129, 4, 0}, 9, false, {}},
      {"2: distance cut off", 2, Bytes{3} + abcd + Bytes{128, 4}, 8, false, {}},
      {"2: copy past the unpacked size", 2, Bytes{3} + abcd + Bytes{128, 4, 0}, 6, false, {}},
      {"method above 4", 5, {1, 2, 3}, 3, false, {}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes packed = c.packed;
    // The extra byte is a guard. It is checked for refused streams too, because a decoder may have
    // written a part before it finds the damage.
    Bytes out(c.size + 1, 0xEE);
    bool ok = ZXbitUnpack(c.method, packed.data(), static_cast<u32>(packed.size()), out.data(), c.size);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(out[c.size], 0xEE) << "wrote past the unpacked size";
    if (ok) {
      EXPECT_EQ(Bytes(out.begin(), out.begin() + c.size), c.expected);
    }
    if (c.method == 2) {  // the same stream scrambled is method 3
      Bytes scrambled = c.packed;
      // Scrambling is its own inverse, so the function that undoes it also prepares the method 3
      // stream. Damaged streams must be refused in this form as well.
      ZXbitFormat::scramble(scrambled.data(), scrambled.size());
      Bytes again(c.size + 1, 0xEE);
      EXPECT_EQ(ZXbitUnpack(3, scrambled.data(), static_cast<u32>(scrambled.size()), again.data(), c.size), c.ok);
      if (ok) {
        // Both buffers have the same length and fill, so this compares the guard byte along with
        // the data.
        EXPECT_EQ(again, out);
      }
    }
  }
}

TEST(EntryUnpack, ScramblingKeyIsFixed) {
  // Archives depend on the key; it must never change.
  EXPECT_EQ(ZXbitFormat::scrambleKey(0), 0x9E);
  EXPECT_EQ(ZXbitFormat::scrambleKey(1), 0x3C);
  EXPECT_EQ(ZXbitFormat::scrambleKey(255), 0x37);
  // The second pass has to cancel the first; writing and reading use the same function.
  Bytes b = {0, 0, 0};
  ZXbitFormat::scramble(b.data(), b.size());
  ZXbitFormat::scramble(b.data(), b.size());
  EXPECT_EQ(b, Bytes(3, 0));
}

TEST(EntryUnpack, WriterAndReaderRoundTripEveryMethod) {
  // The fixed seed makes the inputs the same on each run, so a failure can be repeated.
  std::mt19937 random(7);
  Bytes noise(5000);
  for (u8& b : noise) b = static_cast<u8>(random());
  Bytes text;
  // The string has 18 characters, so % 18 never picks its terminating zero.
  for (int i = 0; i < 3000; ++i) text.push_back(static_cast<u8>("bomb figure arena "[random() % 18]));
  // The inputs range from empty and a single byte to pure noise, one long run and a short repeated
  // pattern. The last one repeats the noise 5000 + 300 + 3000 = 8300 bytes later, which gives
  // method 2 a far distance to encode.
  const Bytes inputs[] = {{}, {42}, noise, Bytes(1000, 7), repeat({1, 2, 3, 4, 5}, 700), text,
                          noise + Bytes(300, 0) + text + noise};
  for (u8 method = 0; method <= 4; ++method) {
    for (const Bytes& data : inputs) {
      SCOPED_TRACE(testing::Message() << "method " << int{method} << ", " << data.size() << " bytes");
      Bytes packed = bitpack::pack(method, data);
      // The limit is an upper bound used to refuse absurd claims, so it must never fall below what
      // an honest stream unpacks to.
      ASSERT_LE(data.size(), ZXbitUnpackLimit(method, static_cast<u32>(packed.size())));
      Bytes out(data.size());
      ASSERT_TRUE(ZXbitUnpack(method, packed.data(), static_cast<u32>(packed.size()), out.data(),
                              static_cast<u32>(out.size())));
      EXPECT_EQ(out, data);
    }
  }
  // A round trip alone would also pass for a packer that packs nothing, or for a method 3 that
  // forgets to scramble. These two checks rule that out.
  EXPECT_LT(bitpack::pack(2, text).size(), text.size());
  EXPECT_NE(bitpack::pack(3, text), bitpack::pack(2, text));
}

class Entries : public ::testing::Test {
 protected:
  void SetUp() override { kftest::resetResources(); }
  void TearDown() override { ZXbitReset(); }
  // Writes to the fixed name a.bit and registers it at once, so a test calls this after its
  // archive is complete.
  void scan(const bitpack::Archive& a) {
    dir.writeArchive("a.bit", a);
    ZXbitScan("*.bit");
  }
  kftest::ArchiveFolder dir;
};

// Leaves the packing method at its default and names no palette unless told to, so the data alone
// decides what a load gives.
bitpack::Entry entryOf(u32 id, u8 type, u8 version, Bytes data, u8 palette = ZXbitFormat::noPalette) {
  bitpack::Entry e;
  e.id = id;
  e.type = type;
  e.version = version;
  e.palette = palette;
  e.data = std::move(data);
  return e;
}

TEST_F(Entries, CachedEntryHasTheHeadThenTypeHeaderThenData) {
  bitpack::Entry e = textEntry(0x42, "hello", 2);
  e.typeHeader = {0xA1, 0xA2};
  bitpack::Archive a;
  a.entries = {e};
  scan(a);
  const u8* data = ZXbitLoad(0x42, 0, 1, 11);
  ASSERT_EQ(ZXmemSize(data), 12u + 2u + 5u);
  // Byte 0 is the head length, followed by type, version and palette, where 0xFF stands for none.
  // The type header starts at 12, right behind the head, and the text at 14.
  EXPECT_EQ(Bytes(data, data + 9), (Bytes{12, 1, 11, 0xFF, 0, 0, 0, 0, 1}));
  EXPECT_EQ(data[12], 0xA1);
  EXPECT_EQ(data[13], 0xA2);
  EXPECT_EQ(cachedText(data, 2), "hello");
}

TEST_F(Entries, AFontImageServesAsATextureAndALoadedEntryIsNotReadAgain) {
  bitpack::Archive a;
  a.entries = {entryOf(0x10001002, ZXbitTypeFontImage, ZXbitVersionFontImage, Bytes(40, 3))};
  scan(a);
  u8* first = ZXbitLoad(0x10001002, 0, ZXbitTypeTexture, ZXbitVersionTexture);
  // The entry keeps its own type in the cache; the request for a texture does not relabel it.
  EXPECT_EQ(first[1], ZXbitTypeFontImage);
  // With the file emptied, a second read could not succeed. Getting the same pointer again shows
  // that the cache answered.
  std::filesystem::resize_file(dir.file("a.bit"), 0);
  EXPECT_EQ(ZXbitLoad(0x10001002, 0, ZXbitTypeTexture, ZXbitVersionTexture), first);
}

TEST_F(Entries, AnEntryWithAPaletteBringsThePaletteIntoTheCache) {
  bitpack::Archive a;
  // Palette number 7 leads to the entry 0xFFFF0400 + 7, which is the id of the second record.
  a.entries = {entryOf(0x20, ZXbitTypeTexture, ZXbitVersionTexture, Bytes(64, 1), 7),
               entryOf(0xFFFF0407, ZXbitTypeText, ZXbitVersionPalette, Bytes(768, 9))};
  scan(a);
  u8* texture = ZXbitLoad(0x20, 0, ZXbitTypeTexture, ZXbitVersionTexture);
  EXPECT_EQ(texture[3], 7);
  u8* palette = ZXmemFind(0xFFFF0407, 0);
  ASSERT_NE(palette, nullptr);
  ZXmemFree(palette);  // unpinned again once the load ended
  EXPECT_EQ(ZXmemFind(0xFFFF0407, 0), nullptr);
}

TEST_F(Entries, APaletteThatNamesAPaletteBringsNone) {
  // Written past our writer's check, as a damaged or hand-made archive has them.
  bitpack::Archive a;
  // Following palettes of palettes would never end here: 5 names itself, and 6 and 7 name each
  // other. The texture therefore gets palette 6, and the chain stops there.
  a.entries = {entryOf(0xFFFF0405, ZXbitTypeText, ZXbitVersionPalette, Bytes(768, 1), 5),  // itself
               entryOf(0xFFFF0406, ZXbitTypeText, ZXbitVersionPalette, Bytes(768, 2), 7),  // each other
               entryOf(0xFFFF0407, ZXbitTypeText, ZXbitVersionPalette, Bytes(768, 3), 6),
               entryOf(0x21, ZXbitTypeTexture, ZXbitVersionTexture, Bytes(64, 1), 6)};
  scan(a);
  kftest::TraceCapture trace;
  // Byte 12 is the first data byte, so the 1 shows that the palette itself still loaded although
  // its reference was ignored.
  EXPECT_EQ(ZXbitLoad(0xFFFF0405, 0, ZXbitTypeText, ZXbitVersionPalette)[12], 1);
  EXPECT_EQ(ZXbitLoad(0x21, 0, ZXbitTypeTexture, ZXbitVersionTexture)[3], 6);
  ASSERT_NE(ZXmemFind(0xFFFF0406, 0), nullptr);
  EXPECT_EQ(ZXmemFind(0xFFFF0407, 0), nullptr) << "palette 6 brought no palette along";
  EXPECT_TRUE(trace.has("$$$ BIT entry #ffff0405 is a palette naming palette 5; ignored\n"));
}

void expectPlaceholderTexture(const u8* d) {
  ASSERT_EQ(ZXmemSize(d), 12u + 14u + 256u);
  EXPECT_EQ(Bytes(d, d + 9), (Bytes{12, 4, 12, 0, 0, 0, 0, 0, 1}));
  // The two leading values, low byte first, are 16 and 16; their product is the 256 bytes of 255
  // behind this 14 byte type header.
  EXPECT_EQ(Bytes(d + 12, d + 26), (Bytes{16, 0, 16, 0, 1, 0, 0, 0, 0, 0, 14, 0, 0, 0}));
  EXPECT_EQ(Bytes(d + 26, d + 282), Bytes(256, 255));
  EXPECT_EQ(ZXmemLastUse(d), 1u);  // not marked used
}

TEST_F(Entries, MissingTexturesAndSoundsGetPlaceholders) {
  kftest::TraceCapture trace;
  const u8* texture = ZXbitLoad(0x1234, 0, ZXbitTypeTexture, ZXbitVersionTexture);
  expectPlaceholderTexture(texture);
  const u8* sound = ZXbitLoad(0xFFFFFFFE, 0, ZXbitTypeSound, ZXbitVersionSound);
  ASSERT_EQ(ZXmemSize(sound), 12u + 7u + 256u);
  EXPECT_EQ(Bytes(sound, sound + 9), (Bytes{12, 2, 9, 0xFF, 0, 0, 0, 0, 1}));
  // The first two bytes, low byte first, make 0x5622 = 22050. The 256 zero bytes behind the type
  // header are silence.
  EXPECT_EQ(Bytes(sound + 12, sound + 19), (Bytes{0x22, 0x56, 0, 0, 1, 0, 0}));
  EXPECT_EQ(Bytes(sound + 19, sound + 275), Bytes(256, 0));
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"BIT #00000000.00001234 not found (4)\n",
                                                     "BIT #00000000.fffffffe not found (2)\n"}));
  // The placeholder stays in the cache under the missing id, so a repeated load gives the same
  // pointer and adds no trace line.
  EXPECT_EQ(ZXbitLoad(0x1234, 0, ZXbitTypeTexture, ZXbitVersionTexture), texture);
  EXPECT_EQ(trace.lines().size(), 2u);
}

TEST_F(Entries, MissingOrMistypedEntriesOfOtherTypesAreFatal) {
  bitpack::Archive a;
  a.entries = {textEntry(0x42, "text")};
  scan(a);
  EXPECT_EXIT(ZXbitLoad(0xa000fb60, 0, ZXbitTypeSprite, ZXbitVersionSprite), testing::ExitedWithCode(250),
              "BIT entry #00000000.a000fb60 not found \\(and neither texture nor sample\\.\\.\\.\\)");
  EXPECT_EXIT(ZXbitLoad(0x42, 0, ZXbitTypeSprite, ZXbitVersionSprite), testing::ExitedWithCode(250),
              "BIT entry #00000042 was not of requested type. Should have been 7/15, was 1/11. BIT file is "
              "possibly damaged.");
  // The type fits here and the version alone differs, which is enough to be fatal.
  EXPECT_EXIT(ZXbitLoad(0x42, 0, 1, 12), testing::ExitedWithCode(250), "Should have been 1/12, was 1/11");
}

// A short-header archive with one texture entry whose stored bytes are
// changed by `damage` (the entry starts at `at`).
Bytes damagedArchive(const Bytes& stream, u8 method, u32 unpacked, void (*damage)(Bytes&, size_t) = nullptr) {
  bitpack::Archive a;
  a.shortHeader = true;
  a.entries = {entryOf(0x30, ZXbitTypeTexture, ZXbitVersionTexture, stream)};
  Bytes bytes = bitpack::buildArchive(a);
  // In the short form the record's offset counts single bytes, so it can be used as an index
  // without scaling.
  size_t at = ZXbitFormat::readU32(bytes.data() + ZXbitFormat::shortHeaderSize + 4);
  // The archive is built from the raw stream, then relabelled in place: the method is byte 0 of
  // the stored head and the unpacked size starts at byte 4. This allows claims that do not fit the
  // stream.
  bytes[at] = method;
  ZXbitFormat::writeU32(bytes.data() + at + 4, unpacked);
  if (damage) damage(bytes, at);
  return bytes;
}

TEST_F(Entries, DamagedTexturesGetATraceAndThePlaceholder) {
  // The first rows damage the stream or its claimed size, the last ones the lengths around it. For
  // example, a stored size of 5 is less than the 10 byte stored head, and a type header of 900
  // bytes reaches past a 4 byte entry.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"copy from before the start", damagedArchive({128, 4, 0}, 2, 4)},
      {"distance below the length", damagedArchive({3, 'a', 'b', 'c', 'd', 129, 4, 0}, 2, 9)},
      {"run past the unpacked size", damagedArchive({255, 'y'}, 1, 100)},
      {"literal past the packed bytes", damagedArchive({5, 'a', 'b'}, 1, 6)},
      {"stream ends early", damagedArchive({0, 'a'}, 1, 2)},
      {"scrambled garbage", damagedArchive({1, 2, 3, 4, 5, 6}, 3, 20)},
      {"stored bytes fewer than unpacked", damagedArchive({1, 2, 3, 4}, 0, 8)},
      {"method above 4", damagedArchive({1, 2, 3, 4}, 9, 4)},
      {"unpacked size beyond any packing", damagedArchive({1, 2, 3, 4}, 2, 0xFFFFFFF0u)},
      {"type header past the entry",
       damagedArchive({1, 2, 3, 4}, 0, 4, [](Bytes& b, size_t at) { ZXbitFormat::writeU16(b.data() + at + 8, 900); })},
      {"entry cut off", damagedArchive(Bytes(200, 1), 0, 200, [](Bytes& b, size_t) { b.resize(b.size() - 50); })},
      {"stored size below the head",
       damagedArchive({1}, 0, 1, [](Bytes& b, size_t) { ZXbitFormat::writeU32(b.data() + 10 + 8, 5); })},
      {"position past the end",
       damagedArchive({1}, 0, 1, [](Bytes& b, size_t) { ZXbitFormat::writeU32(b.data() + 10 + 4, 0x7FFFFFFF); })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kftest::resetResources();
    dir.write("a.bit", c.bytes);
    ZXbitScan("*.bit");
    kftest::TraceCapture trace;
    expectPlaceholderTexture(ZXbitLoad(0x30, 0, ZXbitTypeTexture, ZXbitVersionTexture));
    ASSERT_EQ(trace.lines().size(), 1u);
    // Searching backwards from position 0 can match just at the start, so this tests the prefix.
    EXPECT_EQ(trace.lines()[0].rfind("$$$ BIT entry #00000030 ", 0), 0u) << trace.lines()[0];
    EXPECT_NE(trace.lines()[0].find("possibly damaged."), std::string::npos);
  }
}

// Method 1 runs of 130 bytes: two packed bytes each.
Bytes runsGiving130(u32 runs) {
  Bytes stream;
  for (u32 k = 0; k < runs; ++k) stream.insert(stream.end(), {255, 'y'});
  return stream;
}

TEST_F(Entries, AStatedSizeThatThePackedBytesCannotGiveIsDamageBeforeAnythingIsAllocated) {
  // Both claims lie within what the method's ratio allows for the packed bytes.
  struct Case {
    const char* name;
    u32 runs;
    u32 claimed;
  } cases[] = {
      {"larger than the whole cache", 96800, 12000000},
      {"one byte more than the stream gives", 27000, 27000 * 130 + 1},
  };
  // The first stream really gives 96800 * 130 = 12584000 bytes, not the 12000000 claimed. The
  // second gives 3510000, one less than claimed, so a rough ratio check lets both through and the
  // codes have to be counted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kftest::resetResources(4u << 20);
    dir.write("a.bit", damagedArchive(runsGiving130(c.runs), 1, c.claimed));
    ZXbitScan("*.bit");
    // In a cache of 4194304 bytes this block takes 1048576. Even the smaller claim of 3510001
    // would not fit beside it, so allocating before checking would push it out.
    u8* resident = ZXmemAlloc(1u << 20, 0x99, 0);  // what a false claim would have flushed
    ASSERT_NE(resident, nullptr);
    kftest::TraceCapture trace;
    expectPlaceholderTexture(ZXbitLoad(0x30, 0, ZXbitTypeTexture, ZXbitVersionTexture));
    EXPECT_TRUE(trace.has("$$$ BIT entry #00000030 couldn't be unpacked (method 1). BIT file " +
                          dir.archivePath("a.bit") + " is possibly damaged.\n"));
    EXPECT_EQ(ZXmemFind(0x99, 0), resident);
  }
}

TEST(EntryUnpack, TheDryRunAgreesWithTheUnpacking) {
  // The pattern of nine letters moves up by one every 700 bytes, which gives the packers repeats
  // that are not the same throughout.
  const Bytes text = [] {
    Bytes t;
    for (int i = 0; i < 3000; ++i) t.push_back(static_cast<u8>("abcabcabd"[i % 9] + i / 700));
    return t;
  }();
  for (u8 method : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(static_cast<int>(method));
    const Bytes packed = bitpack::pack(method, text);
    const u32 n = static_cast<u32>(packed.size());
    EXPECT_TRUE(ZXbitUnpackGives(method, packed.data(), n, static_cast<u32>(text.size())));
    // The dry run asks for the exact size: one byte too many is refused, and so is one too few.
    EXPECT_FALSE(ZXbitUnpackGives(method, packed.data(), n, static_cast<u32>(text.size()) + 1));
    EXPECT_FALSE(ZXbitUnpackGives(method, packed.data(), n, static_cast<u32>(text.size()) - 1));
    EXPECT_EQ(bitpack::pack(method, text), packed) << "the dry run changes nothing";
  }
  const Bytes copyBeforeTheStart = {128, 4, 0};
  EXPECT_FALSE(ZXbitUnpackGives(2, copyBeforeTheStart.data(), 3, 4));
}

TEST_F(Entries, DamagedEntriesOfOtherTypesAreFatal) {
  dir.write("a.bit", damagedArchive({128, 4, 0}, 2, 4));
  ZXbitScan("*.bit");
  // Asked for as a texture, the same damaged entry gives a placeholder. Here any type is
  // requested, so the request and not the stored type decides that it is fatal.
  EXPECT_EXIT(ZXbitLoad(0x30, 0, ZXbitAnyType, ZXbitAnyVersion), testing::ExitedWithCode(250),
              "BIT entry #00000030 couldn't be unpacked \\(method 2\\)\\. BIT file .*/a\\.bit is possibly damaged\\.");
  dir.write("b.bit", damagedArchive(Bytes(200, 1), 0, 200, [](Bytes& b, size_t) { b.resize(b.size() - 50); }));
  // The file a.bit also holds id 0x30 and is still in the folder, so the reset and the narrower
  // pattern leave b.bit as the one source.
  kftest::resetResources();
  ZXbitScan("b.bit");
  // The 210 bytes are the 10 byte stored head plus 200 of data; the file was cut by 50.
  EXPECT_EXIT(ZXbitLoad(0x30, 0, ZXbitAnyType, ZXbitAnyVersion), testing::ExitedWithCode(250),
              "BIT entry #00000030 is 210 bytes but couldn't be read completely\\. BIT file .*/b\\.bit is possibly "
              "damaged\\.");
}

TEST_F(Entries, ANewPixelFormatFlushesTheCache) {
  bitpack::Archive a;
  a.entries = {textEntry(0x42, "text")};
  scan(a);
  ZXbitLoad(0x42, 0, 1, 11);
  ZXbitSetPixelFormat(0xF800, 0x7E0, 0x1F, 2);
  EXPECT_EQ(ZXmemFind(0x42, 0), nullptr);
  // Brings the entry back so that the second call has something it could flush.
  ZXbitLoad(0x42, 0, 1, 11);
  ZXbitSetPixelFormat(0xF800, 0x7E0, 0x1F, 2);  // the same format keeps the cache
  EXPECT_NE(ZXmemFind(0x42, 0), nullptr);
  // Despite its name this drops the text entry too, as the next check shows.
  ZXbitFlushTextures();
  EXPECT_EQ(ZXmemFind(0x42, 0), nullptr);
}

}  // namespace

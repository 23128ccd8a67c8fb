// Script strings: assignment and joins at the capacity limit, comparisons,
// cuts and the ring of temporaries.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/script/strings.h"

namespace {

std::string text(const ZS_string* s) { return std::string(s->chars(), s->length); }

// A string of capacity N holding t. The init comes before the set, which cuts the text to the
// capacity.
template <int N>
ZS_stringOf<N> str(const std::string& t) {
  ZS_stringOf<N> s;
  s.init();
  ZS_str_set(s, t.data(), t.size());
  return s;
}

}  // namespace

// One byte of capacity, one of length and 12 characters make the 14 bytes; there is no room for a
// closing zero, so the length alone marks the end.
TEST(Strings, LayoutIsCapacityLengthCharacters) {
  ZS_stringOf<12> s = str<12>("abc");
  const u8* bytes = reinterpret_cast<const u8*>(&s);
  EXPECT_EQ(bytes[0], 12);
  EXPECT_EQ(bytes[1], 3);
  EXPECT_EQ(bytes[2], 'a');
  EXPECT_EQ(sizeof s, 14u);
  EXPECT_EQ(ZS_str_len(s), 3);
}

TEST(Strings, AssignAndAppendCutAtTheCapacity) {
  ZS_stringOf<12> small = str<12>("");
  ZS_stringOf<20> twenty = str<20>("abcdefghijklmnopqrst");
  EXPECT_EQ(text(ZS_str_assign(small, twenty)), "abcdefghijkl");

  // 250 + 10 characters would be 260, so only four of the ten fit; the cut from 248 shows the last
  // two x and those four.
  ZS_stringOf<254> full = str<254>(std::string(250, 'x'));
  ZS_str_append(full, str<10>("0123456789"));
  EXPECT_EQ(full.length, 254);
  EXPECT_EQ(text(full).substr(248), "xx0123");

  // All zero means a capacity of 0, so the assignment has to keep nothing rather than write past
  // the header.
  ZS_stringOf<0> zeroed{};
  EXPECT_EQ(ZS_str_assign(zeroed, twenty)->length, 0);

  // Source and destination are the same object: the append must go by the length from before it,
  // 3, and not by the one that grows.
  ZS_stringOf<8> self = str<8>("abc");
  EXPECT_EQ(text(ZS_str_append(self, self)), "abcabc");
}

// The join of 200 and 200 characters stops at 254, which leaves 54 of the second string.
TEST(Strings, ConcatAndNumbersGiveTemporariesOfAtMost254) {
  ZS_stringOf<200> a = str<200>(std::string(200, 'a'));
  ZS_stringOf<200> b = str<200>(std::string(200, 'b'));
  ZS_string* j = ZS_str_concat(a, b);
  EXPECT_EQ(j->length, 254);
  EXPECT_EQ(j->capacity, 254);
  EXPECT_EQ(text(j), std::string(200, 'a') + std::string(54, 'b'));

  // The smallest i32 is written as a difference because 2147483648 does not fit an int before the
  // minus is applied.
  EXPECT_EQ(text(ZS_str_from_int(-2147483647 - 1)), "-2147483648");
  // The number is a temporary used twice, so it must outlive the inner join, which takes further
  // entries of the ring.
  ZS_string* n = ZS_str_from_int(42);
  EXPECT_EQ(text(ZS_str_concat(n, ZS_str_concat(str<4>("x="), n))), "42x=42");
}

TEST(Strings, TheRingStartsAgainAtItsBeginningWhenAnEntryWouldNotFit) {
  // Entries of 254 characters take 256 bytes: after at most 32 of them one
  // lands at the ring's start; each lies within the ring and 4-aligned.
  std::string t(254, 'r');
  // From the ring's start, wherever earlier temporaries left it: entries
  // until one lands below the one before it, which is at the start.
  ZS_string* first = ZS_str_temp(t.data(), t.size());
  // 40 tries are more than the 32 entries that can pass before a wrap, so the loop ends with first
  // at the ring's start.
  for (int i = 0; i < 40; ++i) {
    ZS_string* next = ZS_str_temp(t.data(), t.size());
    const bool wrapped = next < first;
    first = next;
    if (wrapped) break;
  }
  std::vector<ZS_string*> seen = {first};
  for (int i = 1; i < 40; ++i) seen.push_back(ZS_str_temp(t.data(), t.size()));
  // The first entry seen already lies at the ring's start, so the lowest address serves as the
  // base for the offsets below.
  ZS_string* lowest = *std::min_element(seen.begin(), seen.end());
  auto base = reinterpret_cast<uintptr_t>(lowest);
  int wraps = 0;
  for (size_t i = 1; i < seen.size(); ++i) {
    auto prev = reinterpret_cast<uintptr_t>(seen[i - 1]), cur = reinterpret_cast<uintptr_t>(seen[i]);
    EXPECT_EQ(cur % 4, 0u);
    EXPECT_LE(cur + 256 - base, ZS_tempRingBytes);
    if (cur < prev) {
      ++wraps;
      EXPECT_EQ(cur, base);
      EXPECT_GT(prev + 256 + 256 - base, ZS_tempRingBytes);  // the next would not have fitted
    } else {
      EXPECT_EQ(cur, prev + 256);
    }
  }
  EXPECT_EQ(wraps, 1);
  // A short entry moves the offset by its size rounded up to four.
  ZS_string* x = ZS_str_temp("abc", 3);
  // "abc" takes 2 + 3 = 5 bytes, rounded up to 8. If the ring started again between the two, y
  // lies below x and there is no distance to check.
  ZS_string* y = ZS_str_temp("de", 2);
  if (y > x) {
    EXPECT_EQ(reinterpret_cast<u8*>(y) - reinterpret_cast<u8*>(x), 8);
  }
}

// The byte E4 is 228 unsigned and sorts after 'b' (98); as a signed char it would be -28 and sort
// before it. Equality looks at length and characters, not at capacity, hence the pair of 8 and 20.
TEST(Strings, EqualAndLessCompareUnsignedBytesShorterFirst) {
  auto ab = str<8>("ab"), abc = str<8>("abc"), b = str<8>("b"), umlaut = str<8>("\xE4");
  EXPECT_TRUE(ZS_str_less(ab, abc));
  EXPECT_FALSE(ZS_str_less(abc, ab));
  EXPECT_TRUE(ZS_str_less(b, umlaut));
  EXPECT_FALSE(ZS_str_less(umlaut, b));
  EXPECT_FALSE(ZS_str_less(ab, ab));
  EXPECT_TRUE(ZS_str_equal(ab, str<20>("ab")));
  EXPECT_FALSE(ZS_str_equal(ab, abc));
}

TEST(Strings, MidLeftRightClipToSourceAndCapacity) {
  auto src = str<20>("abcdef");
  ZS_stringOf<4> dst = str<4>("");
  struct Case {
    i32 start, count;
    const char* want;
  };
  // Positions count from 1, and a start before the text uses up part of the count: {0, 3} covers 0
  // to 2 and gives "ab", {-5, 7} covers -5 to 1 and gives "a". {1, 10} is cut by the destination's
  // capacity of 4.
  const Case cases[] = {{0, 3, "ab"}, {2, 3, "bcd"}, {7, 2, ""}, {5, 10, "ef"}, {1, 10, "abcd"}, {-5, 7, "a"}, {3, 0, ""}};
  for (const Case& c : cases) {
    ZS_str_mid(dst, src, c.start, c.count);
    EXPECT_EQ(text(dst), c.want) << c.start << "," << c.count;
  }
  ZS_stringOf<20> wide = str<20>("");
  ZS_str_right(wide, src, 10);
  EXPECT_EQ(text(wide), "abcdef");
  ZS_str_right(wide, src, 2);
  EXPECT_EQ(text(wide), "ef");
  ZS_str_right(wide, src, 0);
  EXPECT_EQ(text(wide), "");
  ZS_str_left(wide, src, 3);
  EXPECT_EQ(text(wide), "abc");
  // The characters move within one buffer, so the copy must cope with overlapping source and
  // destination.
  ZS_str_mid(src, src, 2, 3);  // in place
  EXPECT_EQ(text(src), "bcd");
}

TEST(Strings, EngineSideHelpers) {
  ZS_stringOf<5> s;
  ZS_str_init(s, 5);
  // The literal is split because the c after \xFC would be read as another hex digit. The six
  // characters are cut to the capacity of 5.
  EXPECT_EQ(text(ZS_str_set(s, "Zur\xFC" "ck")), "Zur\xFC" "c");
  char out[4];
  // Four bytes hold three characters and the closing zero, which the returned count leaves out.
  EXPECT_EQ(ZS_str_copy_out(s, out, sizeof out), 3u);
  EXPECT_STREQ(out, "Zur");
}

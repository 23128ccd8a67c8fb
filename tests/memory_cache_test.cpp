// The memory cache: sizes, blocks, best fit, eviction order, pins and locks,
// the PANIC flush and the fatal end.

#include <gtest/gtest.h>

#include <vector>

#include "engine/debug/hooks.h"
#include "engine/memory/cache.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/support/resource_test_env.h"

namespace {

constexpr u32 header = 40;  // bytes in front of every block's data

class MemoryCache : public ::testing::Test {
 protected:
  void SetUp() override {
    PLtestClockInstall();
    ZXframeStartMs = 0;
    ZXmemInit(1u << 20);
  }
  void TearDown() override {
    ZXframeStartMs = 0;
    PLtestClockRemove();
  }
  // Allocates entries of one 256-byte block each, ids from `first`, each used
  // at its own time, until the cache is full and the first entry has been
  // evicted (its trace line is kept). Then ids first + 1 to first + n are
  // cached, n being the result, and no block is free.
  u32 fill(u32 first) {
    kftest::TraceCapture trace;
    for (u32 i = 0;; ++i) {
      u8* p = ZXmemAlloc(256 - header, first + i, 0);
      ZXframeStartMs = 20000 + i;
      ZXmemTouch(p);
      if (!trace.lines().empty()) {
        firstEviction = trace.lines()[0];
        return i;
      }
    }
  }
  std::string firstEviction;
};

TEST(MemoryCacheSize, HashTableSizeByPrime) {
  const struct {
    u32 size;
    u32 buckets;
  } cases[] = {{8 << 20, 8501}, {24 << 20, 26003}, {95 << 20, 99991}, {120 << 20, 99991}, {1 << 20, 1031}};
  for (const auto& c : cases) {
    ZXmemInit(c.size);
    EXPECT_EQ(ZXmemBucketCount(), c.buckets) << c.size;
  }
}

TEST_F(MemoryCache, OneByteTakesOneBlockAndFreedNeighboursJoin) {
  u8* a = ZXmemAlloc(1, 1, 0);
  u8* b = ZXmemAlloc(1, 2, 0);
  u8* c = ZXmemAlloc(1, 3, 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 256, 0u);
  EXPECT_EQ(ZXmemBlockLength(a), 256u);
  EXPECT_EQ(b - a, 256);
  EXPECT_EQ(ZXmemSize(a), 1u);
  ZXmemFree(a);
  ZXmemFree(b);
  // Only the two joined blocks make room for 300 bytes in front of c.
  EXPECT_EQ(ZXmemAlloc(300, 4, 0), a);
  EXPECT_EQ(ZXmemFind(3, 0), c);
  EXPECT_EQ(ZXmemFind(1, 0), nullptr);
}

TEST_F(MemoryCache, FreeSpaceWinsOverEvictionAndAGoodFitEndsTheSearch) {
  u8* old = ZXmemAlloc(1, 1, 0);
  ZXmemAlloc(1, 2, 0);
  EXPECT_NE(ZXmemFind(1, 0), nullptr) << "a free block was there";

  // Free blocks of 2048, 1024 and 768 bytes, in this order, kept apart.
  std::vector<u8*> blocks;
  for (u32 bytes : {2048u, 1024u, 768u}) {
    blocks.push_back(ZXmemAlloc(bytes - header, 10 + bytes, 0));
    ZXmemAlloc(1, 20 + bytes, 0);
  }
  for (u8* b : blocks) ZXmemFree(b);
  // 700 bytes need 740: the 2048 block would waste 1308, so the walk goes
  // on; the 1024 block wastes 284, below 1024, so it is taken at once
  // although the 768 block fits tighter.
  EXPECT_EQ(ZXmemAlloc(700, 99, 0), blocks[1]);
  // Again, with the 1024 block taken: the 768 block wastes 28 and ends the walk.
  EXPECT_EQ(ZXmemAlloc(700, 98, 0), blocks[2]);
  EXPECT_EQ(ZXmemFind(1, 0), old);
}

TEST_F(MemoryCache, EvictsTheLeastRecentlyUsedWithLoadCostWeighedIn) {
  ZXmemTouch(ZXmemAlloc(1, 999, 0));
  EXPECT_EQ(ZXmemLastUse(ZXmemFind(999, 0)), 10000u) << "stamps come from the process clock";
  ZXmemFree(ZXmemFind(999, 0));

  ASSERT_GT(fill(100), 100u);
  EXPECT_EQ(firstEviction, "$$$ evict 00000000.00000064\n");  // id 100 was used first
  EXPECT_EQ(ZXmemFind(100, 0), nullptr);

  // Entry 101 took 1 ms (1000 ticks) to load: five ticks count as one
  // millisecond of age, so 102 goes before it.
  u8* slow = ZXmemFind(101, 0);
  ZXmemLoadTimerStart();
  PLtestClockAdvance(1.0);
  ZXmemLoadTimerStop(slow);
  kftest::TraceCapture trace;
  ZXmemAlloc(256 - header, 1, 0);
  EXPECT_EQ(trace.lines(), std::vector<std::string>{"$$$ evict 00000000.00000066\n"});
  EXPECT_NE(ZXmemFind(101, 0), nullptr);
}

TEST_F(MemoryCache, PinnedAndLockedEntriesSurviveEvictionsAndFlushes) {
  u32 n = fill(100);
  u8* pinned = ZXmemFind(101, 0);
  u8* locked = ZXmemFind(102, 0);
  u8* pointer = pinned + 17;  // a variable pointing into the entry
  ZXmemPin(&pointer);
  ZXmemLock(locked);
  for (u32 i = 0; i < 5; ++i) ZXmemAlloc(256 - header, 500 + i, 0);
  EXPECT_EQ(ZXmemFind(101, 0), pinned);
  EXPECT_EQ(ZXmemFind(102, 0), locked);
  EXPECT_EQ(ZXmemFind(103, 0), nullptr);

  kftest::TraceCapture trace;
  ZXmemFree(pinned);
  ZXmemFree(locked);
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"$$$ tried to free locked block 00000000.00000065 (1 hard 0)\n",
                                                     "$$$ tried to free locked block 00000000.00000066 (0 hard 1)\n"}));
  ZXmemFlush();
  EXPECT_EQ(ZXmemFind(101, 0), pinned);
  EXPECT_EQ(ZXmemFind(102, 0), locked);
  EXPECT_EQ(ZXmemFind(100 + n, 0), nullptr);

  ZXmemUnpin(&pointer);
  ZXmemUnlock(locked);
  ZXmemFlush();
  EXPECT_EQ(ZXmemFind(101, 0), nullptr);
  EXPECT_EQ(ZXmemFind(102, 0), nullptr);
  // Everything is one free block again.
  EXPECT_NE(ZXmemAlloc((1u << 20) - 80000, 7, 0), nullptr);
}

TEST_F(MemoryCache, StampsAboveTheEvictionLimitGoThroughThePanicFlush) {
  u32 n = fill(100);
  for (u32 i = 1; i <= n; ++i) {  // every entry used once more, 6.2 days after start
    ZXframeStartMs = 0x20000000u + i;
    ZXmemTouch(ZXmemFind(100 + i, 0));
  }
  kftest::TraceCapture trace;
  u8* p = ZXmemAlloc(5000, 7, 0);
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"PANIC in ZXmemAlloc(00001388,00000007,00000000):\n",
                                                     "PANIC flush and retry...\n"}));
  EXPECT_EQ(ZXmemFind(7, 0), p);
  EXPECT_EQ(ZXmemFind(150, 0), nullptr);
}

TEST_F(MemoryCache, NoRoomEvenAfterTheFlushIsFatal) {
  EXPECT_EXIT(
      {
        ZXdebugCtrl(ZXdebugTraceToOutput, 0);
        ZXmemLock(ZXmemAlloc(600000, 1, 0));
        ZXmemAlloc(600000, 2, 3);
      },
      testing::ExitedWithCode(250),
      "PANIC in ZXmemAlloc\\(000927c0,00000002,00000003\\):.*PANIC flush and retry\\.\\.\\..*PANIC CRASH - failed "
      "again!.*out of cache memory \\[600000/2/3\\]");
  EXPECT_EXIT(
      {
        u8* p = ZXmemAlloc(100, 1, 0);
        static u8* variables[ZXmemPinMax + 1];
        for (u8*& v : variables) {
          v = p;
          ZXmemPin(&v);
        }
      },
      testing::ExitedWithCode(250), "more than 200 pinned cache entries");
}

TEST_F(MemoryCache, AddressesOutsideTheBlocksAreIgnored) {
  u8* p = ZXmemAlloc(100, 1, 0);
  u8 local = 0;
  for (const void* bad : {static_cast<const void*>(&local), static_cast<const void*>(p + 1),
                          static_cast<const void*>(p + 256)}) {
    ZXmemFree(bad);
    ZXmemLock(bad);
    ZXmemTouch(bad);
    EXPECT_EQ(ZXmemSize(bad), 0u);
  }
  EXPECT_EQ(ZXmemFind(1, 0), p);
  EXPECT_EQ(ZXmemFind(0xFFFFFFFF, 0), nullptr);
  ZXmemAlloc(10, 0xFFFFFFFF, 0);
  EXPECT_EQ(ZXmemFind(0xFFFFFFFF, 0), nullptr) << "that id is never found";
}

}  // namespace

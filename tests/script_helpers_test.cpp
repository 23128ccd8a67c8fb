// The script-facing engine helpers: native tables, the keyboard queue, the
// command line, the world lookup, the random generator and the small helpers.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/random.h"
#include "engine/debug/hooks.h"
#include "engine/script/command_line.h"
#include "engine/script/key_queue.h"
#include "engine/script/names.h"
#include "engine/script/natives.h"
#include "engine/script/object_stats.h"
#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/stats/counters.h"
#include "game/world/world.h"
#include "tests/support/crash_box.h"

namespace {

// Each helper is called directly and its result compared with values worked out by hand, or with a
// second calculation in the test. Native table, key queue, random state and object list are
// global, so tests seed, clear or empty what they depend on, or measure from the present count.
// Two cases need a process of their own: the fatal object call, which ends the program, and the
// reading of real program arguments.
std::string text(const ZS_string* s) { return std::string(s->chars(), s->length); }

// The match is exact and includes the prefix, so a name has to be given in its completed form; an
// unknown one gives null.
const ZXnativeRecord* findNative(const char* completed) {
  for (i32 i = 0; i < ZXnativeCount(); ++i)
    if (std::strcmp(ZXnativeTable()[i].name, completed) == 0) return &ZXnativeTable()[i];
  return nullptr;
}

}  // namespace

TEST(Natives, TheBuiltInTableIsMergedAtStartWithCompletedNames) {
  // Other tests in the process may have appended records, so the count is only a lower bound. The
  // built-in ones keep the first ZXnativeBuiltinCount places.
  ASSERT_GE(ZXnativeCount(), ZXnativeBuiltinCount);
  const ZXnativeRecord& random = ZXnativeTable()[0];
  EXPECT_STREQ(random.name, "fB-random");
  EXPECT_EQ(random.nameId, ZXnameHash("fB-random"));
  EXPECT_STREQ(ZXnameOf(random.nameId), "fB-random");
  EXPECT_STREQ(ZXnativeTable()[ZXnativeBuiltinCount - 1].name, "fC-stringget");

  i32 withResult = 0;
  for (i32 i = 0; i < ZXnativeBuiltinCount; ++i) withResult += ZXnativeTable()[i].resultCount;
  // The sum over the built-in records is pinned, so a changed result count in one record shows up
  // even if that record is not named here.
  EXPECT_EQ(withResult, 71);
  const ZXnativeRecord* find = findNative("fB-profilefind");
  const ZXnativeRecord* language = findNative("fA-getlanguage");
  ASSERT_TRUE(find && language);
  // The table stores all functions under one pointer type. Each must be cast back to its real
  // signature before the call: one i32 here, no argument for the language.
  EXPECT_EQ(reinterpret_cast<i32 (*)(i32)>(find->function)(0), -1);
  EXPECT_EQ(reinterpret_cast<i32 (*)()>(language->function)(), 9);
  EXPECT_EQ(findNative("fB-sin")->function, ZXnativeFunction(ZXnativeZero));
  EXPECT_EQ(findNative("fA-cdstop")->function, ZXnativeFunction(ZXnativeVoid));
}

TEST(Natives, AMergeAppendsCompletesInPlaceAndRegistersAgain) {
  // Completion rewrites the name where it stands, so these are writable arrays and not pointers to
  // literals. Being static, they also outlive the test, as the global table does.
  static char first[] = "f@-helperstestone";
  static char second[] = "fC-helperstesttwo";  // already complete: stays
  const ZXnativeRecord table[] = {
      {first, ZXnativeFunction(ZXnativeZero), 3, 1, 0},
      {second, ZXnativeFunction(ZXnativeVoid), 0, 0, 0},
  };
  // Positions are taken relative to the count before the merge, which depends on what was
  // registered earlier.
  const i32 before = ZXnativeCount();
  ZXnativeRegister(2, table);
  ASSERT_EQ(ZXnativeCount(), before + 2);
  EXPECT_STREQ(first, "fD-helperstestone");
  EXPECT_STREQ(second, "fC-helperstesttwo");
  // The records were passed with an id of 0. The id expected is the hash of the completed name, so
  // completing has to come before hashing.
  EXPECT_EQ(ZXnativeTable()[before].nameId, ZXnameHash("fD-helperstestone"));
  EXPECT_EQ(ZXnativeTable()[before + 1].nameId, ZXnameHash("fC-helperstesttwo"));
  EXPECT_STREQ(ZXnativeTable()[0].name, "fB-random");
}

TEST(NativesDeath, ObjectCallFails) {
  // The statement runs in a child process, as it must end it. The crash box is sent to stderr
  // inside that child, because the expected text is matched against the child's stderr.
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        ZXobjectCallFail();
      },
      ::testing::ExitedWithCode(ZXcrashExitCode), "zs objectcall");
}

TEST(KeyQueue, KeysAndCharactersComeOutInTheOrderPushed) {
  ZXkeyClear();
  // The window procedure: a key going down, then its character.
  ZXkeyPush(0, 0x41u << 16);
  // A character wins over the key code: bits 16-23 hold 0x1E here, yet 'a' comes out.
  ZXkeyPush('a', 0x001E0001u);
  ZXkeyPush(0, (0x0Du << 16) | 0xFF00FFFFu);  // only bits 16-23 are kept
  EXPECT_EQ(ZXkeyGet(), ZXkeyVirtualBase + 0x41);
  EXPECT_EQ(ZXkeyGet(), 'a');
  EXPECT_EQ(ZXkeyGet(), ZXkeyVirtualBase + 0x0D);
  EXPECT_EQ(ZXkeyGet(), 0);

  // One key more than fits is pushed. The first to come out is still '0', so a full queue refuses
  // the new key and does not overwrite the oldest.
  for (i32 i = 0; i < ZXkeyQueueSize + 1; ++i) ZXkeyPush(static_cast<u32>('0' + i % 10), 0);
  for (i32 i = 0; i < ZXkeyQueueSize; ++i) EXPECT_EQ(ZXkeyGet(), '0' + i % 10);
  EXPECT_EQ(ZXkeyGet(), 0);  // the 65th was dropped
  ZXkeyPush('x', 0);
  ZXkeyClear();
  EXPECT_EQ(ZXkeyGet(), 0);
}

TEST(CommandLine, ModePlayerAndServerInAnyOrder) {
  struct Case {
    const char* line;
    i32 mode;
    const char* player;
    const char* server;
  };
  // Modes 1 and 2 are taken over, while 3, an empty value and a missing option all give 0. A
  // player name stops at a blank or after 16 characters, and a byte above 0x7F such as 0xE4 is
  // kept.
  const Case cases[] = {
      {"kfgame -mode:2 -player:Hans -serverip:192.168.0.7", 2, "Hans", "192.168.0.7"},
      {"kfgame -serverip:10.0.0.1 -player:Eva -mode:1", 1, "Eva", "10.0.0.1"},
      {"kfgame -mode:3 -player:", 0, "", ""},
      {"kfgame -mode:", 0, "", ""},
      {"kfgame", 0, "", ""},
      {"kfgame -player:Longer_than_sixteen_chars -mode:1", 1, "Longer_than_sixt", ""},
      {"kfgame -player:A\xE4 B", 0, "A\xE4", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ZXcmdModeIn(c.line), c.mode);
    ZS_stringOf<16> player, server;
    player.init();
    server.init();
    // The old content shows that a missing option empties the string and does not leave it as it
    // was.
    ZS_str_set(server, "stale");
    ZXcmdValueIn(c.line, "-player:", player);
    ZXcmdValueIn(c.line, "-serverip:", server);
    EXPECT_EQ(text(player), c.player);
    EXPECT_EQ(text(server), c.server);
  }
}

TEST(CommandLine, TheProgramReadsItsOwnArguments) {
  // The options come in another order than in the printed line. The line is read before pclose,
  // whose result of 0 means that the probe ended normally.
  std::string cmd = std::string(KF_TEST_PROGRAM_DIR) + "/command_line_probe -serverip:127.0.0.1 -player:Ute -mode:2";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[200] = {};
  ASSERT_NE(fgets(line, sizeof line, p), nullptr);
  EXPECT_EQ(pclose(p), 0);
  EXPECT_STREQ(line, "mode=2 player=Ute server=127.0.0.1\n");
}

TEST(Random, FirstValuesFollowTheFormula) {
  ZXrandomSeed(12345);
  u32 state = 12345;
  for (int i = 0; i < 100; ++i) {
    // The state wraps modulo 2^32 and bits 16-30 are the result. For seed 1 it becomes 214013 +
    // 2531011 = 2745024, and 2745024 >> 16 = 41.
    state = state * 214013u + 2531011u;
    ASSERT_EQ(ZXrandom(), static_cast<i32>((state >> 16) & 0x7FFF)) << i;
  }
  // Seed 1 starts as the classic generator does.
  ZXrandomSeed(1);
  EXPECT_EQ(ZXrandom(), 41);
  EXPECT_EQ(ZXrandom(), 18467);
  EXPECT_EQ(ZXrandom(), 6334);
  // The float is the value over 32767: find a seed whose next value is 32767.
  for (u32 seed = 0;; ++seed) {
    // The multiplier is odd, so each 32-bit state is reached from exactly one seed; a seed leading
    // to 32767 therefore exists and the search ends.
    if (((seed * 214013u + 2531011u) >> 16 & 0x7FFF) != 32767) continue;
    ZXrandomSeed(seed);
    EXPECT_EQ(ZXrandomFloat(), 1.0f);
    break;
  }
  ZXrandomSeed(1);
  EXPECT_FLOAT_EQ(ZXrandomFloat(), 41.0f / 32767.0f);
}

TEST(Helpers, WorldLookupAndClassSearch) {
  // Objects left by earlier tests could be found in place of the ones created here.
  ZS_obj_delete_all();
  EXPECT_EQ(ZXgetWorld(), nullptr);
  ZS_object* first = ZS_obj_create(world_base_class());
  // An object of class world_base does not count as the world; only the world_class one created
  // next does.
  EXPECT_EQ(ZXgetWorld(), nullptr);
  ZS_object* w = ZS_obj_create(world_class());
  EXPECT_EQ(ZXgetWorld(), w);
  EXPECT_EQ(ZXfindObjectOfClass(world_base_class().id()), first);
  EXPECT_EQ(ZXfindObjectOfClass(world_class().id()), w);
  EXPECT_EQ(ZXfindObjectOfClass(ZXnameHash("camera")), nullptr);
  ZS_obj_delete(w);
  // The lookup must not hand out the deleted object.
  EXPECT_EQ(ZXgetWorld(), nullptr);
  ZS_obj_delete_all();
}

TEST(Helpers, VectorsAndAbsoluteValues) {
  f32 a[3] = {1, 2, 3};
  const f32 b[3] = {0.5f, -2, 10};
  // The sum is written into the first vector, so the subtraction below starts from it: 13 - 10 =
  // 3.
  ZXvecAdd(a, b);
  EXPECT_EQ(a[0], 1.5f);
  EXPECT_EQ(a[1], 0.0f);
  EXPECT_EQ(a[2], 13.0f);
  ZXvecSub(a, b);
  EXPECT_EQ(a[2], 3.0f);
  EXPECT_EQ(ZXabs(-7), 7);
  // The smallest i32 has no positive counterpart and comes back unchanged. It is written as a
  // difference because 2147483648 does not fit in an int.
  EXPECT_EQ(ZXabs(-2147483647 - 1), -2147483647 - 1);
  EXPECT_EQ(ZXfabs(-0.25f), 0.25f);
}

TEST(Helpers, TheLiveObjectCounterFollowsTheObjectCount) {
  ZS_obj_delete_all();
  CStatCounter* counter = CStatCounter::first();
  while (counter && std::strcmp(counter->name, "Objects (live)") != 0) counter = counter->next;
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->callback, &ZS_obj_stats);
  for (int i = 0; i < 3; ++i) ZS_obj_create(world_base_class());
  // The counter's value is read after a statistics frame, not straight after creating the objects.
  // The list was emptied first, so exactly 3 is expected.
  ZXstatPageFrame();
  EXPECT_EQ(counter->current, 3.0f);
  ZS_obj_delete_all();
}

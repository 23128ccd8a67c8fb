// Engine variables: registered by name, set by name, read by slot.

#include <gtest/gtest.h>

#include "engine/script/engine_vars.h"
#include "engine/script/names.h"

TEST(EngineVars, NamesShareOneSlotAndUnknownNamesChangeNothing) {
  i32 slot = ZXvarRegister("engine_vars_test_size");
  EXPECT_EQ(ZXvarRegister("engine_vars_test_size"), slot);
  EXPECT_EQ(ZXvarGet(slot), 0u);
  i32 other = ZXvarRegister("engine_vars_test_bits");
  EXPECT_EQ(other, slot + 1);

  EXPECT_EQ(ZXvarSet("engine_vars_test_size", 256), ZXnameHash("engine_vars_test_size"));
  EXPECT_EQ(ZXvarGet(slot), 256u);
  EXPECT_EQ(ZXvarGet(other), 0u);
  ZXvarSetByIndex(other, 16);
  EXPECT_EQ(ZXvarGet(other), 16u);

  // Setting a name nobody registered makes no slot: a later one starts at 0.
  EXPECT_EQ(ZXvarSet("engine_vars_test_late", 5), ZXnameHash("engine_vars_test_late"));
  i32 late = ZXvarRegister("engine_vars_test_late");
  EXPECT_EQ(late, other + 1);
  EXPECT_EQ(ZXvarGet(late), 0u);

  // Slots never handed out read 0 and take nothing.
  for (i32 bad : {-1, late + 1, ZXvarSlots}) {
    ZXvarSetByIndex(bad, 7);
    EXPECT_EQ(ZXvarGet(bad), 0u) << bad;
  }
}

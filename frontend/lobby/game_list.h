// "game_list": the row selector of the active-games screen, the
// channel_list body over the lobby client's games. It rebuilds its page
// every 0.3 s and reads only player 1's own direction keys.
#pragma once

#include "frontend/lobby/channel_list.h"

struct game_list : channel_list {};

constexpr int game_list_slotGetSelectedIndex = 4;  // i32 ()
constexpr int game_list_slotFill = 5;              // void ()

const ZS_class& game_list_class();

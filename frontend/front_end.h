// front_end: the controller of every menu screen. This is a stand-in that
// the world creates until the real controller is built: its screens show
// nothing, so the world idles in its menu states.
#pragma once

#include "engine/script/objects.h"

struct front_end : ZS_object {};

// The operations the world calls.
constexpr int front_end_slotShowMainMenu = 4;       // void (object)
constexpr int front_end_slotShowLobbyChannel = 77;  // void (object)
constexpr int front_end_slotShowLanJoin = 104;      // void (object)
constexpr int front_end_slotGetJoinField = 106;     // i32 (object)
constexpr int front_end_slotShowLanNewGame = 116;   // void (object)
constexpr int front_end_methodCount = 137;

const ZS_class& front_end_class();

// level_exit: the goal of a single-player level, a gate that the round check
// opens once no monster is left; the figure that then touches it ends the
// level with 100 points.
#pragma once

#include "engine/script/classes/base.h"

struct level_exit : base {
  i32 hiddenItem;  // -1: it hides no upgrade
  i32 active;      // 1 once opened
  i32 cellX;
  i32 cellY;
  i32 announced;   // 1 once the opening sound was started
};

constexpr int level_exit_slotActivate = base_slotCount + 0;    // void (exit)
constexpr int level_exit_slotHiddenItem = base_slotCount + 1;  // i32 (exit)
constexpr int level_exit_slotAnnounce = base_slotCount + 2;    // void (exit)
constexpr int level_exit_slotIdle = base_slotCount + 3;        // state
constexpr int level_exit_slotClosing = base_slotCount + 4;     // state
constexpr int level_exit_slotCount = base_slotCount + 5;

constexpr u32 level_exit_stateIdle = 0xBC605F43;
constexpr u32 level_exit_stateClosing = 0x581ACD4C;
constexpr u32 level_exit_model = 0xA000FB30;
constexpr u32 level_exit_animClosed = 0x2BBC5D43;
constexpr u32 level_exit_animOpening = 0xA47083A4;
constexpr u32 level_exit_animOpen = 0x09B629C8;
constexpr u32 level_exit_animClosing = 0x130181C4;
constexpr i32 level_exit_points = 100;

// init (exit, parent, cell x, cell y).
ZS_object* level_exit_init(level_exit* self, ZS_object* parent, i32 cellX, i32 cellY);
void level_exit_activate(level_exit* self);

const ZS_class& level_exit_class();

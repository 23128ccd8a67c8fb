// Game network message 2, arena layout: the stream message the host sends
// after the game setup. [02][i32 F][F x (f32 x, y, z) start positions of
// the player figures][i32 B][B x (f32 x, f32 z, f32 hidden item, -1 none)]
// [f32 crown x][f32 crown z] (-1 without a crown). A client places its
// figures, blocks and crown by it.
#pragma once

#include "game/network/net_game.h"

constexpr i32 netevent_arena_layout_maxSize = 2000;
constexpr i32 netevent_arena_layout_maxFigures = 10;
constexpr i32 netevent_arena_layout_maxBlocks = 440;

struct netevent_arena_layout : netevent_game {};

ZS_object* netevent_arena_layout_init(netevent_arena_layout* self);
void netevent_arena_layout_receive(netevent_arena_layout* self, u32 sender, i32 messageType);
void netSendArenaLayout();

const ZS_class& netevent_arena_layout_class();

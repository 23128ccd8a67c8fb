// The player figure's side of the in-game display: its HUD operations (the
// figure's class puts them into its slots 39, 41, 45 to 48 and 67) and the
// per-frame refresh that its main state calls.
#pragma once

#include "base/types.h"

struct player_figure;

// Slot 39, 41, 67: the counter's score, lives and hidden flag, when the counter exists.
void player_figure_showScore(player_figure* self, i32 score);
void player_figure_showCount(player_figure* self, i32 count);
void player_figure_showCounterValue(player_figure* self, i32 value);
// Slot 45: hud_counter, hud_player, hud_portrait and hud_badge of the
// figure's player index into its HUD references. Slot 46 deletes them.
void player_figure_createHud(player_figure* self);
void player_figure_deleteHud(player_figure* self);
// Slot 47, 48: the image of hud_portrait / hud_badge, when it exists.
void player_figure_setPortraitSprite(player_figure* self, u32 sprite);
void player_figure_setBadgeSprite(player_figure* self, u32 sprite);

// Every frame, while the world has an arena: the item and notice icons, the
// score and the lives.
void updatePlayerHud(player_figure* figure);

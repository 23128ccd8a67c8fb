// What the single-player screens of the front end share: calls into the
// world by slot and the removal of the player records.
#pragma once

#include "frontend/screens/front_end.h"
#include "game/world/world.h"

inline world* front_end_world(front_end* self) { return static_cast<world*>(self->world); }

// A world service without arguments, by slot.
inline void front_end_worldCall(front_end* self, int slot) {
  world* w = front_end_world(self);
  ZS_slotAs<void(ZS_object*)>(w, slot)(w);
}

inline void front_end_closeRecordEditor(front_end* self) {
  world* w = front_end_world(self);
  ZS_slotAs<void(ZS_object*, i32)>(w, world_slotCloseRecordEditor)(w, 0);
}

// Empties the world's players vector.
inline void front_end_removePlayers(front_end* self) {
  world* w = front_end_world(self);
  ZS_vec_shrink(&w->players, player_record_desc(), ZS_vec_count(w->players));
}

// The arena's figure of player 0, null without arena or figure.
ZS_object* front_end_playerFigure(front_end* self);

// The single-player table of the world's high-score store: 1 when player
// record 0 made it into the ten rows.
i32 front_end_submitSinglePlayer(front_end* self);

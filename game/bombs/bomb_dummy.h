// "bomb_dummy": the inert bomb model that shows where another machine's
// moving bomb (sliding, on a conveyor, in the air) is. No contacts, no
// animation of its own; the round-state messages of its sender replace it,
// its sender's leave and the clearing of the arena delete it.
#pragma once

#include "engine/script/classes/base.h"

struct bomb_dummy : base {
  u32 sender;  // the machine whose message made it: its next message replaces it
};

ZS_object* bomb_dummy_init(bomb_dummy* self, const f32* position);
// Deletes every dummy that the sender's messages made, in one walk.
void bomb_dummy_deleteOf(u32 sender);
// Deletes every dummy, in one walk.
void bomb_dummy_deleteAll();

const ZS_class& bomb_dummy_class();

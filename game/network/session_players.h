// "session_players": the players of the open network session as the set-up
// screens show them, listed anew four times a second. Each entry is another
// machine's player: the network name without its four-character join tag,
// the network player id and the tag's number. This machine's own player is
// never listed, nor one id twice.
#pragma once

#include "engine/script/objrefs.h"
#include "engine/script/strings.h"

constexpr i32 session_players_capacity = 10;  // only the first eight entries are used
constexpr i32 session_players_used = 8;
constexpr f32 session_players_refreshSeconds = 0.25f;

struct session_players : ZS_object {
  f32 refreshTimer;
  ZS_stringOf<32> names[session_players_capacity];
  i32 present[session_players_capacity];
  i32 ids[session_players_capacity];
  i32 joinTags[session_players_capacity];
  i32 ownId;  // the own network player id at creation
};

constexpr int session_players_slotRefresh = 4;  // void (list)

void session_players_refresh(session_players* self);

// Creates a list and runs its init.
session_players* session_players_create();
const ZS_class& session_players_class();

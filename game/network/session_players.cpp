/*
 * Polls the network session on a timer and rebuilds the player list from nothing each time. The
 * main slot runs the refresh slot, which adds up frame time until the interval has passed, clears
 * the entries and fills them from the session's enumeration. An entry keeps its enumeration index,
 * so the list can have gaps and readers must test present rather than stop at the first empty
 * entry.
 */
#include "game/network/session_players.h"

#include <algorithm>
#include <cstring>

#include "engine/net/net_session.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"

namespace {

constexpr size_t kTagChars = 4;

void main(session_players* self) { ZS_slotAs<void(ZS_object*)>(self, session_players_slotRefresh)(self); }

ZS_object* init(session_players* self) {
  for (auto& name : self->names) name.init();
  self->ownId = static_cast<i32>(ZXnetOwnId());
  return self;
}

// Looks at the entries before k alone, which the running refresh has already decided, so the first
// of two equal ids is the one kept.
bool listedBefore(const session_players* self, i32 k, i32 id) {
  for (i32 i = 0; i < k; ++i)
    if (self->present[i] && self->ids[i] == id) return true;
  return false;
}

}  // namespace

void session_players_refresh(session_players* self) {
  self->refreshTimer += ZS_frame_dt;
  // The timer restarts at 0 and drops the overshoot: with frames of 0.1 s the list is renewed at
  // 0.3 s, not 0.25 s.
  if (self->refreshTimer < session_players_refreshSeconds) return;
  self->refreshTimer = 0;
  ZXnetPlayerEnumRefresh();
  const i32 own = static_cast<i32>(ZXnetOwnId());
  // Entries skipped below rely on this reset to read as absent. joinTags is not reset, so a tag
  // counts only where present is 1.
  for (i32 k = 0; k < session_players_used; ++k) {
    self->ids[k] = -1;
    self->present[k] = 0;
    self->names[k].length = 0;
  }
  for (i32 k = 0; k < session_players_used; ++k) {
    u32 raw = 0;
    const char* name = ZXnetPlayerEnum(k, &raw);
    if (name == nullptr) continue;
    const i32 id = static_cast<i32>(raw);
    if (id == own || listedBefore(self, k, id)) continue;
    const size_t length = std::strlen(name);
    // A name shorter than the tag is taken as all tag and leaves an empty name: "ab" gives tag = 2
    // and a stored length of 0.
    const size_t tag = std::min(length, kTagChars);
    ZS_str_set(self->names[k], name + tag, length - tag);
    self->present[k] = 1;
    self->ids[k] = id;
    self->joinTags[k] = parseFirstDecimal(ZS_str_temp(name, tag));
  }
}

session_players* session_players_create() {
  ZS_object* list = ZS_obj_create(session_players_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(list, ZS_slotInit)(list);
  return static_cast<session_players*>(list);
}

const ZS_class& session_players_class() {
  static const ZS_class cls("session_players", sizeof(session_players), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {session_players_slotRefresh, ZS_fn<session_players_refresh>()},
                            });
  return cls;
}

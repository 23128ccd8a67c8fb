/*
 * Joins a LAN session and turns the network's answer into a phase and a status text.
 * connect_screen_connect stores the answer, and connect_screen_updateStatus derives phase and text
 * from it. The main state acts on the phase: waiting runs the status method again, joined pumps
 * messages, and idle does nothing. Every failure goes through fail, which returns to idle and
 * stops the network.
 */
#include "frontend/lobby/connect_screen.h"

#include <algorithm>
#include <cstring>

#include "engine/net/net_receive.h"
#include "engine/net/net_session.h"
#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "frontend/screens/front_end.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

constexpr i32 kTagChars = 4;  // the join tag in front of a joining player's name

world* worldOf(connect_screen* self) { return static_cast<world*>(self->world); }

front_end* frontEndOf(connect_screen* self) {
  world* w = worldOf(self);
  return w == nullptr ? nullptr : static_cast<front_end*>(w->frontEnd);
}

// With the phase back at idle the main state stops pumping, so no message is received after the
// network has been stopped.
void fail(connect_screen* self) {
  ZS_str_set(self->statusText, "ERROR");
  self->connectPhase = connect_screen_idle;
  ZXnetStop();
}

// The join tag that a network name carries in its first four characters.
i32 tagOf(const char* name) {
  // The minimum keeps a name shorter than the tag from being read past its end. "1234Anna" passes
  // on "1234", and "12" passes on both of its characters.
  const size_t n = std::min(std::strlen(name), static_cast<size_t>(kTagChars));
  return parseFirstDecimal(ZS_str_temp(name, n));
}

// Another joined player with this machine's tag would take this machine's
// players in the host's game set-up (and they ours): a new tag, a new name.
void keepTagUnique(connect_screen* self, front_end* fe) {
  ZXnetPlayerEnumRefresh();
  const u32 own = ZXnetOwnId(), host = ZXnetHostId();
  for (i32 k = 0;; ++k) {
    u32 id = 0;
    const char* name = ZXnetPlayerEnum(k, &id);
    if (name == nullptr) return;
    // The own entry carries this very tag and would always match, so it is skipped, as is the
    // host's.
    if (id == own || id == host || tagOf(name) != fe->joinTag) continue;
    const auto* st = static_cast<settings*>(worldOf(self)->settings);
    ZS_stringOf<254> tagged;
    tagged.init();
    ZS_slotAs<void(ZS_object*, ZS_string*)>(fe, front_end_slotMakeRandomNumberText)(fe, tagged);
    // The new number text goes in front of the player name from the settings, where tagOf looks
    // for it in other players' names.
    ZS_str_append(tagged, st->dxplay_mitspiel_name);
    char text[256];
    ZS_str_copy_out(tagged, text, sizeof text);
    ZXnetChangeName(text);
    // One rename per pass is enough, since the pump checks the names again in the next frame.
    return;
  }
}

void pump(connect_screen* self) {
  if (!ZXnetReceive()) {
    fail(self);
    return;
  }
  front_end* fe = frontEndOf(self);
  if (fe == nullptr) return;
  if (fe->stateId != front_end_stateWaitForLanServer) {
    // The host's game set-up took the game over: the join screen is done.
    if (fe->sessionList != nullptr) ZS_obj_delete(fe->sessionList);
    // self is gone after this call, so the return must follow at once and keep the tag check from
    // touching it.
    ZS_obj_delete(self);
    return;
  }
  keepTagUnique(self, fe);
}

void main(connect_screen* self) {
  if (self->connectPhase == connect_screen_waiting) ZS_slotAs<void(ZS_object*)>(self, connect_screen_slotUpdateStatus)(self);
  else if (self->connectPhase == connect_screen_joined) pump(self);
}

ZS_object* init(connect_screen* self) {
  self->statusText.init();
  ZS_objref_assign(&self->world, ZXgetWorld());
  return self;
}

// The world is not owned here, so the reference is dropped without a delete.
void destroy(connect_screen* self) { ZS_objref_unlink(&self->world); }

}  // namespace

void connect_screen_connect(connect_screen* self, i32 session) {
  self->joinResult = ZXnetClientStart(session);
  // Run at once, so that phase and text already fit the answer when the call returns.
  ZS_slotAs<void(ZS_object*)>(self, connect_screen_slotUpdateStatus)(self);
}

void connect_screen_updateStatus(connect_screen* self) {
  const world* w = worldOf(self);
  const auto* st = w == nullptr ? nullptr : static_cast<const settings*>(w->settings);
  // -1 stands for missing settings and ends up with an empty text, like any unknown language.
  const i32 language = st == nullptr ? -1 : st->language;
  const bool german = language == 0;
  // The phase follows the answer in any language; only the text needs one.
  switch (self->joinResult) {
    case ZXnetClientWaiting:
      ZS_str_set(self->statusText, german ? "BITTE WARTEN" : "please wait");
      self->connectPhase = connect_screen_waiting;
      break;
    case ZXnetClientJoined:
      ZS_str_set(self->statusText, german ? "VERBINDEN" : "connecting");
      self->connectPhase = connect_screen_joined;
      break;
    // Any answer other than waiting or joined counts as a failure and stops the network.
    default: fail(self); break;
  }
  // Comes after the switch so that it also clears the "ERROR" that fail sets; the phase is left as
  // it is.
  if (language != 0 && language != 1) self->statusText.length = 0;
}

void connect_screen_getStatusText(connect_screen* self, ZS_string* out) { ZS_str_assign(out, self->statusText); }

connect_screen* connect_screen_create() {
  ZS_object* screen = ZS_obj_create(connect_screen_class());
  // init prepares the status text and the world reference that the other methods rely on, so it
  // runs before the screen is handed out.
  ZS_slotAs<ZS_object*(ZS_object*)>(screen, ZS_slotInit)(screen);
  return static_cast<connect_screen*>(screen);
}

const ZS_class& connect_screen_class() {
  static const ZS_class cls("connect_screen", sizeof(connect_screen), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {connect_screen_slotConnect, ZS_fn<connect_screen_connect>()},
                                {connect_screen_slotUpdateStatus, ZS_fn<connect_screen_updateStatus>()},
                                {connect_screen_slotGetStatusText, ZS_fn<connect_screen_getStatusText>()},
                            },
                            {ZS_pointerField(&connect_screen::world)});
  return cls;
}

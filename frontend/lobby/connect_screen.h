// "connect_screen": joins the session chosen on the LAN join screen and
// reports "please wait", "connecting" or "ERROR"; once joined it pumps the
// network messages every frame until the host's game set-up takes the game
// over (then it deletes the join screen's session list and itself). While
// it waits it keeps this machine's join tag unique in the session: a tag
// that another joined player carries is drawn anew and the own player
// renamed. A lost connection shows "ERROR" and leaves the session.
#pragma once

#include "engine/script/objrefs.h"
#include "engine/script/strings.h"

constexpr i32 connect_screen_idle = 0;     // idle or failed
constexpr i32 connect_screen_waiting = 1;  // no answer yet
constexpr i32 connect_screen_joined = 2;   // pumping messages

struct connect_screen : ZS_object {
  ZS_stringOf<254> statusText;
  i32 joinResult;    // ZXnetClientStart's answer: 0 no answer yet, 1 joined, 2 failed
  i32 connectPhase;  // connect_screen_idle .. connect_screen_joined
  ZS_objref world;
};

constexpr int connect_screen_slotConnect = 4;        // void (screen, i32 session)
constexpr int connect_screen_slotUpdateStatus = 5;   // void (screen)
constexpr int connect_screen_slotGetStatusText = 6;  // void (screen, ZS_string* out)

void connect_screen_connect(connect_screen* self, i32 session);
void connect_screen_updateStatus(connect_screen* self);
void connect_screen_getStatusText(connect_screen* self, ZS_string* out);

// Creates a connect screen and runs its init.
connect_screen* connect_screen_create();
const ZS_class& connect_screen_class();

// "session_list": the numbered list of up to ten sessions found on the
// chosen connection, shown on the LAN join screen. Every frame it rebuilds
// its own page from the network layer's list, restarts the enumeration four
// times a second and moves its highlight frame over the rows with the menu
// keys; left and right switch the owner page's two items (0 choose, 1 back),
// a confirm chooses the item (choose only on a row with a session).
#pragma once

#include "engine/script/objrefs.h"
#include "engine/script/strings.h"

constexpr i32 session_list_rows = 10;
constexpr f32 session_list_refreshSeconds = 0.25f;
constexpr f32 session_list_frameSpeed = 20.0f;  // units per second
constexpr f32 session_list_depth = 45.0f;

struct session_list : ZS_object {
  ZS_stringOf<32> displayNames[session_list_rows];  // the rows' names as last drawn, empty without a session
  f32 refreshTimer;
  i32 sessionChosen;  // the row taken by the owner's confirm
  i32 sessionCursor;  // row under the cursor, 0..9
  ZS_objref frame;    // its highlight_frame
  ZS_objref listPage; // the menu_page that shows the rows
  ZS_objref world;
};

constexpr int session_list_slotDraw = 4;           // void (list)
constexpr int session_list_slotConfirmChoice = 5;  // void (list)
constexpr int session_list_slotChosenIndex = 6;    // i32 (list)

void session_list_confirmChoice(session_list* self);
i32 session_list_chosenIndex(session_list* self);
// Deletes the list's page and frame: the list stops its step and keeps its choice.
void session_list_stop(session_list* self);

// Creates a list and runs its init: the world's current page is its owner.
session_list* session_list_create();
const ZS_class& session_list_class();

// "lobby_list_view": the users of the current channel beside the lobby's
// chat window, with a cursor over them (line 0 is "TO ALL") and the chat
// entry: a typed line goes to everyone, or privately to the user under the
// cursor. It draws and edits only while both visible and active.
#pragma once

#include "engine/script/classes/base_nocam.h"
#include "engine/script/objrefs.h"
#include "engine/script/strings.h"

struct lobby_list_view : base_nocam {
  ZS_objref world;
  i32 visible;
  i32 active;
  i32 selectedLine;          // 0 = "TO ALL"
  ZS_objref cursorFrame;     // highlight_frame, owned
  ZS_stringOf<254> typedText;
  i32 lineCount;             // user lines drawn
};

constexpr int lobby_list_view_slotSetActive = 4;      // void (i32)
constexpr int lobby_list_view_slotSetVisible = 5;     // void (i32)
constexpr int lobby_list_view_slotTakeInputText = 6;  // void (ZS_string* out)
constexpr int lobby_list_view_slotGetUserName = 7;    // void (i32 index, ZS_string* out)
constexpr int lobby_list_view_slotGetLineCount = 8;   // void ()
constexpr int lobby_list_view_slotDraw = 9;           // void ()
constexpr int lobby_list_view_slotMoveCursor = 10;    // void ()
constexpr int lobby_list_view_slotInputLine = 11;
constexpr u32 lobby_list_view_stateInputLine = 0xc8ecd9dd;
constexpr int lobby_list_view_slotRemove = 12;
constexpr u32 lobby_list_view_stateRemove = 0xe747d52e;

constexpr i32 lobby_list_view_typedMax = 30;  // characters of a chat line

const ZS_class& lobby_list_view_class();

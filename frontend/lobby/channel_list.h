// "channel_list": the row selector of the active-channels screen. It builds
// its own page listing the lobby client's channels (seven rows at a time,
// scrolling under a row cursor) and drives the highlight and the choice of
// the screen's page, whose own navigation it locks. "game_list" is the same
// selector over the client's games (frontend/lobby/game_list.h); the two share
// the fields and the body here.
#pragma once

#include "engine/script/objrefs.h"

struct channel_list : ZS_object {
  ZS_objref page;         // menu_page that the list builds; owned
  ZS_objref world;
  ZS_objref cursorFrame;  // highlight_frame over the selected row; owned
  i32 selectedRow;
  i32 column;             // highlighted item of the screen's page
  f32 repeatTimer;        // input pause
  f32 refreshTimer;       // game_list only: time to the next rebuild
};

constexpr int channel_list_slotGetSelectedName = 4;  // void (ZS_string* out)
constexpr int channel_list_slotFill = 5;             // void ()

constexpr i32 channel_list_visibleRows = 7;
constexpr f32 game_list_refreshSeconds = 0.3f;  // the game page is rebuilt this often

// What tells the two selectors apart.
struct row_list_kind {
  bool games;        // rows of games (with their descriptions) instead of channels
  i32 lastColumn;    // the highest item of the screen's page
};

// The shared init, destroy and main state.
ZS_object* row_list_init(channel_list* self, const row_list_kind& kind);
void row_list_destroy(channel_list* self);
void row_list_main(channel_list* self, const row_list_kind& kind);
// Rebuilds the page from the client's lists.
void row_list_fill(channel_list* self, const row_list_kind& kind);
// The client's channel or game count, 0 without a client.
i32 row_list_count(channel_list* self, const row_list_kind& kind);

const ZS_class& channel_list_class();

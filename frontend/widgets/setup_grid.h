// The body shared by the three player set-up grids (local_setup_grid,
// net_setup_grid, lan_setup_grid): a cursor over the eight player lines and
// the buttons of a set-up screen. It locks the screen's page, moves a
// highlight frame with the UI axes, hands the name of the line under the
// cursor to the front end's text buffer, toggles the line's team on confirm
// and chooses the page's items for the buttons. The classes differ only in
// the front-end methods they call (setup_grid_kind).
#pragma once

#include "engine/script/objrefs.h"

constexpr i32 setup_grid_lines = 8;
// Cells: 0..7 the player lines, then the buttons and the mode line.
constexpr i32 setup_grid_cancel = 8;
constexpr i32 setup_grid_continue = 9;
constexpr i32 setup_grid_mode = 10;  // the local grid only

struct setup_grid : ZS_object {
  ZS_objref setupFigureIcons[setup_grid_lines];
  ZS_objref setupFrame;
  ZS_objref setupTeamSprites[setup_grid_lines];
  i32 setupSelection;
  ZS_objref world;
};

// Slots of the three classes.
constexpr int setup_grid_slotUpdate = 4;        // void (grid)
constexpr int setup_grid_slotGetSelection = 5;  // i32 (grid)
constexpr int setup_grid_slotSetTeamImage = 6;  // void (grid, i32 line, i32 team)

struct setup_grid_kind {
  int nameSlot;     // front_end: void (fe, i32 line, ZS_string* out)
  int toggleSlot;   // front_end: void (fe, i32 line)
  bool modeCell;    // cell 10 exists
  bool needsPage;   // the step does nothing without the world or its page
};

constexpr f32 setup_grid_frameSpeed = 30.0f;  // units per second

void setup_grid_main(setup_grid* self);
ZS_object* setup_grid_init(setup_grid* self, i32 initialSelection);
void setup_grid_destroy(setup_grid* self);
void setup_grid_update(setup_grid* self, const setup_grid_kind& kind);
i32 setup_grid_getSelection(setup_grid* self);
void setup_grid_setTeamImage(setup_grid* self, i32 line, i32 team);

// Creates a grid of the class and runs its init.
setup_grid* setup_grid_create(const ZS_class& cls, i32 initialSelection);
// The slot table of a grid class with its own update.
#define SETUP_GRID_SLOTS(update)                                      \
  {ZS_slotMain, ZS_fn<setup_grid_main>()},                            \
      {ZS_slotInit, ZS_fn<setup_grid_init>()},                        \
      {ZS_slotDestroy, ZS_fn<setup_grid_destroy>()},                  \
      {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},         \
      {setup_grid_slotUpdate, ZS_fn<update>()},                       \
      {setup_grid_slotGetSelection, ZS_fn<setup_grid_getSelection>()}, \
  {                                                                   \
    setup_grid_slotSetTeamImage, ZS_fn<setup_grid_setTeamImage>()     \
  }

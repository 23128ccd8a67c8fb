// "figure_picker": the figure choice of the new-player screen: the eight
// portraits in two columns of four, a highlight frame moved over them and
// over the screen's two buttons below, and the preview of the confirmed
// figure. Moving onto a portrait does not change the preview; confirming it
// does. On a button, confirm chooses that line of the owner's page.
#pragma once

#include "engine/script/objrefs.h"

constexpr i32 figure_picker_figures = 8;

struct figure_picker : ZS_object {
  ZS_objref icons[figure_picker_figures];  // figure_icon, index = column * 4 + row
  ZS_objref cursor;                        // highlight_frame
  ZS_objref preview;                       // figure_preview
  i32 selection;                           // 0..7 a figure, 8 the first button, 9 the second
  ZS_objref owner;                         // the screen whose page holds the buttons
  ZS_objref world;
};

constexpr int figure_picker_slotButtonSelected = 4;  // i32 (picker)
constexpr int figure_picker_slotBuildParts = 5;      // void (picker)
constexpr int figure_picker_slotDeleteParts = 6;     // void (picker)
constexpr int figure_picker_slotGetFigure = 7;       // i32 (picker)

constexpr i32 figure_picker_firstButton = 8;
constexpr i32 figure_picker_secondButton = 9;
constexpr f32 figure_picker_speed = 30.0f;  // screen units per second

// The selection after one frame's axes (x first, then up, then down).
i32 figure_picker_move(i32 selection, f32 x, f32 y);
figure_picker* figure_picker_create(ZS_object* owner);
i32 figure_picker_getFigure(figure_picker* self);

const ZS_class& figure_picker_class();

// "menu_list": the text list of a menu screen, drawn over the scene: lines
// (items that can be chosen and labels that cannot), the highlighted item,
// the chosen value that the screen's controller polls once a frame, an input
// lock, the per-frame navigation and the centred list drawing. Its parts
// "menu_page" and "menu_table" add positioned lines and table rows.
//
// Texts arrive translated; every line is upper-cased when it is added
// (setItemText excepted). Page units are text units, ten to a screen unit
// (scale 0.1); y grows downward.
#pragma once

#include "engine/script/classes/base_nocam.h"
#include "engine/script/strings.h"
#include "engine/script/vectors.h"

struct menu_line {
  u32 selectable;           // 1 item, 0 label
  ZS_stringOf<254> text;
  f32 x;                    // position of the positioned drawing; (0, 0) = not drawn there
  f32 y;
  u32 mark;                 // 1: the positioned drawing aligns the line left
};

struct menu_list : base_nocam {
  ZS_vector lines;          // menu_line, in insertion order
  i32 highlight;            // rank of the highlighted item among the items
  i32 selectableCount;
  i32 chosen;               // -1 while nothing is chosen
  i32 lastDirX;             // last raw directions read (-1, 0, +1)
  i32 lastDirY;
  i32 locked;               // 1: the navigation ignores input
  i32 lastStepX;            // left/right step of the last navigation call
};

constexpr int menu_list_slotRemoveLastLine = 4;  // void (list)
constexpr int menu_list_slotAddLabel = 5;        // void (list, const ZS_string* text)
constexpr int menu_list_slotSetLine = 6;         // void (list, const ZS_string* text, i32 index)
constexpr int menu_list_slotAddItem = 7;         // void (list, const ZS_string* text)
constexpr int menu_list_slotSetItemText = 8;     // void (list, i32 n, const ZS_string* text)
constexpr int menu_list_slotSetHighlight = 9;    // void (list, i32)
constexpr int menu_list_slotGetHighlight = 10;   // i32 (list)
constexpr int menu_list_slotGetChosen = 11;      // i32 (list)
constexpr int menu_list_slotSetChosen = 12;      // void (list, i32)
constexpr int menu_list_slotChooseAt = 13;       // i32 (list, i32 index, i32 delta)
constexpr int menu_list_slotLock = 14;           // void (list)
constexpr int menu_list_slotUnlock = 15;         // void (list)
constexpr int menu_list_slotIsLocked = 16;       // i32 (list)
constexpr int menu_list_slotNavigate = 17;       // void (list)
constexpr int menu_list_slotGetLastDeltaX = 18;  // i32 (list)
constexpr int menu_list_slotDraw = 19;           // void (list)
constexpr int menu_list_slotCount = 20;

constexpr f32 menu_textScale = 0.1f;       // the page's scale: ten text units a screen unit
constexpr f32 menu_depth = 30.0f;          // the page's screen depth
constexpr f32 menu_paragraphWidth = 1000.0f;
constexpr f32 menu_lineSpacing = 30.0f;
constexpr f32 menu_fontSpacing = 0.1f;     // spacing factor of every menu paragraph
constexpr u32 menu_font = 0x10001002;
constexpr u32 menu_fontHighlight = 0x10001003;
constexpr u32 menu_alignLeft = 0;
constexpr u32 menu_alignCentre = 2;
constexpr u32 menu_clickSound = 0x30000019;
constexpr i32 menu_clickVolume = -600;

// The operations of the list, as the slots hold them.
ZS_object* menu_list_init(menu_list* self);
void menu_list_destroy(menu_list* self);
void menu_list_removeLastLine(menu_list* self);
void menu_list_addLabel(menu_list* self, const ZS_string* text);
void menu_list_setLine(menu_list* self, const ZS_string* text, i32 index);
void menu_list_addItem(menu_list* self, const ZS_string* text);
void menu_list_setItemText(menu_list* self, i32 n, const ZS_string* text);
void menu_list_setHighlight(menu_list* self, i32 i);
i32 menu_list_getHighlight(menu_list* self);
i32 menu_list_getChosen(menu_list* self);
void menu_list_setChosen(menu_list* self, i32 value);
i32 menu_list_chooseAt(menu_list* self, i32 index, i32 delta);
void menu_list_lock(menu_list* self);
void menu_list_unlock(menu_list* self);
i32 menu_list_isLocked(menu_list* self);
void menu_list_navigate(menu_list* self);
i32 menu_list_getLastDeltaX(menu_list* self);
void menu_list_draw(menu_list* self);

// Shared with the page classes: appends a line with the upper-cased text.
menu_line& menu_list_append(menu_list* self, const ZS_string* text, u32 selectable);
i32 menu_list_lineCount(const menu_list* self);
menu_line& menu_list_line(menu_list* self, i32 index);
// Edge detection of the directions: one equal to the last one read counts
// as 0, so a held direction steps once.
void menu_list_edges(menu_list* self, i32* dx, i32* dy);
// Draws one text at (x, y) of the object's own frame.
void menu_list_drawText(u32 font, const ZS_string* text, f32 x, f32 y, u32 align);
// The click of every menu step.
void menuClickSound();

const ZS_class& menu_list_class();

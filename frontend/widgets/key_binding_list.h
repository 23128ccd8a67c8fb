// "key_binding_list": the lines of the key-binding editor, drawn over the
// scene: a title with the player, one line for each button action and for
// each direction of an axis action with its binding, and the back line.
#pragma once

#include "engine/script/classes/base_nocam.h"
#include "engine/script/strings.h"
#include "engine/script/vectors.h"

struct key_binding_line {
  i32 signal;                // the input action
  i32 kind;                  // the signal's kind; + key_binding_secondHalf: the axis's second direction
  ZS_stringOf<64> text;
};

struct key_binding_list : base_nocam {
  i32 player;     // the action set 0..7 shown
  i32 highlight;  // 0 the title, 1..n the action lines, n + 1 the back line
  ZS_vector lines;
  i32 capturing;  // 1 while a binding is being captured
};

constexpr i32 key_binding_secondHalf = 0x1000;

constexpr int key_binding_list_slotRebuild = 4;       // void (list)
constexpr int key_binding_list_slotBuild = 5;         // void (list)
constexpr int key_binding_list_slotSortLines = 6;     // void (list)
constexpr int key_binding_list_slotLineTexts = 7;     // void (list)
constexpr int key_binding_list_slotBindingText = 8;   // void (list, u32 code, ZS_string* out)
constexpr int key_binding_list_slotBindingsText = 9;  // void (list, u32 main, u32 third, ZS_string* out)
constexpr int key_binding_list_slotDrawLine = 10;     // void (list, i32 index, i32 highlighted)

key_binding_list* key_binding_list_create(i32 player);
i32 key_binding_list_count(const key_binding_list* self);
key_binding_line& key_binding_list_line(key_binding_list* self, i32 index);
void key_binding_list_rebuild(key_binding_list* self);
// The text of a line's bindings: "object (device)", a third binding first with "+".
void key_binding_list_bindingsText(key_binding_list* self, u32 main, u32 third, ZS_string* out);

const ZS_class& key_binding_list_class();

// "key_binding_editor": rebinds the five input actions of one player's set
// to keys, mouse or joystick objects. It reads the navigation, captures new
// bindings line by line and deletes itself at the end; its destroy stores
// every binding. Each confirmation writes the "input" record, which tells
// the next start to load the stored bindings.
#pragma once

#include "engine/script/objrefs.h"

struct key_binding_editor : ZS_object {
  ZS_objref list;     // its key_binding_list
  i32 lastX;          // last navigation directions, for edge detection
  i32 lastY;
  f32 captureDelay;   // seconds before the next capture starts
};

constexpr int key_binding_editor_slotAct = 4;      // i32 (editor, i32 delta): 1 = close
constexpr int key_binding_editor_slotCapture = 5;  // the capture state
constexpr u32 key_binding_editor_stateCapture = 0x8135de1a;

// The record that marks the stored bindings as the ones to load.
void key_binding_editor_writeInputRecord();

key_binding_editor* key_binding_editor_create(i32 player);
i32 key_binding_editor_lookupState(u32 stateId);

const ZS_class& key_binding_editor_class();

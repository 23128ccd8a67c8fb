// "script_debugger": a developer tool on the engine's 80 x 24 debug console.
// It runs only while the engine is paused (run level 7): it prints a banner
// and a help text, lists the script objects, deletes a chosen one and opens
// a data view of one object. Its init prints the banner at once.
#pragma once

#include "engine/script/objrefs.h"
#include "engine/script/strings.h"

struct script_debugger : ZS_object {
  i32 listTop;          // first object shown in the list
  i32 listSelected;     // the selected object
  ZS_objref inspected;  // the object of the data view; null once deleted
  i32 dataTop;          // first line shown in the data view
  i32 dataCursor;       // line under the cursor in the data view
};

constexpr int script_debugger_slotBanner = 4;          // void (debugger)
constexpr int script_debugger_slotPadTo80 = 5;         // void (debugger, ZS_string* text)
constexpr int script_debugger_slotDrawObjectList = 6;  // void (debugger)
constexpr int script_debugger_slotModifyValue = 7;     // void (debugger, i32 line)
constexpr int script_debugger_slotConsole = 8;
constexpr int script_debugger_slotObjectList = 9;
constexpr int script_debugger_slotDataView = 10;
constexpr u32 script_debugger_stateConsole = 0x819b972a;
constexpr u32 script_debugger_stateObjectList = 0x40640c07;
constexpr u32 script_debugger_stateDataView = 0xe48ef4fd;

// What a row of the list shows of an object: its class name and state id,
// at most 80 characters.
void script_debugger_describe(const ZS_object* obj, ZS_string* out);

const ZS_class& script_debugger_class();

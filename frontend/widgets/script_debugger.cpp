/*
 * Offers a keyboard-driven view of the script objects on an 80-column text console. It is a
 * machine of four states that poll the key queue: main takes commands, console waits for another
 * c, the object list moves a selection and can delete its object, and the data view describes the
 * object picked there. Changes of state go through enter, whose pairs of slot and id must agree
 * with lookupState. The selection and the inspected reference carry over between states.
 */
#include "frontend/widgets/script_debugger.h"

#include <cstdio>

#include "engine/console/debug_console.h"
#include "engine/script/key_queue.h"
#include "engine/script/names.h"
#include "engine/text/translations.h"

namespace {

constexpr i32 width = 80;
constexpr i32 rows = 22;  // list and data rows below the header
constexpr i32 text = 15, black = 0, grey = 7, green = 2, blue = 1;

// Keys as the keyboard queue gives them.
constexpr i32 keyEnter = 13, keyEsc = 27;
// The offsets are Windows virtual-key codes; the base keeps them apart from typed characters,
// since 0x26 alone would be '&'.
constexpr i32 keyPageUp = ZXkeyVirtualBase + 0x21, keyPageDown = ZXkeyVirtualBase + 0x22;
constexpr i32 keyUp = ZXkeyVirtualBase + 0x26, keyDown = ZXkeyVirtualBase + 0x28;
constexpr i32 keyDelete = ZXkeyVirtualBase + 0x2e;

void print(const ZS_string* s, i32 foreground, i32 background) {
  char buffer[256];
  ZS_str_copy_out(s, buffer, sizeof buffer);
  ZXconsolePrint(buffer, foreground, background);
}

// The C text is first copied into a script string, the form that ZS_translate takes.
void printTranslated(const char* s, i32 foreground, i32 background) {
  ZS_stringOf<254> line;
  line.init();
  ZS_str_set(line, s);
  print(ZS_translate(line), foreground, background);
}

// The console's visibility switch: this system has none to switch.
void consoleVisible(i32) {}

void banner(script_debugger*) { printTranslated("ZS debugger V0.002 alpha active\nPress H for help\n\n", text, black); }

// Full-width rows overwrite everything an earlier drawing left on them. The capacity test keeps a
// shorter string from being written past its end.
void padTo80(script_debugger*, ZS_string* s) {
  while (s->length < width && s->length < s->capacity) s->chars()[s->length++] = ' ';
}

template <class Self>
void call(Self* self, int slot) {
  ZS_slotAs<void(ZS_object*)>(self, slot)(self);
}

void pad(script_debugger* self, ZS_string* s) {
  ZS_slotAs<void(ZS_object*, ZS_string*)>(self, script_debugger_slotPadTo80)(self, s);
}

// Control does not come back from here, so the case labels that end in this call need no break.
[[noreturn]] void enter(script_debugger* self, int slot, u32 id) {
  ZS_state_set(self, slot, id);
  ZS_state_leave();
}

void drawObjectList(script_debugger* self) {
  ZS_stringOf<width> line;
  line.init();
  ZXconsoleSetCursor(0, 0);
  ZS_str_set(line, "List of objects and states");
  pad(self, line);
  print(line, black, grey);
  // The selection is settled before the window, which follows it. The key handlers may leave it
  // out of range: below 0 it becomes 0, and past the end it walks back to an index that has an
  // object.
  if (self->listSelected < 0) self->listSelected = 0;
  while (self->listSelected > 0 && ZS_obj_by_index(self->listSelected) == nullptr) --self->listSelected;
  if (self->listTop > self->listSelected) {
    self->listTop = self->listSelected;
  } else if (self->listTop + rows < self->listSelected) {
    self->listTop = self->listSelected - rows;
  }
  // The window also slides back while no object stands at listTop + rows, so a list of ten objects
  // starts at index 0 again.
  if (self->listTop < 0) self->listTop = 0;
  while (self->listTop > 0 && ZS_obj_by_index(self->listTop + rows) == nullptr) --self->listTop;
  for (i32 row = 1; row <= rows; ++row) {
    // Emptying the line first makes a row without an object print as 80 blanks, which wipes a
    // deleted object's old text.
    line.init();
    const i32 index = self->listTop + row - 1;
    if (const ZS_object* obj = ZS_obj_by_index(index)) script_debugger_describe(obj, line);
    pad(self, line);
    ZXconsoleSetCursor(0, row);
    print(line, text, index == self->listSelected ? green : black);
  }
}

void modifyValue(script_debugger*, i32) {}

void main(script_debugger* self) {
  switch (ZXkeyGet()) {
    case 'c':
      consoleVisible(0);
      enter(self, script_debugger_slotConsole, script_debugger_stateConsole);
    case 'h':
      printTranslated(
          "c console on/off\ns state view (ESC exists)\n    BS kill object\n    CR data view (ESC exists)\n"
          "      + expand view\n      * expand all\n      - collapse\n      CR modify value\nh this text\n\n",
          text, black);
      break;
    case 's':
      // Entering from main starts at the top. The way back from the data view leaves both fields
      // alone, so the selection is kept there.
      self->listTop = 0;
      self->listSelected = 0;
      call(self, script_debugger_slotDrawObjectList);
      enter(self, script_debugger_slotObjectList, script_debugger_stateObjectList);
    default: break;
  }
}

ZS_object* init(script_debugger* self) {
  call(self, script_debugger_slotBanner);
  return self;
}

// The inspected object belongs to others, so it is unlinked and not deleted.
void destroy(script_debugger* self) { ZS_objref_unlink(&self->inspected); }

i32 lookupState(u32 id) {
  switch (id) {
    case ZS_mainStateId: return ZS_slotMain;
    case script_debugger_stateConsole: return script_debugger_slotConsole;
    case script_debugger_stateObjectList: return script_debugger_slotObjectList;
    case script_debugger_stateDataView: return script_debugger_slotDataView;
    // An id that this class does not know gives -1 in place of a slot.
    default: return -1;
  }
}

void console(script_debugger* self) {
  if (ZXkeyGet() != 'c') return;
  consoleVisible(1);
  enter(self, ZS_slotMain, ZS_mainStateId);
}

void objectList(script_debugger* self) {
  // Drawing comes before the key is read, so it repairs what the previous key did: Page Up at
  // index 5 leaves -17, and the next drawing makes that 0.
  call(self, script_debugger_slotDrawObjectList);
  switch (ZXkeyGet()) {
    case keyPageUp: self->listSelected -= rows; break;
    case keyPageDown: self->listSelected += rows; break;
    case keyUp: self->listSelected -= 1; break;
    case keyDown: self->listSelected += 1; break;
    case keyEnter:
      self->dataTop = 0;
      self->dataCursor = 0;
      // The reference is set before the state changes, because the data view turns back at once
      // when it finds none.
      ZS_objref_assign(&self->inspected, ZS_obj_by_index(self->listSelected));
      enter(self, script_debugger_slotDataView, script_debugger_stateDataView);
    case keyEsc:
      // The list has filled the screen, so it is cleared before the banner is printed again.
      ZXconsoleClear();
      call(self, script_debugger_slotBanner);
      enter(self, ZS_slotMain, ZS_mainStateId);
    case keyDelete:
      // The debugger refuses to delete itself, since its own state function is still running. The
      // selection may then point past the end until the next drawing corrects it.
      if (ZS_object* obj = ZS_obj_by_index(self->listSelected); obj != nullptr && obj != self) ZS_obj_delete(obj);
      break;
    default: break;
  }
}

void dataView(script_debugger* self) {
  // This must precede the description below, which reads the object's class and state.
  if (self->inspected == nullptr) enter(self, script_debugger_slotObjectList, script_debugger_stateObjectList);
  constexpr i32 dataLines = 0;  // the view has no data lines
  if (self->dataCursor < 0) self->dataCursor = 0;
  if (self->dataCursor >= dataLines) self->dataCursor = dataLines - 1;
  if (self->dataTop > self->dataCursor) {
    self->dataTop = self->dataCursor;
  } else if (self->dataTop + rows < self->dataCursor) {
    self->dataTop = self->dataCursor - rows;
  }
  if (self->dataTop < 0) self->dataTop = 0;
  ZS_stringOf<width> line;
  line.init();
  ZS_str_set(line, "[Data] ");
  // The description needs a string of its own, because script_debugger_describe replaces its
  // output and would wipe the "[Data] " prefix.
  ZS_stringOf<width> description;
  description.init();
  script_debugger_describe(self->inspected, description);
  ZS_str_append(line, description);
  pad(self, line);
  ZXconsoleSetCursor(0, 0);
  print(line, black, grey);
  // Blank rows of full width cover the object list that was drawn on the same rows.
  for (i32 row = 1; row <= rows; ++row) {
    line.init();
    pad(self, line);
    ZXconsoleSetCursor(0, row);
    print(line, text, self->dataTop + row - 1 == self->dataCursor ? black : blue);
  }
  switch (ZXkeyGet()) {
    case keyPageUp: self->dataCursor -= rows; break;
    case keyPageDown: self->dataCursor += rows; break;
    case keyUp: self->dataCursor -= 1; break;
    case keyDown: self->dataCursor += 1; break;
    case keyEnter:
      ZS_slotAs<void(ZS_object*, i32)>(self, script_debugger_slotModifyValue)(self, self->dataCursor);
      break;
    case keyEsc: enter(self, script_debugger_slotObjectList, script_debugger_stateObjectList);
    default: break;
  }
}

}  // namespace

void script_debugger_describe(const ZS_object* obj, ZS_string* out) {
  // The buffer holds 80 characters and the terminator, so snprintf cuts a long name to what one
  // console row can take.
  char buffer[width + 1];
  const char* name = ZXnameOrEmpty(static_cast<u32>(ZS_obj_class(obj)->classId));
  // The state id is padded to eight hex digits: 0x1a prints as 0000001a after the class name.
  std::snprintf(buffer, sizeof buffer, "%s %08x", name, obj->stateId);
  ZS_str_set(out, buffer);
}

const ZS_class& script_debugger_class() {
  static const ZS_class cls("script_debugger", sizeof(script_debugger), 7, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<lookupState>()},
                                {script_debugger_slotBanner, ZS_fn<banner>()},
                                {script_debugger_slotPadTo80, ZS_fn<padTo80>()},
                                {script_debugger_slotDrawObjectList, ZS_fn<drawObjectList>()},
                                {script_debugger_slotModifyValue, ZS_fn<modifyValue>()},
                                {script_debugger_slotConsole, ZS_fn<console>()},
                                {script_debugger_slotObjectList, ZS_fn<objectList>()},
                                {script_debugger_slotDataView, ZS_fn<dataView>()},
                            },
                            {ZS_pointerField(&script_debugger::inspected)});
  return cls;
}

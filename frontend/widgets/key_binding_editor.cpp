/*
 * Runs the binding editor as two states that share one key_binding_list. The main state turns axes
 * and keys into single steps, moves the list's highlight and passes confirmations and sideways
 * steps to the act slot. That slot changes the player, starts the capture state or asks to close.
 * Capture waits for an input, binds it to the highlighted line and walks down the lines until the
 * last one is bound or Escape returns it to the main state. The list holds the highlight and the
 * player, so both states work on the same row.
 */
#include "frontend/widgets/key_binding_editor.h"

#include "engine/input/capture.h"
#include "engine/input/config.h"
#include "engine/input/poll.h"
#include "engine/input/signals.h"
#include "engine/options/record_buffer.h"
#include "engine/text/translations.h"
#include "frontend/widgets/key_binding_list.h"
#include "game/world/input_actions.h"

namespace {

// Keys of the keyboard (device 0) as the key-down array gives them.
constexpr u8 keyEscape = 0x01, keyEnter = 0x1c, keySpace = 0x39;
constexpr u8 keyUp = 0xc8, keyLeft = 0xcb, keyRight = 0xcd, keyDown = 0xd0;
// Escape as a captured signal code: the low 24 bits, which name the object on its device, equal
// keyEscape.
constexpr u32 escapeCode = 0x1000001;
constexpr f32 nextCaptureDelay = 1.0f;

key_binding_list* listOf(key_binding_editor* self) { return static_cast<key_binding_list*>(self->list); }

// Must not return: the editor is deleted here, and the code after a call would go on using it.
[[noreturn]] void close(key_binding_editor* self) {
  ZS_obj_delete_void(self);
  ZS_state_leave();
}

void main(key_binding_editor* self) {
  key_binding_list* list = listOf(self);
  // Capture comes back to this state, so the blinking it switched on ends here.
  list->capturing = 0;
  const f32 ax = inputAxisX(), ay = inputAxisY();
  i32 x = ax > 0 ? 1 : (ax < 0 ? -1 : 0);
  i32 y = ay > 0 ? -1 : (ay < 0 ? 1 : 0);
  bool confirm = inputFire() > 0;
  // A key overrides the axis value of its own direction only. The Escape case needs no break
  // because close does not return.
  switch (ZXinputKeys()[0]) {
    case keyEscape: close(self);
    case keyEnter:
    case keySpace: confirm = true; break;
    case keyUp: y = -1; break;
    case keyDown: y = 1; break;
    case keyLeft: x = -1; break;
    case keyRight: x = 1; break;
    default: break;
  }
  if (confirm) key_binding_editor_writeInputRecord();
  // A direction counts once, when it changes. Holding right gives x = 1 in the first frame and 0
  // afterwards, until the axis has gone back to 0 or to the other side.
  if (x == self->lastX) {
    x = 0;
  } else {
    self->lastX = x;
  }
  if (y == self->lastY) {
    y = 0;
  } else {
    self->lastY = y;
  }
  auto act = ZS_slotAs<i32(ZS_object*, i32)>(self, key_binding_editor_slotAct);
  i32 closing = 0;
  // Confirm comes before a sideways step, and a sideways step before a vertical one, so one frame
  // carries out one of them at most.
  if (confirm) {
    closing = act(self, 0);
  } else if (x == 0) {
    const i32 next = list->highlight + y;
    // Row 0 is the title and row count + 1 the back line. A step past either end is ignored; the
    // highlight does not wrap.
    if (next >= 0 && next <= key_binding_list_count(list) + 1) list->highlight = next;
    return;
  } else {
    closing = act(self, x);
  }
  if (closing) close(self);
}

ZS_object* init(key_binding_editor* self, i32 player) {
  ZS_objref_assign(&self->list, key_binding_list_create(player));
  return self;
}

void destroy(key_binding_editor* self) {
  // Bindings changed during capture are stored here, whichever way the editor is deleted.
  ZXinputSaveConfig();
  if (self->list != nullptr) ZS_obj_delete(self->list);
  ZS_objref_unlink(&self->list);
}

// A delta of 0 is a confirmation, -1 or 1 a sideways step. The title reacts only to steps, the
// action lines and the back line only to a confirmation.
i32 act(key_binding_editor* self, i32 delta) {
  key_binding_list* list = listOf(self);
  const i32 n = key_binding_list_count(list);
  if (list->highlight == 0) {
    if (delta != 0) {
      // Adding the set count keeps the dividend from going negative: with 8 sets, player 0 and
      // delta -1 give 7 % 8 = 7. The highlight is on the title here, so a rebuilt list of another
      // length cannot leave it out of range.
      list->player = (list->player + delta + inputSetCount) % inputSetCount;
      key_binding_list_rebuild(list);
    }
  } else if (list->highlight <= n) {
    if (delta == 0) ZS_state_set_by_id(self, key_binding_editor_lookupState, key_binding_editor_stateCapture);
  } else if (delta == 0) {
    return 1;
  }
  return 0;
}

void captureBody(key_binding_editor* self) {
  self->captureDelay -= ZS_frame_dt;
  if (self->captureDelay >= 0) return;
  u32 device = 0, object = 0;
  if (!ZXinputRequestCapture(&device, &object)) return;
  const u32 code = ZXinputSignalCode(static_cast<i32>(device), static_cast<i32>(object));
  ZXsetKeepInput(1);
  key_binding_list* list = listOf(self);
  const i32 n = key_binding_list_count(list);
  // Row 0 is the title, so the highlighted row is one more than the line's index.
  const key_binding_line& line = key_binding_list_line(list, list->highlight - 1);
  u32 b[3];
  // ZXinputBind takes all three bindings at once, so the current ones are read first and the two
  // that stay are passed back unchanged.
  ZXinputGetBindings(line.signal, &b[0], &b[1], &b[2]);
  // Escape cancels, except on the last line, where it is bound like any key.
  if (code == escapeCode && list->highlight != n) {
    ZS_state_set_by_id(self, key_binding_editor_lookupState, ZS_mainStateId);
    // Leaving at once skips the binding below, so the line keeps what it had.
    ZS_state_leave();
  }
  if (line.kind & key_binding_secondHalf) {
    ZXinputBind(line.signal, b[0], code, b[2]);
  } else {
    ZXinputBind(line.signal, code, b[1], b[2]);
  }
  if (list->highlight < n) {
    ++list->highlight;
    // The pause gives the player time to see the next line before its capture starts.
    self->captureDelay = nextCaptureDelay;
  } else {
    ZS_state_set_by_id(self, key_binding_editor_lookupState, ZS_mainStateId);
  }
}

// The capture state's entry: the list blinks, the frame loop clears the
// frame's input after polling; then the body runs every frame.
void capture(key_binding_editor* self) {
  listOf(self)->capturing = 1;
  ZXsetKeepInput(0);
  // Swapping the state function makes the entry work above run once; the direct call then gives
  // the body its turn in this same frame.
  self->state = reinterpret_cast<ZS_stateFn>(ZS_fn<captureBody>());
  captureBody(self);
}

}  // namespace

void key_binding_editor_writeInputRecord() {
  ZS_record_reset();
  ZS_record_putfixed(1);
  ZS_stringOf<16> name;
  name.init();
  ZS_str_set(name, "input");
  ZS_config_save(ZS_translate(name));
}

i32 key_binding_editor_lookupState(u32 stateId) {
  if (stateId == key_binding_editor_stateCapture) return key_binding_editor_slotCapture;
  if (stateId == ZS_mainStateId) return ZS_slotMain;
  return -1;
}

key_binding_editor* key_binding_editor_create(i32 player) {
  ZS_object* e = ZS_obj_create(key_binding_editor_class());
  ZS_slotAs<ZS_object*(ZS_object*, i32)>(e, ZS_slotInit)(e, player);
  return static_cast<key_binding_editor*>(e);
}

const ZS_class& key_binding_editor_class() {
  static const ZS_class cls("key_binding_editor", sizeof(key_binding_editor), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<key_binding_editor_lookupState>()},
                                {key_binding_editor_slotAct, ZS_fn<act>()},
                                {key_binding_editor_slotCapture, ZS_fn<capture>()},
                            },
                            {ZS_pointerField(&key_binding_editor::list)});
  return cls;
}

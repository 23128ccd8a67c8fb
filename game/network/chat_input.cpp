/*
 * Runs the chat entry overlay as a small state machine. The main state polls until an arena, a
 * world and a remote player exist, fills the recipient arrays and then switches to typing. While
 * typing, every frame edits the text, draws it above the recipient list and moves the highlight
 * frame towards the chosen row. Enter sends a non-empty line to the chosen recipient and selects
 * the remove state. The three recipient arrays run in parallel and share the index kept in chosen.
 */
#include "game/network/chat_input.h"

#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "engine/text/translations.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/highlight_frame.h"
#include "game/network/netevent_chat.h"
#include "game/world/input_actions.h"
#include "game/world/world.h"
#include "graphics/matrix.h"
#include "graphics/text/text_natives.h"

namespace {

constexpr f32 kPosition[3] = {18.0f, 26.0f, 35.0f};
constexpr f32 kScale = 0.1f;
constexpr f32 kTextOrigin[3] = {-500.0f, -384.0f, 0.0f};
constexpr f32 kLineStep = 24.0f;
constexpr u32 kFont = 0x10001001;
constexpr f32 kSpacing = 0.1f;
constexpr f32 kWidth = 1000.0f;
constexpr u32 kFlags = 0;
constexpr f32 kFrameX = -22.0f;
constexpr f32 kFrameRowStep = 2.05f;
constexpr f32 kFrameTop = -7.6f;
constexpr f32 kFrameWidth = 16.0f;
constexpr f32 kFrameHeight = 2.1f;
constexpr f32 kFrameSpeed = 20.0f;  // units per second

i32 chat_input_lookupState(u32 stateId) {
  if (stateId == chat_input_stateTyping) return chat_input_slotTyping;
  if (stateId == chat_input_stateRemove) return chat_input_slotRemove;
  return ZS_state_lookup_main_only(stateId);
}

// Row 0 lies at the text origin and further rows follow 24 units apart, so row 2 has y = -384 + 48
// = -336. The view matrix is fetched again for every row; otherwise the translations would add up.
void drawRow(i32 row, const ZS_string* text) {
  const f32 at[3] = {kTextOrigin[0], kTextOrigin[1] + kLineStep * static_cast<f32>(row), kTextOrigin[2]};
  ZXgetViewMatrix(&ZXfont3Matrix);
  ZXmatTranslateBy(&ZXfont3Matrix, at);
  ZXfont3PutsPara(kFont, kSpacing, text, kWidth, kFlags);
}

// Waits for an arena and a player of another machine, then lists the recipients.
void chat_input_main(chat_input* self) {
  world* w = static_cast<world*>(static_cast<ZS_object*>(self->world));
  // Returning without a state change means the same test runs again next frame.
  if (self->arena == nullptr || w == nullptr || player_count() < 2) return;
  ZS_stringOf<254> all;
  all.init();
  ZS_str_set(all, "An alle");
  i32 n = 0;
  // Entry 0 addresses everybody: -1 stands both for the player record and for the join tag.
  self->recipientRecords[n] = -1;
  ZS_str_assign(self->recipientNames[n], ZS_translate(all));
  self->recipientNumbers[n++] = -1;
  // The bound on n keeps the arrays within their ten entries, so at most nine remote players are
  // listed after the entry for all.
  for (i32 i = 0; i < player_count() && n < chat_input_recipientCount; ++i) {
    const player_record& r = player_at(i);
    if (!r.remote) continue;
    self->recipientRecords[n] = i;
    ZS_str_assign(self->recipientNames[n], r.name);
    self->recipientNumbers[n++] = r.joinTag;
  }
  // With no remote player found the overlay stays in this state, and the list is built anew next
  // frame.
  if (n == 1) return;
  self->recipients = n;
  // The host signs with record 0; a client skips remote records to its first local one. If there
  // is none, the sender name is left unset.
  i32 sender = 0;
  if (w->netClient)
    while (sender < player_count() && player_at(sender).remote) ++sender;
  if (sender < player_count()) ZS_str_assign(self->senderName, player_at(sender).name);
  ZS_state_set_by_id(self, chat_input_lookupState, chat_input_stateTyping);
}

// Moves the frame towards the chosen row and takes input once it has arrived. A held direction
// therefore steps row by row, at 2.05 / 20, or about 0.1 seconds a row. The choice stops at both
// ends and does not wrap.
void chat_input_selectRecipient(chat_input* self) {
  auto* frame = static_cast<highlight_frame*>(static_cast<ZS_object*>(self->highlight));
  if (frame == nullptr) return;
  frame->position[0] = kFrameX;
  frame->targetX = kFrameX;
  // For example, recipient 2 gives 2 * 2.05 - 7.6 = -3.5.
  frame->targetY = static_cast<f32>(self->chosen) * kFrameRowStep + kFrameTop;
  frame->targetWidth = kFrameWidth;
  frame->targetHeight = kFrameHeight;
  const f32 step = kFrameSpeed * ZS_frame_dt;
  const i32 xThere = approachValue(&frame->position[0], frame->targetX, step);
  const i32 yThere = approachValue(&frame->position[1], frame->targetY, step);
  if (!xThere || !yThere) return;
  const f32 axis = inputAxisY();
  if (axis > 0.0f && self->chosen > 0) self->chosen -= 1;
  else if (axis < 0.0f && self->chosen < self->recipients - 1) self->chosen += 1;
}

// Row 0 stays reserved for the edited line even while it is empty, so recipient k is drawn on row
// k + 1 and the list does not jump.
void chat_input_draw(chat_input* self, const ZS_string* line) {
  if (ZS_str_len(line) > 0) drawRow(0, line);
  for (i32 k = 0; k < self->recipients; ++k) drawRow(k + 1, self->recipientNames[k]);
}

void chat_input_typing(chat_input* self) {
  world* w = static_cast<world*>(static_cast<ZS_object*>(self->world));
  // The front end supplies just the blinking cursor; without it, typing goes on with an empty
  // cursor string.
  auto* fe = w ? static_cast<front_end*>(static_cast<ZS_object*>(w->frontEnd)) : nullptr;
  if (fe) front_end_blinkCursor(fe);
  i32 result = 0;
  lineEdit(self->text, &result, chat_input_maxLength, 0);
  ZS_stringOf<254> cursor;
  cursor.init();
  if (fe) front_end_getCursorText(fe, cursor);
  chat_input_draw(self, ZS_str_concat(self->text, cursor));
  chat_input_selectRecipient(self);
  if (result != lineEdit_enter) return;
  // Read after chat_input_selectRecipient, so a step made in this same frame already counts for
  // the message.
  const i32 c = self->chosen;
  if (ZS_str_len(self->text) > 0) netSendChat(self->senderName, self->text, self->recipientNames[c], self->recipientNumbers[c]);
  // Enter on an empty line sends nothing but still closes the overlay. Deletion is left to the
  // remove state.
  ZS_state_set_by_id(self, chat_input_lookupState, chat_input_stateRemove);
}

void chat_input_destroy(chat_input* self) {
  // The highlight frame was created by init and belongs to this object, so it is deleted while the
  // reference still leads to it. The arena and the world are merely referenced.
  if (ZS_object* frame = self->highlight) ZS_obj_delete(frame);
  ZS_objref_unlink(&self->highlight);
  ZS_objref_unlink(&self->arena);
  ZS_objref_unlink(&self->world);
}

}  // namespace

ZS_object* chat_input_init(chat_input* self, ZS_object* arena) {
  for (auto& name : self->recipientNames) name.init();
  self->text.init();
  self->senderName.init();
  base_nocam_init(self);
  ZS_objref_assign(&self->arena, arena);
  ZS_objref_assign(&self->world, world_get());
  for (f32& s : self->scale) s = kScale;
  for (int k = 0; k < 3; ++k) self->position[k] = kPosition[k];
  ZS_objref_assign(&self->highlight, highlight_frame_create());
  return self;
}

// A state needs both a slot here and its id in chat_input_lookupState, or selecting it by id
// cannot reach its function.
const ZS_class& chat_input_class() {
  static const ZS_class cls("chat_input", sizeof(chat_input), ZS_runLevelMax, &base_nocam_class(),
                            {
                                {ZS_slotMain, ZS_fn<chat_input_main>()},
                                {ZS_slotInit, ZS_fn<chat_input_init>()},
                                {ZS_slotDestroy, ZS_fn<chat_input_destroy>()},
                                {ZS_slotLookupState, ZS_fn<chat_input_lookupState>()},
                                {chat_input_slotSelectRecipient, ZS_fn<chat_input_selectRecipient>()},
                                {chat_input_slotDraw, ZS_fn<chat_input_draw>()},
                                {chat_input_slotTyping, ZS_fn<chat_input_typing>()},
                                {chat_input_slotRemove, ZS_fn<ZS_state_remove>()},
                            },
                            {ZS_pointerField(&chat_input::arena), ZS_pointerField(&chat_input::world),
                             ZS_pointerField(&chat_input::highlight)});
  return cls;
}

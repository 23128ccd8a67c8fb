/*
 * Draws the lobby client's user names, moves a frame over them and edits a chat line that is sent
 * to the selected user or to everyone. The main state hands over to the input-line state, which
 * refreshes the line count, draws, moves the cursor and then runs the line editor. The names are
 * not stored here: they are fetched from the client by index, so the count has to be refreshed
 * before drawing and moving.
 */
#include "frontend/lobby/lobby_list_view.h"

#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "frontend/lobby/tbgs_client.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/highlight_frame.h"
#include "game/world/input_actions.h"
#include "game/world/world.h"
#include "graphics/matrix.h"
#include "graphics/text/text_natives.h"

namespace {

constexpr f32 kScale = 0.1f;
constexpr f32 kPosition[3] = {66.0f, 24.5f, 35.0f};
constexpr f32 kTextOrigin[3] = {-500.0f, -392.0f, 0.0f};
constexpr u32 kFont = 0x10001001;
constexpr f32 kCharSize = 0.1f;
constexpr f32 kWidth = 1000.0f;
constexpr f32 kLineStep = 24.0f;
// The cursor: a flat frame over the selected line, easing at 20 units a second.
constexpr f32 kFrameX = 20.0f;
constexpr f32 kFrameRowStep = 2.05f;
constexpr f32 kFrameTop = -11.7f;
constexpr f32 kFrameWidth = 16.0f;
constexpr f32 kFrameHeight = 2.1f;
constexpr f32 kFrameSpeed = 20.0f;

// Looked up through the world on each call, so callers must handle null when there is no world or
// no lobby client.
ZS_object* clientOf(lobby_list_view* self) {
  auto* w = static_cast<world*>(static_cast<ZS_object*>(self->world));
  return w ? static_cast<ZS_object*>(w->lobbyClient) : nullptr;
}

highlight_frame* frameOf(lobby_list_view* self) {
  return static_cast<highlight_frame*>(static_cast<ZS_object*>(self->cursorFrame));
}

i32 lookup(u32 id) {
  switch (id) {
    case ZS_mainStateId: return ZS_slotMain;
    case lobby_list_view_stateInputLine: return lobby_list_view_slotInputLine;
    case lobby_list_view_stateRemove: return lobby_list_view_slotRemove;
    default: return -1;
  }
}

void mainState(lobby_list_view* self) {
  ZS_state_set(self, lobby_list_view_slotInputLine, lobby_list_view_stateInputLine);
  ZS_state_leave();
}

// Sets both flags alike, while setVisible(0) hides the view and leaves active as it was. Showing
// through either call turns both flags on.
void setActive(lobby_list_view* self, i32 flag) {
  self->active = flag;
  self->visible = flag;
}

void setVisible(lobby_list_view* self, i32 flag) {
  self->visible = flag;
  if (flag != 0) self->active = 1;
}

// Copies the text and leaves typedText in place; sending is what clears it. The front end's cursor
// text is added at the end so that the copy can be shown as an entry line.
void takeInputText(lobby_list_view* self, ZS_string* out) {
  ZS_str_assign(out, self->typedText);
  auto* w = static_cast<world*>(static_cast<ZS_object*>(self->world));
  if (auto* fe = w ? static_cast<front_end*>(static_cast<ZS_object*>(w->frontEnd)) : nullptr) {
    ZS_stringOf<254> cursor;
    cursor.init();
    front_end_getCursorText(fe, cursor);
    ZS_str_append(out, cursor);
  }
}

// The output is emptied first, so a missing client or an index out of range yields an empty name.
// The five numbers are fetched because the client's slot writes through all its pointers, and are
// then dropped.
void getUserName(lobby_list_view* self, i32 index, ZS_string* out) {
  ZS_str_set(out, "");
  ZS_object* c = clientOf(self);
  if (c == nullptr || index < 0 || index >= ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotCountUsers)(c)) return;
  i32 v[5] = {};
  ZS_slotAs<void(ZS_object*, i32, ZS_string*, i32*, i32*, i32*, i32*, i32*)>(c, tbgs_client_slotGetUser)(
      c, index, out, &v[0], &v[1], &v[2], &v[3], &v[4]);
}

// Without a client the old count stays.
void getLineCount(lobby_list_view* self) {
  if (ZS_object* c = clientOf(self)) self->lineCount = ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotCountUsers)(c);
}

void draw(lobby_list_view* self) {
  ZXgetViewMatrix(&ZXfont3Matrix);
  // The font matrix serves as the pen: it starts at the view matrix moved to the text origin and
  // goes down 24 units after each name.
  ZXmatTranslateBy(&ZXfont3Matrix, kTextOrigin);
  ZS_stringOf<32> name;
  name.init();
  const f32 step[3] = {0.0f, kLineStep, 0.0f};
  for (i32 i = 0; i < self->lineCount; ++i) {
    getUserName(self, i, name);
    ZXfont3PutsPara(kFont, kCharSize, name, kWidth, 0);
    ZXmatTranslateBy(&ZXfont3Matrix, step);
  }
}

// The frame eases to the selected line; only once it is there does the
// up/down axis move the selection, so a held key steps about every 0.1 s.
void moveCursor(lobby_list_view* self) {
  highlight_frame* f = frameOf(self);
  if (f == nullptr) return;
  // The x position is set straight to its target, so the visible easing is in y.
  f->position[0] = kFrameX;
  f->targetX = kFrameX;
  f->targetY = static_cast<f32>(self->selectedLine) * kFrameRowStep + kFrameTop;
  f->targetWidth = kFrameWidth;
  f->targetHeight = kFrameHeight;
  const f32 step = kFrameSpeed * ZS_frame_dt;
  const i32 xThere = approachValue(&f->position[0], f->targetX, step);
  const i32 yThere = approachValue(&f->position[1], f->targetY, step);
  if (!xThere || !yThere) return;
  const f32 axis = inputAxisY();
  if (axis > 0.0f && self->selectedLine > 0) self->selectedLine -= 1;
  // The last selectable line is lineCount - 1. With only "TO ALL" in the list the count is 1 and
  // the selection stays at 0.
  if (axis < 0.0f && self->selectedLine < self->lineCount - 1) self->selectedLine += 1;
}

void inputLine(lobby_list_view* self) {
  // Flattens the frame before the early return, so that a hidden or inactive view leaves no frame
  // on the screen. moveCursor gives the height back in the frames where the view runs.
  if (highlight_frame* f = frameOf(self)) f->targetHeight = 0.0f;
  ZS_object* c = clientOf(self);
  if (c == nullptr || self->visible == 0 || self->active == 0) return;
  getLineCount(self);
  draw(self);
  moveCursor(self);
  auto* w = static_cast<world*>(static_cast<ZS_object*>(self->world));
  if (auto* fe = static_cast<front_end*>(static_cast<ZS_object*>(w->frontEnd))) front_end_blinkCursor(fe);
  i32 result = 0;
  lineEdit(self->typedText, &result, lobby_list_view_typedMax, 0);
  if (result != lineEdit_enter) return;
  ZS_stringOf<32> recipient;
  recipient.init();
  if (self->selectedLine != 0) getUserName(self, self->selectedLine, recipient);
  // Enter on an empty line sends nothing.
  if (self->typedText.length == 0) return;
  ZS_slotAs<void(ZS_object*, i32, const ZS_string*, const ZS_string*)>(c, tbgs_client_slotWhisper)(
      c, 0, self->typedText, recipient);
  ZS_str_set(self->typedText, "");
}

ZS_object* init(lobby_list_view* self) {
  base_nocam_init(self);
  self->typedText.init();
  for (int i = 0; i < 3; ++i) {
    self->scale[i] = kScale;
    self->position[i] = kPosition[i];
  }
  ZS_objref_assign(&self->world, world_get());
  ZS_objref_assign(&self->cursorFrame, highlight_frame_create());
  // Needs the frame created just above. It gives the frame its column, size and target row before
  // the first step.
  moveCursor(self);
  return self;
}

// The frame belongs to this view and is deleted with it; the world is merely referenced, so its
// link is dropped and the object left alone.
void destroy(lobby_list_view* self) {
  if (ZS_object* f = self->cursorFrame) ZS_obj_delete(f);
  ZS_objref_unlink(&self->cursorFrame);
  ZS_objref_unlink(&self->world);
}

}  // namespace

const ZS_class& lobby_list_view_class() {
  static const ZS_class cls("lobby_list_view", sizeof(lobby_list_view), ZS_runLevelMax, &base_nocam_class(),
                            {
                                {ZS_slotMain, ZS_fn<mainState>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<lookup>()},
                                {lobby_list_view_slotSetActive, ZS_fn<setActive>()},
                                {lobby_list_view_slotSetVisible, ZS_fn<setVisible>()},
                                {lobby_list_view_slotTakeInputText, ZS_fn<takeInputText>()},
                                {lobby_list_view_slotGetUserName, ZS_fn<getUserName>()},
                                {lobby_list_view_slotGetLineCount, ZS_fn<getLineCount>()},
                                {lobby_list_view_slotDraw, ZS_fn<draw>()},
                                {lobby_list_view_slotMoveCursor, ZS_fn<moveCursor>()},
                                {lobby_list_view_slotInputLine, ZS_fn<inputLine>()},
                                {lobby_list_view_slotRemove, ZS_fn<ZS_state_remove>()},
                            },
                            {ZS_pointerField(&lobby_list_view::world), ZS_pointerField(&lobby_list_view::cursorFrame)});
  return cls;
}

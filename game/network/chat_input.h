// "chat_input": the overlay in which a player of a network round writes a
// line to all other players or to one of them. The arena opens and closes
// it on the "Chat" action. It waits until another machine's player is in
// the records, then lists the recipients, edits the line (at most 30
// characters) and sends it on Enter.
#pragma once

#include "engine/script/classes/base_nocam.h"
#include "engine/script/objrefs.h"
#include "engine/script/strings.h"

constexpr i32 chat_input_recipientCount = 10;
constexpr i32 chat_input_maxLength = 30;

struct chat_input : base_nocam {
  ZS_objref arena;
  ZS_objref world;
  i32 recipientRecords[chat_input_recipientCount];  // player record; entry 0 is -1 (everybody)
  ZS_stringOf<254> recipientNames[chat_input_recipientCount];
  i32 recipientNumbers[chat_input_recipientCount];  // join tag of the recipient's machine; -1 to all
  ZS_stringOf<254> text;
  i32 recipients;
  ZS_stringOf<254> senderName;
  i32 chosen;  // index into the recipients
  ZS_objref highlight;
};

constexpr int chat_input_slotSelectRecipient = ZS_slotFirstOwn + 0;  // void (c)
constexpr int chat_input_slotDraw = ZS_slotFirstOwn + 1;             // void (c, const ZS_string* line)
constexpr int chat_input_slotTyping = ZS_slotFirstOwn + 2;           // state
constexpr int chat_input_slotRemove = ZS_slotFirstOwn + 3;           // state: deletes the object
constexpr u32 chat_input_stateTyping = 0xc8ecd9dd;
constexpr u32 chat_input_stateRemove = 0xe747d52e;

ZS_object* chat_input_init(chat_input* self, ZS_object* arena);

const ZS_class& chat_input_class();

/*
 * Keeps upper-case copies of the network's connection names and splits long ones over two menu
 * lines. The copies are taken at init and again through the fill slot, so a later change in the
 * network's list shows only after another fill. Splitting needs no list object and can be used on
 * any name.
 */
#include "frontend/lobby/connection_list.h"

#include <cstring>

#include "engine/core/text_case.h"
#include "engine/net/net_session.h"
#include "engine/script/shared_ops.h"

namespace {

// Upper case as the menus show it; the case table keeps 162-166 and 177-179.
void setUpper(ZS_string* dst, const char* text) {
  ZS_str_set(dst, text);
  ZXupperCaseBuffer(dst->chars(), dst->length);
}

void fill(connection_list* self) {
  self->connectionCount = 0;
  // Emptied before reading, so a shorter list leaves no old names behind. The loop stops at the
  // first missing connection, which makes the count the number of names stored from index 0
  // without gaps.
  for (auto& name : self->connectionNames) name.length = 0;
  for (i32 i = 0; i < connection_list_capacity; ++i) {
    i32 kind = 0;
    const char* name = ZXnetConnectionGet(i, &kind);
    if (name == nullptr) return;
    setUpper(self->connectionNames[i], name);
    self->connectionCount = i + 1;
  }
}

ZS_object* init(connection_list* self) {
  for (auto& name : self->connectionNames) name.init();
  fill(self);
  return self;
}

// A slot call passes the object first, which the free function does not take; this adapter drops
// it.
void splitNameSlot(connection_list*, const ZS_string* name, ZS_string* first, ZS_string* second) {
  connection_list_splitName(name, first, second);
}

}  // namespace

void connection_list_splitName(const ZS_string* name, ZS_string* first, ZS_string* second) {
  // Copied first: the outputs may be the name itself.
  char text[256];
  const i32 len = static_cast<i32>(ZS_str_len(name));
  // The copy has no closing zero, so every use below passes an explicit length.
  std::memcpy(text, name->chars(), static_cast<size_t>(len));
  if (len <= connection_list_lineChars) {
    ZS_str_set(first, text, static_cast<size_t>(len));
    ZS_str_set(second, "");
    return;
  }
  // The first blank at a 1-based position p with 16 <= p <= len - 1.
  i32 cut = connection_list_lineChars;
  // The blank stays at the end of the first line: a 20-character name with its blank at position
  // 18 splits into 18 and 2 characters. Stopping at len - 1 leaves at least one character for the
  // second line.
  for (i32 p = connection_list_lineChars; p <= len - 1; ++p) {
    if (text[p - 1] == ' ') {
      cut = p;
      break;
    }
  }
  ZS_str_set(first, text, static_cast<size_t>(cut));
  ZS_str_set(second, text + cut, static_cast<size_t>(len - cut));
}

void connection_list_getLines(connection_list* self, i32 index, ZS_string* first, ZS_string* second) {
  // Checked against the capacity and not the count. An index between the two reads a name that
  // fill emptied, and so gives two empty lines as well.
  if (index < 0 || index >= connection_list_capacity) {
    ZS_str_set(first, "");
    ZS_str_set(second, "");
    return;
  }
  connection_list_splitName(self->connectionNames[index], first, second);
}

connection_list* connection_list_create() {
  ZS_object* list = ZS_obj_create(connection_list_class());
  // init also does the first fill, so the returned list already holds the current connections.
  ZS_slotAs<ZS_object*(ZS_object*)>(list, ZS_slotInit)(list);
  return static_cast<connection_list*>(list);
}

const ZS_class& connection_list_class() {
  static const ZS_class cls("connection_list", sizeof(connection_list), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {connection_list_slotFill, ZS_fn<fill>()},
                                {connection_list_slotNothing, ZS_fn<ZXnop>()},
                                {connection_list_slotSplitName, ZS_fn<splitNameSlot>()},
                                {connection_list_slotGetLines, ZS_fn<connection_list_getLines>()},
                            });
  return cls;
}

// "connection_list": the connection types of the LAN menu. It reads the
// names of the network layer's providers once when it is created (at most
// ten, upper-cased as the menu shows them) and hands the menu one name
// split into two short lines.
#pragma once

#include "engine/script/objrefs.h"
#include "engine/script/strings.h"

constexpr i32 connection_list_capacity = 10;
constexpr i32 connection_list_nameChars = 64;
constexpr i32 connection_list_lineChars = 16;  // the first line's length before a split

struct connection_list : ZS_object {
  ZS_stringOf<connection_list_nameChars> connectionNames[connection_list_capacity];
  i32 connectionCount;
};

constexpr int connection_list_slotFill = 4;       // void (list)
constexpr int connection_list_slotNothing = 5;    // void (list)
constexpr int connection_list_slotSplitName = 6;  // void (list, const ZS_string* name, ZS_string* first, ZS_string* second)
constexpr int connection_list_slotGetLines = 7;   // void (list, i32 index, ZS_string* first, ZS_string* second)

// Splits a name into two lines: up to 16 characters one line; longer ones
// after the first blank from position 16 on (the blank ends the first line),
// or after 16 characters when there is none.
void connection_list_splitName(const ZS_string* name, ZS_string* first, ZS_string* second);
// The two lines of entry index; an index outside 0..9 gives two empty lines.
void connection_list_getLines(connection_list* self, i32 index, ZS_string* first, ZS_string* second);

// Creates a list and runs its init (which reads the providers).
connection_list* connection_list_create();
const ZS_class& connection_list_class();

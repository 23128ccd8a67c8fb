// The record buffer: compiled script code builds and reads small binary
// records (a player profile, the "input" marker) field by field and keeps each
// as one binary value under the option store's sub-key "Config".
//
// A record is its fields in the order they were put, without a header: a
// fixed value as 4 bytes (little-endian), a string as its length byte and its
// characters. The buffer knows how many of its bytes belong to the record in
// hand (the bytes put since the last reset, or the bytes loaded): a get past
// them yields 0 or characters of nothing, never bytes of an earlier record. A
// record that would grow past the buffer is not saved.
#pragma once

#include "base/types.h"
#include "engine/script/strings.h"

constexpr u32 ZS_recordCapacity = 4096;

void ZS_record_reset();
void ZS_record_putfixed(i32 value);
// The string's length byte and characters.
void ZS_record_putstring(const ZS_string* str);
// The string takes at most its capacity of the stored characters; the
// position moves behind all of them.
void ZS_record_getstring(ZS_string* str);
void ZS_record_getfixed(i32* value);
// True while every get since the last load or reset lay within the record's
// bytes: false once one read past its end (a record cut short).
bool ZS_record_complete();

// The first `position` bytes as the value of the name under "Config", binary.
bool ZS_config_save(const ZS_string* name);
bool ZS_config_delete(const ZS_string* name);
// Resets the position and loads the record; false when there is none.
bool ZS_config_load(const ZS_string* name);

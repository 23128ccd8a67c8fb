// The single-player profiles: one binary record per profile under the option
// store's "Config", holding the world's saved-game copy field by field.
#pragma once

#include "base/types.h"
#include "engine/script/strings.h"

// "kf_player_" + the profile number. The name is never translated: a
// translation would hide every stored profile once the language changes.
void profileRecordName(i32 profile, ZS_string* out);
// 1 when the profile has a record, else 0.
i32 profileRecordExists(i32 profile);
// Removes the profile's record when there is one.
void profileRecordDelete(i32 profile);
// Reads the record into the world's saved-game copy: 1, or 0 (and the copy
// untouched) when there is no record.
i32 profileRecordLoad(i32 profile);
// Replaces the record by the world's saved-game copy; always 0.
i32 profileRecordSave(i32 profile);

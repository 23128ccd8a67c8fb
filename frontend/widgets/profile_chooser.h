// "profile_chooser": the cursor of the profile screen. Its highlight frame
// moves over the twelve profiles (two columns of six) and the row of New,
// Back and Delete below them. The first confirm on a profile marks it, the
// second chooses it (the page's chosen value 3); a confirm on an empty
// profile sends the cursor to New.
#pragma once

#include "engine/script/objrefs.h"

struct profile_chooser : ZS_object {
  ZS_objref owner;  // the front end
  ZS_objref world;
  ZS_objref frame;  // its highlight_frame, owned
  i32 index;        // 0..11 a profile, 12 New, 13 Back, 14 Delete
};

constexpr int profile_chooser_slotGetIndex = 4;  // i32 (chooser)

constexpr i32 profile_chooser_new = 12;
constexpr i32 profile_chooser_back = 13;
constexpr i32 profile_chooser_delete = 14;
constexpr i32 profile_chooser_firstProfileLine = 3;  // page highlight of profile 0
constexpr i32 profile_chooser_chosenProfile = 3;     // page value: a profile was chosen
constexpr f32 profile_chooser_speed = 30.0f;         // screen units per second
constexpr f32 profile_chooser_guardSeconds = 0.4f;   // no confirm before this

// The cursor position after one frame's axes (x first, then up, then down).
i32 profile_chooser_move(i32 index, f32 x, f32 y);
// Creates a chooser for the front end; start 0 means the first used profile.
profile_chooser* profile_chooser_create(ZS_object* owner, i32 start);
i32 profile_chooser_getIndex(profile_chooser* self);

const ZS_class& profile_chooser_class();

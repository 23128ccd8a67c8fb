// "initexit": object 0 of every run; its operations run around snapshot loads and saves.
#pragma once

#include "engine/script/objects.h"
#include "engine/script/strings.h"

struct initexit : ZS_object {};

// Operations after the four common ones.
constexpr int initexit_slotAfterLoad = ZS_slotFirstOwn + 0;
constexpr int initexit_slotBeforeSave = ZS_slotFirstOwn + 1;
constexpr int initexit_slotAfterSave = ZS_slotFirstOwn + 2;
constexpr int initexit_slotOnInit = ZS_slotFirstOwn + 3;
constexpr int initexit_slotOnExit = ZS_slotFirstOwn + 4;
constexpr int initexit_slotOnRestart = ZS_slotFirstOwn + 5;
constexpr int initexit_slotCount = ZS_slotFirstOwn + 6;

// The signature of afterLoad, beforeSave and afterSave: (object, script string of the name).
using initexit_snapshotFn = void(ZS_object*, ZS_string* name);

const ZS_class& initexit_class();

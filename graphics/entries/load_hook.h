// The sprite system's resource provider: it hears of every loaded entry and
// checks the sprite, 3D-object and font-image entries before anyone reads
// them, so that a damaged one ends in the loader's crash text instead of a
// read outside the entry. Nothing is written into the entry: its readers take
// stored offsets as offsets.
#pragma once

#include "base/types.h"
#include "engine/resources/providers.h"

constexpr i32 ZXspr3LoadHookPriority = 9990;

// Acts on ZXbitOpLoaded only; answers 0 in every case.
ZSword ZXspr3LoadHook(ZXbitQuery& query);

class ZXentryView;
struct ZXentryProblem;
// The check of an entry of that stored type and version; true for kinds
// that are not checked here.
bool ZXspr3CheckEntry(u32 type, u32 version, const ZXentryView& record, ZXentryProblem& problem);

// Providers: hooks through which other modules serve resource entries that no
// archive holds, and hear of every entry that has been loaded.
#pragma once

#include "base/types.h"

// What a provider is asked.
constexpr u32 ZXbitOpExists = 0;  // does the entry exist
constexpr u32 ZXbitOpLoad = 1;    // load it: the answer is the entry's cached data
constexpr u32 ZXbitOpType = 2;    // store its type and version
constexpr u32 ZXbitOpLoaded = 4;  // an entry has just been loaded (answer ignored)

struct ZXbitQuery {
  u32 operation;
  u32 id;              // ZXbitOpLoaded too: the loaded entry's key with the variant
  u32 variant;         // ZXbitOpExists: the providers-only flag
  u8* data;            // ZXbitOpLoaded: the loaded entry
  i32 type;            // ZXbitOpLoad: asked for; ZXbitOpLoaded: the entry's
  u32 version;         // ZXbitOpLoad: asked for; ZXbitOpLoaded: the entry's
  u32* typeOut;        // ZXbitOpType: where to store the type (may be null)
  u32* versionOut;     // ZXbitOpType: where to store the version (may be null)
};

// A provider answers non-zero when it has served the query; for ZXbitOpLoad
// the answer is the address of the entry's cached data.
using ZXbitProvider = ZSword (*)(ZXbitQuery& query);

constexpr int ZXbitProviderMax = 100;

// Registers a provider after every provider of a smaller priority and before
// the first of an equal or greater one.
void ZXbitAddProvider(i32 priority, ZXbitProvider provider);

// Asks the providers after the one that is running (all of them when none
// is) in priority order; the first non-zero answer, or 0. A provider that asks
// for an entry itself therefore reaches only the providers after it.
ZSword ZXbitProviderPass(ZXbitQuery& query);
// Tells every provider, from the first, of a loaded entry.
void ZXbitProviderNotifyAll(ZXbitQuery& query);

// Forgets every provider (tests start from a clean state).
void ZXbitProvidersReset();

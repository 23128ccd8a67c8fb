// Names of resource entries and the usage logs: the name tables that archives
// may carry, the load trace that names entries as they are loaded, bitused.txt
// (every entry used in a run, when the file exists at start) and master.log
// (entries taken from unprotected archives while a protected one is present).
#pragma once

#include "base/types.h"

struct ZXbitIndexEntry;

// The entry's name from its archive's name table, or null when it has none.
const char* ZXbitName(u32 id);
// Switches the "bit load" trace lines of ZXbitLoad and ZXbitEntryType.
void ZXbitSetTrace(u8 on);
bool ZXbitTraceOn();
// Writes bitused.txt (registered to run at exit while recording is on).
void ZXbitWriteUsed();

// Within the resource module:
// "bit load %08x.%08x" with the suffix and the entry's name, as one line.
void ZXbitTraceLoad(u32 id, u32 variant, const char* suffix);
// At the first index build: recording starts when bitused.txt exists.
void ZXbitUsedStart();
void ZXbitRecordUsed(u32 id);
// The master.log line for an entry about to be read, when it applies.
void ZXbitMasterLog(const ZXbitIndexEntry& entry);
void ZXbitNamesReset();

// Resource archives: discovery of the *.bit files (and of archives appended
// to an executable), the one index of all their entries sorted by id, the
// existence test and the entry-type query.
//
// Every entry is addressed by its 32-bit id alone. When two records share an
// id, the larger precedence wins, an equal one keeps the record found first,
// and an entry of a protected archive (found through a "!" pattern) is never
// replaced. Archive files stay open for the whole run. The on-disk format is
// in archive_format.h.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/types.h"

struct ZXbitArchive {
  int file = -1;             // open for reading for the whole run
  std::string path;          // absolute, lower case: for messages and the duplicate check
  bool isProtected = false;  // found through a "!" pattern
  u32 nameTablePos = 0;      // position of the name table in the file; 0 = none
  u32 base = 0;              // position of "BITP" in the file
  u64 fileSize = 0;          // when it was opened
  // The name table, loaded on first use (name_directory.cpp): the records
  // whose names end inside them, as (id, position of the name in nameBytes).
  bool namesLoaded = false;
  std::vector<char> nameBytes;
  std::vector<std::pair<u32, u32>> names;
};

struct ZXbitIndexEntry {
  u32 id;
  ZXbitArchive* archive;
  u32 position;    // of the stored entry in the archive's file
  u32 size;        // stored size, head included
  u32 precedence;
  u32 type;        // the record's type byte
};

constexpr int ZXbitArchiveMax = 100;

// Adds the archives that match a file pattern ("*.bit", or a folder and a
// pattern). A leading "!" marks the archives found as protected.
void ZXbitScan(const char* pattern);
// (Re)builds the index from all archives; every operation does it first when
// an archive was added since.
void ZXbitBuildIndex();
// Why the scans or the last build left an archive out (a file that cannot be
// opened or read, with the system's reason; an empty or damaged one; no file
// at all), or "".
const char* ZXbitScanProblem();
// Whether the entry exists: the always-existing texture-animation ids
// 0x8000ss01, then the providers, then (unless providersOnly) the index.
bool ZXbitExists(u32 id, u32 providersOnly);
// Stores the entry's type and version without loading it; either output may
// be null. A missing entry leaves both unchanged.
void ZXbitEntryType(u32 id, u32 variant, u32* type, u32* version);
// Frees the index (registered to run at exit by the first build).
void ZXbitFreeIndex();

// Within the resource module:
void ZXbitEnsureIndex();
const ZXbitIndexEntry* ZXbitFindEntry(u32 id);
u32 ZXbitIndexCount();
int ZXbitArchiveCount();
ZXbitArchive& ZXbitArchiveAt(int index);
bool ZXbitSomeArchiveProtected();
// Reads exactly n bytes at a position of the archive's file; false when the
// file ends before.
bool ZXbitReadAt(const ZXbitArchive& archive, u64 position, void* buffer, u32 n);
// Counts an entry read from an archive on "BitLoad [k]" and "Bitload (byte)".
void ZXbitCountRead(u32 storedSize);

// Closes every archive and forgets the index, the names, the used entries,
// the providers and the pixel format (tests start from a clean state).
void ZXbitReset();

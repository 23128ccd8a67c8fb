// The installer's entry test of resource archives ("$b" in setup.inf).
//
// It reads only the index of a *.bit archive (the game's format): "BITP",
// version 2, the flags byte at +5; with the short header (flags bit 0) the
// entry count is the u32 at +6 and the 17-byte records follow at +10; with
// the long header the count is the u32 at +10 and the records start at +22.
// Each record begins with its u32 entry id (little-endian). An archive
// appended to another file is found through the file's last 8 bytes: the u32
// position of its "BITP" followed by "MTIB"; offsets then count from there.
#pragma once

#include <string>

#include "base/types.h"

// True when the archive file holds an entry with that id. A file that cannot
// be opened is fatal ("Can't open '%s' ($b)"); a file that is no archive
// answers false, and so does a truncated index at its end.
bool BitArchiveHasEntry(const std::string& file, u32 id);

// Free space per file system: a destination's file system is the one of its
// nearest existing folder (st_dev); the mount point names it as the "drive"
// of the disk page; the free bytes come from statvfs, replaceable by tests.
#pragma once

#include <functional>
#include <string>

#include "base/types.h"

struct DiskOfFolder {
  bool found = false;
  u64 device = 0;
  std::string mountPoint;  // "/" for the root file system
};

// The file system that a folder (existing or not yet) would be made on.
DiskOfFolder FindDisk(const std::string& folder);
// Bytes the user may still write there.
u64 FreeBytes(const DiskOfFolder& disk);

using FreeSpaceProbe = std::function<u64(const std::string& mountPoint)>;
// Replaces statvfs; an empty function puts it back.
void SetFreeSpaceProbe(FreeSpaceProbe probe);

// The nine file lists of setup.inf: `l1` to `l9` add the files of a pattern
// (relative to setup's folder) to a list, `ld` gives a list its destination,
// `lc` empties lists, page 140 asks CheckDiskSpace, `lr` copies
// (copy_engine.h). A file named *.kfz is an archive whose members are
// unpacked; one that does not open as a zip archive is damaged.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

constexpr int kFileListCount = 9;

struct FileEntry {
  std::string path;
  bool archive = false;
  u64 size = 0;  // for an archive the sum of its members' sizes
};

struct FileList {
  bool hasDestination = false;
  std::string destination;  // a disk path
  std::vector<FileEntry> entries;
};

// List 1 to 9.
FileList& FileLists(int number);
// Every list empty and without a destination.
void ResetFileLists();
// Empties the lists whose digits appear in the text (all nine for ""); the
// destinations stay.
void ClearFileLists(const std::string& digits);
// "<digit><pattern expression>"; fatal "File '%s' not found" when the
// pattern matches nothing.
void AddFilesToList(const std::string& argument);
// "<digit><folder expression>".
void SetListDestination(const std::string& argument);
// The room a file takes on the disk page's count, in KB: 16 KB for each 16 KB
// started, and 16 KB more when the size is a multiple of 16 KB.
u64 NeedKb(u64 size);
// Whether list i's file system has room for every list that goes there; the
// first list of a file system appends its line (strings 41 to 43) to report.
bool CheckDiskSpace(int list, std::string* report);

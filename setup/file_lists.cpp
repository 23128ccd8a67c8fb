/*
 * Keeps the nine file lists in one file-wide array and works out whether their destinations have
 * room. Adding files evaluates the pattern, scans a single folder and stores each regular file
 * with the size it will take once copied or unpacked; setting a destination is independent of that
 * and may come before or after. CheckDiskSpace then groups the lists by the file system of their
 * destinations and sums their sizes, so it needs both to be in place.
 */
#include "setup/file_lists.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "engine/debug/hooks.h"
#include "platform/system/disk_names.h"
#include "setup/disk_space.h"
#include "setup/expressions.h"
#include "setup/setup_paths.h"
#include "setup/setup_session.h"
#include "setup/uninstall_report.h"
#include "setup/wildcards.h"
#include "setup/zip_members.h"

namespace {

FileList g_lists[kFileListCount];

// 0 stands for a missing or unusable digit, which callers must reject before using it as a list
// number.
int listDigit(const std::string& argument) {
  return !argument.empty() && argument[0] >= '1' && argument[0] <= '9' ? argument[0] - '0' : 0;
}

std::string evalText(std::string_view expression) {
  std::string text;
  EvalExpression(expression, &text, kSetupArgumentSize, nullptr);
  return text;
}

int asInt(u64 v) { return static_cast<int>(std::min<u64>(v, INT_MAX)); }

}  // namespace

// The number is not checked: anything outside 1 to 9 would index past the array.
FileList& FileLists(int number) { return g_lists[number - 1]; }

void ResetFileLists() {
  for (FileList& list : g_lists) list = FileList{};
}

void ClearFileLists(const std::string& digits) {
  for (int i = 1; i <= kFileListCount; ++i)
    if (digits.empty() || digits.find(static_cast<char>('0' + i)) != std::string::npos) FileLists(i).entries.clear();
}

void AddFilesToList(const std::string& argument) {
  int digit = listDigit(argument);
  if (digit == 0) ZXfatal("SETUP.INF invalid: l%s", argument.c_str());
  std::string pattern = evalText(std::string_view(argument).substr(1));
  std::string search = PathText(Session().baseFolder) + "/" + pattern;
  std::string disk = DiskPathBelow(Session().baseFolder + "/", pattern);
  std::string folder = FolderOf(disk), namePattern = NameOf(disk);
  std::vector<std::string> names;
  bool matched = false;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name == "." || name == ".." || !WildcardMatch(PathText(namePattern), PathText(name))) continue;
      // Set before the file type is looked at, so a pattern that matches only subfolders adds
      // nothing yet does not count as "not found".
      matched = true;
      struct stat st;
      if (stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    closedir(dir);
  }
  if (!matched) ZXfatal("File '%s' not found", search.c_str());
  // readdir gives no particular order; sorting makes the order of the entries repeatable.
  std::sort(names.begin(), names.end());
  FileList& list = FileLists(digit);
  for (const std::string& name : names) {
    std::string path = folder + "/" + name;
    // A file that several patterns match is listed once, so its size is not counted twice.
    if (std::any_of(list.entries.begin(), list.entries.end(),
                    [&](const FileEntry& e) { return PLnameEqualNoCase(e.path, path); }))
      continue;
    FileEntry entry{path, false, 0};
    struct stat st;
    if (stat(path.c_str(), &st) == 0) entry.size = static_cast<u64>(st.st_size);
    // Every *.kfz is an archive: one that does not open is damaged, and the
    // copy says so instead of copying it as it is.
    u64 unpacked = 0;
    if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".kfz") == 0) {
      entry.archive = true;
      // An archive that cannot be read keeps the size of the file itself.
      if (ZipUnpackedSize(path, &unpacked)) entry.size = unpacked;
    }
    list.entries.push_back(entry);
  }
}

void SetListDestination(const std::string& argument) {
  int digit = listDigit(argument);
  if (digit == 0) ZXfatal("SETUP.INF invalid: ld%s", argument.c_str());
  FileList& list = FileLists(digit);
  list.destination = DiskPath(evalText(std::string_view(argument).substr(1)));
  list.hasDestination = true;
}

// 1 byte gives 16 and 16383 bytes still 16, but 16384 bytes give 32; an empty file takes 16.
u64 NeedKb(u64 size) { return ((size + 16384) >> 10) & ~u64{15}; }

bool CheckDiskSpace(int list, std::string* report) {
  const FileList& mine = FileLists(list);
  if (!mine.hasDestination) return true;
  DiskOfFolder disk = FindDisk(mine.destination);
  // An earlier list on the same file system has already been charged with the total, so true here
  // only means "not counted again"; the verdict is in the call for that first list.
  for (int i = 1; i < list; ++i)
    if (FileLists(i).hasDestination && FindDisk(FileLists(i).destination).device == disk.device && disk.found)
      return true;
  u64 files = 0, need = 0;
  for (int i = 1; i <= kFileListCount; ++i) {
    const FileList& other = FileLists(i);
    if (!other.hasDestination || FindDisk(other.destination).device != disk.device) continue;
    files += other.entries.size();
    for (const FileEntry& e : other.entries) need += NeedKb(e.size);
  }
  u64 free = FreeBytes(disk) >> 10;
  if (report) {
    // With need at 5000 KB, 15000 KB free picks 41, 14999 picks 42 and 4999 picks 43.
    int id = free >= need + 10000 ? 41 : free >= need ? 42 : 43;
    *report += FormatSetupString(id, disk.mountPoint.c_str(), asInt(files), asInt((need + 1023) >> 10),
                                 asInt(free >> 10));
  }
  return need < free;
}

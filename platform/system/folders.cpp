/*
 * Looks up folder entries without regard to case, and creates and removes folders. Both lookups go
 * through entriesOf, which reads the disk anew on each call, so nothing goes stale between calls.
 * Names are compared in their Windows-1252 form, while a find returns the disk spelling that a
 * path needs.
 */
#include "platform/system/folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/system/disk_names.h"

namespace {

// One entry in both spellings: disk for building paths, name for comparing.
struct Entry {
  std::string disk;
  std::string name;
};

// Every entry of the folder of the kind (symbolic links followed).
std::vector<Entry> entriesOf(const std::string& folder, PLentryKind kind) {
  std::vector<Entry> out;
  DIR* dir = opendir(folder.c_str());
  // A folder that cannot be opened counts as empty.
  if (!dir) return out;
  int fd = dirfd(dir);
  while (dirent* e = readdir(dir)) {
    std::string_view disk = e->d_name;
    if (disk == "." || disk == "..") continue;
    Entry entry{std::string(disk), {}};
    if (!PLnameFromDisk(disk, &entry.name)) continue;
    struct stat st;
    // A link is judged by its target; one that leads nowhere fails here and is skipped.
    if (fstatat(fd, e->d_name, &st, 0) != 0) continue;
    bool isFolder = S_ISDIR(st.st_mode);
    if (kind == PLentryKind::folder ? !isFolder : !S_ISREG(st.st_mode)) continue;
    out.push_back(std::move(entry));
  }
  closedir(dir);
  return out;
}

}  // namespace

std::string PLfolderFind(const std::string& folder, std::string_view name, PLentryKind kind) {
  std::string found;
  // readdir promises no order, so the smallest disk name is taken to make the choice repeatable.
  for (Entry& e : entriesOf(folder, kind))
    if (PLnameEqualNoCase(e.name, name) && (found.empty() || e.disk < found)) found = std::move(e.disk);
  return found;
}

std::vector<std::string> PLfolderNames(const std::string& folder, PLentryKind kind, std::string_view suffix) {
  std::vector<std::string> names;
  for (Entry& e : entriesOf(folder, kind)) {
    if (e.name.size() < suffix.size()) continue;
    // With the suffix ".value", "Speed.VALUE" gives "Speed" and ".value" gives an empty name.
    size_t stem = e.name.size() - suffix.size();
    if (!PLnameEqualNoCase(std::string_view(e.name).substr(stem), suffix)) continue;
    e.name.resize(stem);
    names.push_back(std::move(e.name));
  }
  // Sorted by upper case first, so that spellings of one name lie together.
  auto upper = [](const std::string& s) {
    std::string u = s;
    for (char& c : u) c = static_cast<char>(PLcp1252Upper(static_cast<unsigned char>(c)));
    return u;
  };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    std::string ua = upper(a), ub = upper(b);
    // Equal names are ordered by their own bytes, so that std::unique, which keeps the first of
    // neighbours, leaves "Foo" rather than "foo".
    return ua != ub ? ua < ub : a < b;
  });
  auto last = std::unique(names.begin(), names.end(),
                          [](const std::string& a, const std::string& b) { return PLnameEqualNoCase(a, b); });
  names.erase(last, names.end());
  return names;
}

bool PLmakeFolders(const std::string& path) {
  if (path.empty()) return false;
  // The search starts at 1 to pass over a leading slash: "/a/b" makes "/a", then "/a/b".
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // mkdir also reports EEXIST for a plain file, so the end of the path is checked to be a folder.
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// rmdir itself refuses a folder that still holds something.
void PLremoveFolderIfEmpty(const std::string& path) { rmdir(path.c_str()); }

/*
 * Finds the real spelling of a path on a disk that tells case apart. A path that exists as written
 * comes back without a folder being listed; otherwise it is rebuilt from the left, each component
 * looked up in the folder found so far.
 */
#include "platform/system/file_names.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

bool exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link with a missing target still exists.
  return lstat(path.c_str(), &st) == 0;
}

// The name in the folder that equals name without regard to case, or name.
std::string matchInFolder(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return name;
  std::string found = name;
  while (dirent* e = readdir(dir)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

std::string PLfindFile(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  if (native.empty() || exists(native)) return native;

  std::string result = native[0] == '/' ? "/" : "";
  size_t pos = 0;
  while (pos < native.size()) {
    size_t end = native.find('/', pos);
    if (end == std::string::npos) end = native.size();
    std::string part = native.substr(pos, end - pos);
    if (!part.empty()) {
      // The result is empty or ends in a slash here, so the component can be appended directly.
      if (part != "." && part != ".." && !exists(result + part)) part = matchInFolder(result, part);
      result += part;
      if (end < native.size()) result += '/';
    }
    pos = end + 1;
  }
  return result;
}

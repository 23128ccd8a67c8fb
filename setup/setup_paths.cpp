#include "setup/setup_paths.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/system/disk_names.h"
#include "platform/system/file_names.h"
#include "platform/system/shell_folders.h"
#include "platform/system/text_encoding.h"

std::string DiskPath(std::string_view text) { return PLfindFile(PLnameToDisk(text)); }

std::string DiskPathBelow(const std::string& diskFolder, std::string_view text) {
  return PLfindFile(diskFolder + PLnameToDisk(text));
}

std::string PathText(std::string_view disk) {
  std::string text;
  return PLnameFromDisk(disk, &text) ? text : PLutf8ToCp1252(disk);
}

std::string NormalPath(std::string_view path) {
  std::filesystem::path p{std::string(path)};
  if (p.is_relative()) {
    char cwd[PATH_MAX];
    p = std::filesystem::path(getcwd(cwd, sizeof cwd) ? cwd : "/") / p;
  }
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsBelow(const std::string& path, const std::string& folder) {
  if (folder == "/") return path.size() > 1 && path[0] == '/';
  return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

bool IsProtectedFolder(const std::string& normalPath) {
  if (normalPath == "/" || normalPath.empty()) return true;
  std::vector<std::string> kept = PLuserBaseFolders();
  kept.push_back(PLuserApplicationsFolder());
  kept.push_back(PLuserDesktopFolder());
  for (const std::string& folder : kept) {
    if (folder.empty()) continue;
    std::string normal = NormalPath(folder);
    if (normal == normalPath || IsBelow(normal, normalPath)) return true;
  }
  return false;
}

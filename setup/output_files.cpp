/*
 * Makes folders and files one name at a time and records them in the manifest. The destination
 * itself is made by path, from the nearest existing parent downwards. Below it openFolders walks
 * from descriptor to descriptor, and CreateOutputFile and MakeOutputFolder finish with the
 * descriptor it returns. A folder is recorded only when its mkdir succeeded, so one that stood
 * there before is not added.
 */
#include "setup/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "setup/manifest.h"
#include "setup/setup_paths.h"

namespace {

bool isFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Opens the folders of relative (all its names, or all but the last one)
// below destination, making those that are missing; the descriptor of the
// last one, or -1. *rest receives the last name when it is kept.
int openFolders(const std::string& destination, const std::string& relative, bool keepLast, std::string* rest) {
  if (!MakeFoldersRecorded(destination)) return -1;
  int dir = open(destination.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
  std::string full = NormalPath(destination);
  size_t start = 0;
  while (dir >= 0) {
    size_t slash = relative.find('/', start);
    // For "a/b/c.txt" with keepLast, a and b are opened and "c.txt" goes to *rest; without it all
    // three become folders.
    if (slash == std::string::npos && keepLast) {
      *rest = relative.substr(start);
      return dir;
    }
    std::string name = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    full += "/" + name;
    if (mkdirat(dir, name.c_str(), 0777) == 0) {
      ManifestAdd(ManifestKind::folder, full);
    } else if (errno != EEXIST) {
      close(dir);
      return -1;
    }
    // mkdirat reports a symbolic link as merely existing, but O_NOFOLLOW refuses it here; dir is
    // then -1, which ends the loop.
    int sub = openat(dir, name.c_str(), O_DIRECTORY | O_NOFOLLOW | O_RDONLY | O_CLOEXEC);
    close(dir);
    dir = sub;
    if (slash == std::string::npos) return dir;
    start = slash + 1;
  }
  return -1;
}

}  // namespace

bool MakeFoldersRecorded(const std::string& folder) {
  std::string path = NormalPath(folder);
  if (isFolder(path)) return true;
  if (path == "/" || !MakeFoldersRecorded(FolderOf(path))) return false;
  // A folder that appeared in the meantime counts as success but is not recorded, since this call
  // did not make it.
  if (mkdir(path.c_str(), 0777) != 0) return isFolder(path);
  ManifestAdd(ManifestKind::folder, path);
  return true;
}

int CreateOutputFile(const std::string& destination, const std::string& relative, bool executable, std::string* path) {
  std::string name;
  int dir = openFolders(destination, relative, true, &name);
  if (dir < 0) return -1;
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    // The link itself is removed, not its target; a read-only file is made writable, or opening it
    // for writing could fail.
    if (S_ISLNK(st.st_mode)) unlinkat(dir, name.c_str(), 0);
    else if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) fchmodat(dir, name.c_str(), st.st_mode | S_IWUSR, 0);
  }
  int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, executable ? 0755 : 0644);
  // The calls below may change errno, so the value left by openat is kept for the caller.
  int saved = errno;
  close(dir);
  *path = NormalPath(destination) + "/" + relative;
  if (fd >= 0) {
    // openat cuts the mode by the umask and ignores it for an existing file, so it is set again.
    fchmod(fd, executable ? 0755 : 0644);
    ManifestAdd(ManifestKind::file, *path);
  }
  errno = saved;
  return fd;
}

bool MakeOutputFolder(const std::string& destination, const std::string& relative) {
  if (relative.empty()) return MakeFoldersRecorded(destination);
  int dir = openFolders(destination, relative, false, nullptr);
  if (dir < 0) return false;
  close(dir);
  return true;
}

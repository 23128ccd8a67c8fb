/*
 * Replaces a file in one step: the data goes to a temporary file beside the target, is synced, and
 * is then renamed over it, so a reader finds the old contents or the new, not a mixture. If a step
 * up to the rename fails, the temporary is removed and the target keeps its old contents.
 */
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable. Failure is ignored, because the new file is already in place.
void syncFolderOf(const std::string& path) {
  const std::string folder = folderOf(path);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Temporary files of this target that a write killed midway left behind:
// the target's name, ".tmp" and six characters.
void removeLeftovers(const std::string& path) {
  const std::string folder = folderOf(path);
  const size_t slash = path.rfind('/');
  const std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp";
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() == stem.size() + 6 && name.compare(0, stem.size(), stem) == 0)
      unlink((folder + "/" + name).c_str());
  }
  closedir(dir);
}

}  // namespace

bool PLwriteFileAtomic(const std::string& path, const void* data, size_t size) {
  removeLeftovers(path);
  // The temporary shares the target's folder because rename cannot cross file systems.
  std::string temp = path + ".tmpXXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = writeAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0;
  // close stands first so that it runs even after a failed write.
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  syncFolderOf(path);
  return true;
}

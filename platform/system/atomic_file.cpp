#include "platform/system/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace {

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Creates the temporary file beside the target: its name, ".tmp" and six
// characters, made anew while the name is taken. The kernel gives it the
// mode under the process's umask, as any file it creates.
int createTemporary(const std::string& path, mode_t mode, std::string* temp) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t x = (static_cast<std::uint64_t>(getpid()) << 32) ^
                    static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    x ^= ++counter * 0x9E3779B97F4A7C15ull;
    *temp = path + ".tmp";
    for (int i = 0; i < 6; ++i) {
      x = x * 6364136223846793005ull + 1442695040888963407ull;
      *temp += kChars[(x >> 33) % (sizeof kChars - 1)];
    }
    const int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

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

bool PLwriteFileAtomic(const std::string& path, const void* data, size_t size, unsigned mode) {
  removeLeftovers(path);
  std::string temp;
  int fd = createTemporary(path, static_cast<mode_t>(mode & 0777), &temp);
  if (fd < 0) return false;
  bool ok = writeAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  syncFolderOf(path);
  return true;
}

/*
 * Finds the file system that a folder would land on and tells its free space. FreeBytes works on
 * the record FindDisk returns, and a probe held in a file-wide variable answers in place of the
 * system call while one is set.
 */
#include "setup/disk_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include "setup/setup_paths.h"

namespace {

FreeSpaceProbe g_probe;

bool deviceOf(const std::string& path, u64* device) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  *device = st.st_dev;
  return true;
}

}  // namespace

DiskOfFolder FindDisk(const std::string& folder) {
  DiskOfFolder disk;
  std::string path = NormalPath(folder);
  // With only /opt on disk, /opt/game/data is judged by /opt; a plain file in the way is passed
  // over too.
  while (!deviceOf(path, &disk.device)) {
    if (path == "/") return disk;
    path = FolderOf(path);
  }
  disk.found = true;
  // Up while the parent is on the same file system: the top is the mount point.
  for (u64 device; path != "/" && deviceOf(FolderOf(path), &device) && device == disk.device;) path = FolderOf(path);
  disk.mountPoint = path;
  return disk;
}

u64 FreeBytes(const DiskOfFolder& disk) {
  if (!disk.found) return 0;
  if (g_probe) return g_probe(disk.mountPoint);
  struct statvfs vfs;
  if (statvfs(disk.mountPoint.c_str(), &vfs) != 0) return 0;
  return static_cast<u64>(vfs.f_bavail) * vfs.f_frsize;
}

void SetFreeSpaceProbe(FreeSpaceProbe probe) { g_probe = std::move(probe); }

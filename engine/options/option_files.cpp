/*
 * Stores option values as one file each, in a folder per application with a folder per sub-key
 * below it. Reading, writing and deleting first find the folder with keyFolder and then the file
 * with valueFile. An empty path means "not there" throughout, and only writing creates folders.
 */
#include "engine/options/option_files.h"

#include <cstdio>
#include <vector>

#include "engine/options/value_files.h"
#include "platform/system/disk_names.h"
#include "platform/system/folders.h"

namespace {

constexpr const char* kValueExt = ".regdat";
constexpr const char* kKeyExt = ".regdir";

// The folder `name` in `folder`, found without case or, when asked, made;
// "" when it is not there.
std::string childFolder(const std::string& folder, const std::string& name, bool create) {
  std::string disk = PLfolderFind(folder, name, PLentryKind::folder);
  if (!disk.empty()) return folder + "/" + disk;
  if (!create) return {};
  std::string path = folder + "/" + PLnameToDisk(name);
  return PLmakeFolders(path) ? path : std::string();
}

// The folder of the sub-key, or of the application when there is none.
std::string keyFolder(const ZXregFileStore& store, const char* subKey, bool create) {
  // Without a program folder, or with an application name that fails the check, the result is
  // empty and all four operations return false.
  if (store.programFolder.empty() || !PLnameIsSafe(store.app)) return {};
  std::string folder = childFolder(store.programFolder, store.app, create);
  if (folder.empty() || !subKey) return folder;
  // Sub-key "Network" becomes the folder "Network.regdir"; values without a sub-key lie directly
  // in the application's folder.
  return childFolder(folder, std::string(subKey) + kKeyExt, create);
}

// The path of the value's file in the folder; "" when it is not there and
// not to be written.
std::string valueFile(const std::string& folder, const char* name, bool forWriting) {
  std::string file = std::string(name) + kValueExt;
  std::string disk = PLfolderFind(folder, file, PLentryKind::file);
  if (disk.empty() && !forWriting) return {};
  // A file already there keeps its spelling on disk, so writing "broadcast" over
  // "Broadcast.regdat" replaces it instead of adding a second file.
  return folder + "/" + (disk.empty() ? PLnameToDisk(file) : disk);
}

}  // namespace

bool ZXregFileWrite(const ZXregFileStore& store, const char* subKey, const char* name, const void* data,
                    u32 size, u32 type) {
  std::string folder = keyFolder(store, subKey, true);
  if (folder.empty()) return false;
  return ZXvalueFileWrite(valueFile(folder, name, true), ZXvalueFileOrder::sizeThenType, data, size, type);
}

bool ZXregFileRead(const ZXregFileStore& store, const char* subKey, const char* name, void* buffer, u32* size,
                   u32* type) {
  std::string folder = keyFolder(store, subKey, false);
  if (folder.empty()) return false;
  std::string path = valueFile(folder, name, false);
  if (path.empty()) return false;
  u32 stored = 0;
  return ZXvalueFileLoad(path, ZXvalueFileOrder::sizeThenType, buffer, size, type, &stored) ==
         ZXvalueFileRead::ok;
}

bool ZXregFileDelete(const ZXregFileStore& store, const char* subKey, const char* name) {
  std::string folder = keyFolder(store, subKey, false);
  if (folder.empty()) return false;
  std::string path = valueFile(folder, name, false);
  bool removed = !path.empty() && std::remove(path.c_str()) == 0;
  // This is tried even when no file was removed, but only for a sub-key; the application's folder
  // stays.
  if (subKey) PLremoveFolderIfEmpty(folder);
  return removed;
}

bool ZXregFileEnum(const ZXregFileStore& store, const char* subKey, i32 n, std::string* name) {
  std::string folder = keyFolder(store, subKey, false);
  if (folder.empty() || n < 0) return false;
  // The folder is listed anew on each call, so deleting a value while counting n up can shift the
  // later ones.
  std::vector<std::string> names = PLfolderNames(folder, PLentryKind::file, kValueExt);
  if (static_cast<size_t>(n) >= names.size()) return false;
  *name = std::move(names[static_cast<size_t>(n)]);
  return true;
}

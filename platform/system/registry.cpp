/*
 * Keeps a tree of keys and values on disk: a key is a folder, and a value is a file in it that
 * holds a short header and the data. Callers get a root key, reach deeper keys by creating or
 * opening them, and hand those to the value functions. A key is used through its folder path and
 * the disk is read anew for each request, so a key whose folder has gone answers PLregNotFound.
 * Key and value names are checked before they join a path, so that none can name another folder.
 */
#include "platform/system/registry.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/system/atomic_file.h"
#include "platform/system/disk_names.h"
#include "platform/system/folders.h"
#include "platform/system/system.h"
#include "platform/system/user_folders.h"

namespace {

constexpr const char* kFolderName = "/knallfix-registry";
constexpr std::string_view kValueSuffix = ".value";
constexpr char kMagic[4] = {'K', 'F', 'R', 'V'};
// Four magic bytes, then the type and the data size, each as a little-endian u32.
constexpr size_t kHeaderSize = 12;
// Longest text that a value of the type none may hold as a side file's path.
constexpr u32 kMaxSidePath = 4096;

bool isFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Lowest byte first on every machine: 0x0102 is stored as 02 01 00 00.
void putU32(u8* at, u32 v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<u8>(v >> (8 * i));
}
u32 getU32(const u8* at) {
  // The top byte is widened first, because shifted as an int it could reach the sign bit.
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<u32>(at[3]) << 24);
}

// The names of a key path; false when one of them is not safe.
bool splitPath(const char* path, std::vector<std::string>* names) {
  // No path means the parent key itself.
  if (!path || !*path) return true;
  std::string_view rest = path;
  for (;;) {
    size_t sep = rest.find('\\');
    std::string_view name = rest.substr(0, sep);
    // A leading, doubled or trailing backslash gives an empty name and so fails the whole path.
    if (!PLnameIsSafe(name)) return false;
    names->emplace_back(name);
    if (sep == std::string_view::npos) return true;
    rest.remove_prefix(sep + 1);
  }
}

// Walks down one name at a time and keeps the spelling found on disk, so later paths hit the same
// folders. The key is written on success only; folders created before a failure stay.
u32 resolveKey(const PLregKey& parent, const char* path, bool create, PLregKey* key) {
  if (!parent.valid()) return PLregInvalidHandle;
  std::vector<std::string> names;
  if (!splitPath(path, &names)) return PLregBadName;
  std::string folder = parent.folder;
  // Creating also makes the parent's own folder, which does not exist before the first use;
  // opening changes nothing on disk.
  if (create ? !PLmakeFolders(folder) : !isFolder(folder)) return create ? PLregIoFailed : PLregNotFound;
  for (const std::string& name : names) {
    std::string disk = PLfolderFind(folder, name, PLentryKind::folder);
    if (disk.empty()) {
      if (!create) return PLregNotFound;
      disk = PLnameToDisk(name);
      // Another process may have made the folder since the lookup, so EEXIST passes and the next
      // check makes sure that it is a folder.
      if (mkdir((folder + "/" + disk).c_str(), 0777) != 0 && errno != EEXIST) return PLregIoFailed;
      if (!isFolder(folder + "/" + disk)) return PLregIoFailed;
    }
    folder += "/" + disk;
  }
  key->folder = std::move(folder);
  return PLregOk;
}

// A value's name, null being the default value "".
std::string valueName(const char* name) { return std::string(name ? name : "") + std::string(kValueSuffix); }
// The default value's empty name has to be let through here, since PLnameIsSafe refuses it.
bool valueNameOk(const char* name) { return !name || !*name || PLnameIsSafe(name); }

// The path of the value's file, "" when there is none.
std::string findValue(const PLregKey& key, const char* name) {
  std::string disk = PLfolderFind(key.folder, valueName(name), PLentryKind::file);
  return disk.empty() ? disk : key.folder + "/" + disk;
}

// Reads a value file: its type and size, and its data when `data` is given
// and the data is at most `room` bytes.
u32 readValueFile(const std::string& path, u32* type, u32* size, std::vector<u8>* data, u32 room) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return PLregNotFound;
  u32 code = PLregCorrupt;
  u8 head[kHeaderSize];
  struct stat st;
  if (std::fread(head, 1, kHeaderSize, f) == kHeaderSize && std::memcmp(head, kMagic, 4) == 0 &&
      fstat(fileno(f), &st) == 0) {
    *type = getU32(head + 4);
    *size = getU32(head + 8);
    // The length must match exactly: 5 bytes of data need a file of 17. The sum is taken in 64
    // bits so that a large stored size cannot wrap.
    if (static_cast<u64>(st.st_size) == kHeaderSize + static_cast<u64>(*size)) {
      code = PLregOk;
      // Data that does not fit is left unread and the code stays PLregOk; the caller must compare
      // the size with its room.
      if (data && *size <= room) {
        data->resize(*size);
        if (std::fread(data->data(), 1, *size, f) != *size) code = PLregCorrupt;
      }
    }
  }
  std::fclose(f);
  return code;
}

u32 enumerate(const PLregKey& key, u32 index, PLentryKind kind, std::string_view suffix, std::string* name) {
  if (!key.valid()) return PLregInvalidHandle;
  if (!isFolder(key.folder)) return PLregNotFound;
  // The list is read and sorted again for each index, so adding or deleting entries during an
  // enumeration shifts the indices.
  std::vector<std::string> names = PLfolderNames(key.folder, kind, suffix);
  if (index >= names.size()) return PLregNoMoreItems;
  *name = std::move(names[index]);
  return PLregOk;
}

}  // namespace

std::string PLregFolder() {
  std::string config = PLuserConfigFolder();
  return config.empty() ? config : config + kFolderName;
}

std::string PLregDataFolder() {
  std::string data = PLuserDataFolder();
  return data.empty() ? data : data + kFolderName;
}

std::string PLregSideFolder() {
  std::string data = PLregDataFolder();
  if (data.empty()) return data;
  std::string user = PLuserName();
  // The user name becomes a path component, so an empty or unsuitable one is replaced by a fixed
  // name.
  if (!PLnameIsSafe(user)) user = "unknown";
  return data + "/kf/" + user;
}

// Accepts the side folder, a slash and one plain name. With the folder /d/kf/u, /d/kf/u/x passes,
// /d/kf/u2/x fails at the slash test, and /d/kf/u/../x fails because its rest holds a slash.
bool PLregSideFileIsOurs(const std::string& path) {
  std::string folder = PLregSideFolder();
  if (folder.empty() || path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
      path[folder.size()] != '/')
    return false;
  return PLnameIsSafe(std::string_view(path).substr(folder.size() + 1));
}

// True means that the value exists with the type PLregNone, not that a path was found: the path is
// left empty when the text is too long or the second query fails.
bool PLregStoredSidePath(const PLregKey& key, const char* name, std::string* path) {
  u32 type = 0, size = 0;
  // Without a buffer the query yields just the type and the size, which the second query needs for
  // its room.
  if (PLregQueryValue(key, name, &type, nullptr, &size) != PLregOk || type != PLregNone) return false;
  path->clear();
  if (size > kMaxSidePath) return true;
  std::string text(size, '\0');
  if (PLregQueryValue(key, name, &type, text.data(), &size) != PLregOk) return true;
  *path = text.substr(0, text.find('\0'));
  return true;
}

// For /d/kf/u/x this removes the file, then u and then kf, the folders only while they are empty.
void PLregDeleteSideFile(const std::string& path) {
  std::remove(path.c_str());
  std::string user = path.substr(0, path.rfind('/'));
  PLremoveFolderIfEmpty(user);
  PLremoveFolderIfEmpty(user.substr(0, user.rfind('/')));
}

PLregKey PLregRootKey(PLregRoot root) {
  std::string folder = PLregFolder();
  // Without a configuration folder the key stays empty. A root's folder is not made here but by
  // the first PLregCreateKey.
  if (folder.empty()) return {};
  switch (root) {
    case PLregRoot::currentUser: return {folder + "/HKEY_CURRENT_USER"};
    case PLregRoot::localMachine: return {folder + "/HKEY_LOCAL_MACHINE"};
    case PLregRoot::classesRoot: return {folder + "/HKEY_CLASSES_ROOT"};
  }
  return {};
}

u32 PLregCreateKey(const PLregKey& parent, const char* path, PLregKey* key) {
  return resolveKey(parent, path, true, key);
}

u32 PLregOpenKey(const PLregKey& parent, const char* path, PLregKey* key) {
  return resolveKey(parent, path, false, key);
}

u32 PLregDeleteKey(const PLregKey& parent, const char* path) {
  // An empty path would resolve to the parent and delete it whole.
  if (!path || !*path) return PLregBadName;
  PLregKey key;
  if (u32 code = resolveKey(parent, path, false, &key)) return code;
  std::error_code ec;
  // Takes the key's values and all keys below it along.
  std::filesystem::remove_all(key.folder, ec);
  return ec ? PLregIoFailed : PLregOk;
}

// The key's folder must exist already; a value is not a way to create its key.
u32 PLregSetValue(const PLregKey& key, const char* name, u32 type, const void* data, u32 size) {
  if (!key.valid()) return PLregInvalidHandle;
  if (!valueNameOk(name) || (!data && size)) return PLregBadName;
  if (!isFolder(key.folder)) return PLregNotFound;
  // An existing file is reused whatever its case, so setting "Speed" after "speed" replaces the
  // value instead of adding a second file.
  std::string path = findValue(key, name);
  if (path.empty()) path = key.folder + "/" + PLnameToDisk(valueName(name));
  // Header and data go out in one atomic write, so a reader finds a size that fits its data.
  std::vector<u8> bytes(kHeaderSize + size);
  std::memcpy(bytes.data(), kMagic, 4);
  putU32(bytes.data() + 4, type);
  putU32(bytes.data() + 8, size);
  if (size) std::memcpy(bytes.data() + kHeaderSize, data, size);
  return PLwriteFileAtomic(path, bytes.data(), bytes.size()) ? PLregOk : PLregIoFailed;
}

// With null data it reports the type and size alone. With data, the size holds the buffer's room
// on entry and the stored size on return.
u32 PLregQueryValue(const PLregKey& key, const char* name, u32* type, void* data, u32* size) {
  if (!key.valid()) return PLregInvalidHandle;
  if (!valueNameOk(name) || (data && !size)) return PLregBadName;
  std::string path = findValue(key, name);
  if (path.empty()) return PLregNotFound;
  u32 storedType = 0, storedSize = 0;
  std::vector<u8> bytes;
  u32 code = readValueFile(path, &storedType, &storedSize, data ? &bytes : nullptr, size ? *size : 0);
  if (code != PLregOk) return code;
  if (type) *type = storedType;
  if (!size) return PLregOk;
  // The buffer is untouched when it is too small, but the type and the needed size are set, so the
  // caller can enlarge it and ask again.
  if (data && storedSize > *size) {
    *size = storedSize;
    return PLregMoreData;
  }
  // The size fits the room here, the same test by which readValueFile decided to load the bytes.
  if (data && storedSize) std::memcpy(data, bytes.data(), storedSize);
  *size = storedSize;
  return PLregOk;
}

u32 PLregDeleteValue(const PLregKey& key, const char* name) {
  if (!key.valid()) return PLregInvalidHandle;
  if (!valueNameOk(name)) return PLregBadName;
  std::string path = findValue(key, name);
  if (path.empty()) return PLregNotFound;
  return std::remove(path.c_str()) == 0 ? PLregOk : PLregIoFailed;
}

u32 PLregEnumValue(const PLregKey& key, u32 index, std::string* name) {
  // The suffix is cut off, so the default value is listed under an empty name.
  return enumerate(key, index, PLentryKind::file, kValueSuffix, name);
}

u32 PLregEnumKey(const PLregKey& key, u32 index, std::string* name) {
  // Folders carry no suffix, so every one with a valid name is listed as a key.
  return enumerate(key, index, PLentryKind::folder, "", name);
}

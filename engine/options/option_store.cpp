#include "engine/options/option_store.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/debug/hooks.h"
#include "engine/options/option_files.h"
#include "engine/options/option_words.h"
#include "engine/options/value_files.h"
#include "platform/disk_names.h"
#include "platform/folders.h"
#include "platform/system.h"

namespace {

struct OptionStore {
  bool fileMode = false;
  ZXregFileStore files;  // program folder and application name
  PLregKey root;
};

OptionStore& store() {
  static OptionStore s;
  return s;
}

// Longest text that a value of the type none may hold as a side file's path.
constexpr u32 kMaxSidePath = 4096;

bool namesOk(const char* subKey, const char* name) {
  return name && PLnameIsSafe(name) && (!subKey || PLnameIsSafe(subKey));
}

// ---- side files ----

// The folder "kf/<user name>" of the registry's data folder.
std::string sideFolder() {
  std::string data = PLregDataFolder();
  if (data.empty()) return data;
  std::string user = PLuserName();
  if (!PLnameIsSafe(user)) user = "unknown";
  return data + "/kf/" + user;
}

std::string sidePath(const char* subKey, const char* name) {
  std::string folder = sideFolder();
  if (folder.empty()) return folder;
  std::string file = store().files.app + "-" + (subKey ? subKey : "!root") + "-" + name;
  return folder + "/" + PLnameToDisk(file);
}

// Only a file directly in the side folder is taken for a side file: the path
// comes from the registry's files, and a path that leads elsewhere must not
// make a read open, or a delete remove, some other file of the user.
bool sideIsOurs(const std::string& path) {
  std::string folder = sideFolder();
  if (folder.empty() || path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
      path[folder.size()] != '/')
    return false;
  return PLnameIsSafe(std::string_view(path).substr(folder.size() + 1));
}

// The path held by a value of the type none; false for a value of any other type.
bool storedSidePath(const PLregKey& key, const char* name, std::string* path) {
  u32 type = 0, size = 0;
  if (PLregQueryValue(key, name, &type, nullptr, &size) != PLregOk || type != PLregNone) return false;
  path->clear();
  if (size > kMaxSidePath) return true;
  std::string text(size, '\0');
  if (PLregQueryValue(key, name, &type, text.data(), &size) != PLregOk) return true;
  *path = text.substr(0, text.find('\0'));
  return true;
}

// Removes a side file, then the user's folder and the "kf" folder when they
// have become empty.
void deleteSide(const std::string& path) {
  std::remove(path.c_str());
  std::string user = path.substr(0, path.rfind('/'));
  PLremoveFolderIfEmpty(user);
  PLremoveFolderIfEmpty(user.substr(0, user.rfind('/')));
}

// ---- registry mode ----

u32 openKey(const char* subKey, bool create, PLregKey* key) {
  const PLregKey& root = store().root;
  if (!root.valid()) return PLregInvalidHandle;
  if (!subKey) {
    *key = root;
    return PLregOk;
  }
  return create ? PLregCreateKey(root, subKey, key) : PLregOpenKey(root, subKey, key);
}

void traceWriteFailed(const char* name, u32 size, u32 code) {
  ZXtrace("$$$ reg write %s failed: %i byte, code %08x\n", name, static_cast<int>(size), code);
}

void traceReadFailed(const char* name, u32 size, u32 code) {
  ZXtrace("$$$ reg read %s failed: %i byte, code %08x\n", name, static_cast<int>(size), code);
}

bool writeRegistry(const char* subKey, const char* name, const void* data, u32 size, u32 type) {
  PLregKey key;
  u32 code = openKey(subKey, true, &key);
  if (code != PLregOk) {
    traceWriteFailed(name, size, code);
    return false;
  }
  // A side file that the value referred to until now goes once the new
  // contents are stored elsewhere.
  std::string oldSide;
  bool hadSide = storedSidePath(key, name, &oldSide) && sideIsOurs(oldSide);
  if (size <= ZXregMaxInline) {
    code = PLregSetValue(key, name, type, data, size);
    if (code != PLregOk) {
      traceWriteFailed(name, size, code);
      return false;
    }
  } else {
    std::string path = sidePath(subKey, name);
    if (path.empty() || !PLmakeFolders(sideFolder()) ||
        !ZXvalueFileWrite(path, ZXvalueFileOrder::typeThenSize, data, size, type)) {
      ZXtrace("$$$ reg write (x) failed: %s\n", path.c_str());
      return false;
    }
    code = PLregSetValue(key, name, PLregNone, path.c_str(), static_cast<u32>(path.size() + 1));
    if (code != PLregOk) {
      ZXtrace("$$$ reg write (x) %s failed: %i byte, code %08x\n", name, static_cast<int>(size), code);
      return false;
    }
    hadSide = hadSide && oldSide != path;
  }
  if (hadSide) deleteSide(oldSide);
  return true;
}

bool readSide(const PLregKey& key, const char* name, void* buffer, u32* size, u32* type) {
  std::string path;
  storedSidePath(key, name, &path);
  u32 stored = 0;
  ZXvalueFileRead result = ZXvalueFileRead::missing;
  if (sideIsOurs(path)) result = ZXvalueFileLoad(path, ZXvalueFileOrder::typeThenSize, buffer, size, type, &stored);
  switch (result) {
    case ZXvalueFileRead::ok: return true;
    case ZXvalueFileRead::missing: ZXtrace("$$$ reg read %s failed: %s not found\n", name, path.c_str()); break;
    case ZXvalueFileRead::tooLarge: traceReadFailed(name, stored, PLregMoreData); break;
    case ZXvalueFileRead::broken: traceReadFailed(name, *size, PLregCorrupt); break;
  }
  return false;
}

bool readRegistry(const char* subKey, const char* name, void* buffer, u32* size, u32* type) {
  PLregKey key;
  u32 storedType = 0, stored = 0;
  u32 code = openKey(subKey, false, &key);
  if (code == PLregOk) code = PLregQueryValue(key, name, &storedType, nullptr, &stored);
  if (code != PLregOk) {
    traceReadFailed(name, *size, code);
    return false;
  }
  if (storedType == PLregNone) return readSide(key, name, buffer, size, type);
  u32 n = *size;
  code = PLregQueryValue(key, name, &storedType, buffer, &n);
  if (code != PLregOk) {
    traceReadFailed(name, n, code);
    return false;
  }
  *size = n;
  if (type) *type = storedType;
  return true;
}

bool deleteRegistry(const char* subKey, const char* name) {
  PLregKey key;
  if (openKey(subKey, false, &key) != PLregOk) return false;
  std::string side;
  if (storedSidePath(key, name, &side) && sideIsOurs(side)) deleteSide(side);
  return PLregDeleteValue(key, name) == PLregOk;
}

}  // namespace

void ZXregOpen(const char* applicationName, u32 version, bool fileMode) {
  OptionStore& s = store();
  ZXregClose();
  s.fileMode = fileMode || ZXoptionsHave("noregistry");
  s.files.app = applicationName ? applicationName : "";
  std::error_code ec;
  s.files.programFolder = std::filesystem::current_path(ec).string();
  if (ec) s.files.programFolder.clear();
  if (!s.fileMode) {
    std::string path = "SOFTWARE\\Halmberg\\" + s.files.app;
    if (!PLnameIsSafe(s.files.app) ||
        PLregCreateKey(PLregRootKey(PLregRoot::currentUser), path.c_str(), &s.root) != PLregOk) {
      s.root = {};
      return;
    }
    static const bool closeAtExit = std::atexit(ZXregClose) == 0;
    (void)closeAtExit;
  }
  const u8 bytes[4] = {static_cast<u8>(version), static_cast<u8>(version >> 8), static_cast<u8>(version >> 16),
                       static_cast<u8>(version >> 24)};
  ZXregWrite(nullptr, "Version", bytes, sizeof bytes, ZXregTypeDword);
}

void ZXregClose() { store().root = {}; }

bool ZXregWrite(const char* subKey, const char* name, const void* data, u32 size, u32 type) {
  OptionStore& s = store();
  if (!namesOk(subKey, name) || (!data && size)) {
    if (!s.fileMode) traceWriteFailed(name ? name : "", size, PLregBadName);
    return false;
  }
  if (s.fileMode) return ZXregFileWrite(s.files, subKey, name, data, size, type);
  return writeRegistry(subKey, name, data, size, type);
}

bool ZXregRead(const char* subKey, const char* name, void* buffer, u32* size, u32* type) {
  OptionStore& s = store();
  if (!size || (!buffer && *size)) return false;
  if (!namesOk(subKey, name)) {
    if (!s.fileMode) traceReadFailed(name ? name : "", *size, PLregBadName);
    return false;
  }
  if (!s.fileMode && readRegistry(subKey, name, buffer, size, type)) return true;
  return ZXregFileRead(s.files, subKey, name, buffer, size, type);
}

bool ZXregDelete(const char* subKey, const char* name) {
  OptionStore& s = store();
  if (!namesOk(subKey, name)) return false;
  bool result = !s.fileMode && deleteRegistry(subKey, name);
  bool fileResult = ZXregFileDelete(s.files, subKey, name);
  return s.fileMode ? fileResult : result;
}

const char* ZXregEnum(const char* subKey, i32 n) {
  static std::string name;
  OptionStore& s = store();
  if (n < 0 || (subKey && !PLnameIsSafe(subKey))) return nullptr;
  bool found;
  if (s.fileMode) {
    found = ZXregFileEnum(s.files, subKey, n, &name);
  } else {
    PLregKey key;
    found = openKey(subKey, false, &key) == PLregOk && PLregEnumValue(key, static_cast<u32>(n), &name) == PLregOk;
  }
  return found ? name.c_str() : nullptr;
}

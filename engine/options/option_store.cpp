/*
 * Keeps named values in the registry or in files, through one shared store object that ZXregOpen
 * fills and ZXregClose strips of its root key. The public calls check the names first and then
 * branch on the mode; in registry mode the helpers get their key from openKey and follow a value
 * into its side file when it has one. ZXregOpen has to come first, since it sets the mode, the
 * folder and the root key. Reads and deletes can reach the files in both modes, while writes and
 * enumeration use only the place of the current mode.
 */
#include "engine/options/option_store.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/debug/hooks.h"
#include "engine/options/option_files.h"
#include "engine/options/option_words.h"
#include "engine/options/value_files.h"
#include "platform/system/disk_names.h"
#include "platform/system/folders.h"
#include "platform/system/system.h"

namespace {

struct OptionStore {
  bool fileMode = false;
  ZXregFileStore files;  // program folder and application name
  // Without a valid root, openKey answers PLregInvalidHandle, so registry calls fail instead of
  // reaching some other key.
  PLregKey root;
};

OptionStore& store() {
  static OptionStore s;
  return s;
}

// A null sub-key is accepted and means the application's own key; a null name is refused.
bool namesOk(const char* subKey, const char* name) {
  return name && PLnameIsSafe(name) && (!subKey || PLnameIsSafe(subKey));
}

// ---- side files ----

std::string sidePath(const char* subKey, const char* name) {
  std::string folder = PLregSideFolder();
  if (folder.empty()) return folder;
  // Value "Scores" of application "Game" without a sub-key gives "Game-!root-Scores", which
  // PLnameToDisk then turns into the file name.
  std::string file = store().files.app + "-" + (subKey ? subKey : "!root") + "-" + name;
  return folder + "/" + PLnameToDisk(file);
}

// ---- registry mode ----

u32 openKey(const char* subKey, bool create, PLregKey* key) {
  const PLregKey& root = store().root;
  if (!root.valid()) return PLregInvalidHandle;
  if (!subKey) {
    *key = root;
    return PLregOk;
  }
  // Only a write creates the sub-key; reading or deleting under an unknown one fails and leaves no
  // empty key behind.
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
  // Looked up before PLregSetValue replaces the stored path. The path is registry data, so a file
  // that PLregSideFileIsOurs does not accept is never deleted.
  bool hadSide = PLregStoredSidePath(key, name, &oldSide) && PLregSideFileIsOurs(oldSide);
  if (size <= ZXregMaxInline) {
    code = PLregSetValue(key, name, type, data, size);
    if (code != PLregOk) {
      traceWriteFailed(name, size, code);
      return false;
    }
  } else {
    std::string path = sidePath(subKey, name);
    // The file is written before the registry value refers to it, so a failed file write leaves
    // the registry value as it was.
    if (path.empty() || !PLmakeFolders(PLregSideFolder()) ||
        !ZXvalueFileWrite(path, ZXvalueFileOrder::typeThenSize, data, size, type)) {
      ZXtrace("$$$ reg write (x) failed: %s\n", path.c_str());
      return false;
    }
    code = PLregSetValue(key, name, PLregNone, path.c_str(), static_cast<u32>(path.size() + 1));
    if (code != PLregOk) {
      ZXtrace("$$$ reg write (x) %s failed: %i byte, code %08x\n", name, static_cast<int>(size), code);
      return false;
    }
    // A large value that replaces a large one can get the same path; that file now holds the new
    // data and must stay.
    hadSide = hadSide && oldSide != path;
  }
  if (hadSide) PLregDeleteSideFile(oldSide);
  return true;
}

bool readSide(const PLregKey& key, const char* name, void* buffer, u32* size, u32* type) {
  std::string path;
  PLregStoredSidePath(key, name, &path);
  u32 stored = 0;
  ZXvalueFileRead result = ZXvalueFileRead::missing;
  // A path that is not accepted is not opened and keeps the result "missing".
  if (PLregSideFileIsOurs(path)) result = ZXvalueFileLoad(path, ZXvalueFileOrder::typeThenSize, buffer, size, type, &stored);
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
  // With a null buffer this asks for type and size only, so a side file reference is recognised
  // before the caller's buffer is touched.
  if (code == PLregOk) code = PLregQueryValue(key, name, &storedType, nullptr, &stored);
  if (code != PLregOk) {
    traceReadFailed(name, *size, code);
    return false;
  }
  if (storedType == PLregNone) return readSide(key, name, buffer, size, type);
  // The query works on a copy, so a failure leaves *size as the buffer's capacity for the file
  // read that follows in ZXregRead.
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
  // The side file goes first, while the registry value still tells its path.
  if (PLregStoredSidePath(key, name, &side) && PLregSideFileIsOurs(side)) PLregDeleteSideFile(side);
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
    // The static makes the registration happen once however often the store is opened. store() was
    // built before it, so at exit the key is released before the store is destroyed.
    static const bool closeAtExit = std::atexit(ZXregClose) == 0;
    (void)closeAtExit;
  }
  // Lowest byte first whatever the machine's order: version 0x0102 is stored as 02 01 00 00.
  const u8 bytes[4] = {static_cast<u8>(version), static_cast<u8>(version >> 8), static_cast<u8>(version >> 16),
                       static_cast<u8>(version >> 24)};
  ZXregWrite(nullptr, "Version", bytes, sizeof bytes, ZXregTypeDword);
}

void ZXregClose() { store().root = {}; }

bool ZXregWrite(const char* subKey, const char* name, const void* data, u32 size, u32 type) {
  OptionStore& s = store();
  // Null data is allowed for a value of size 0.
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
  // The file is deleted in registry mode too, since ZXregRead would otherwise find it and the
  // deleted value would come back. The result is still that of the current mode's own place.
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

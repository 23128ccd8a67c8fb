// The registry: keys and typed values kept as files in the user's config folder.
//
// The registry lives in the folder "knallfix-registry" of the user's XDG
// config folder ($XDG_CONFIG_HOME, else ~/.config); each root is a folder in
// it ("HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT"). A key is
// a folder below its root; a value is the file of its name plus ".value" in
// its key's folder, holding "KFRV", u32 type, u32 size and the data
// (little-endian). A key path separates its names with '\'.
//
// Names are Windows-1252 text (UTF-8 on disk, platform/system/disk_names.h), stored
// as given and found without case. A name that is empty (except a value's),
// "." or "..", or that holds '/' or '\', is refused: no name reaches outside
// the registry's folder. Every write is atomic: a value holds its old or its
// new contents, never a part. The game and the installer share this module.
#pragma once

#include <string>

#include "base/types.h"

enum class PLregRoot { currentUser, localMachine, classesRoot };

// Value types.
constexpr u32 PLregNone = 0;
constexpr u32 PLregText = 1;
constexpr u32 PLregExpandText = 2;
constexpr u32 PLregBinary = 3;
constexpr u32 PLregDword = 4;

// Results, numbered as the system error codes that traces show.
constexpr u32 PLregOk = 0;
constexpr u32 PLregNotFound = 2;
constexpr u32 PLregInvalidHandle = 6;
constexpr u32 PLregBadName = 87;
constexpr u32 PLregMoreData = 234;
constexpr u32 PLregNoMoreItems = 259;
constexpr u32 PLregCorrupt = 1015;
constexpr u32 PLregIoFailed = 1016;

// An open key: the folder that holds it. A default key is none.
struct PLregKey {
  std::string folder;
  bool valid() const { return !folder.empty(); }
};

// The folder of the registry, and the registry's folder in the user's data
// folder ($XDG_DATA_HOME, else ~/.local/share) for what is too large for a
// value; "" when the user has no home folder.
std::string PLregFolder();
std::string PLregDataFolder();

PLregKey PLregRootKey(PLregRoot root);

// Side files: a value too large for the registry lives in a file of the
// folder "kf/<user name>" of PLregDataFolder(), and a value of the type none
// holds that file's path. The path comes from the registry's own files, so
// only a file directly in that folder is ever followed or deleted.
std::string PLregSideFolder();
bool PLregSideFileIsOurs(const std::string& path);
// The path held by a value of the type none (empty when unreadable); false
// for a value of any other type.
bool PLregStoredSidePath(const PLregKey& key, const char* name, std::string* path);
// Removes a side file, then the user's folder and the "kf" folder when they
// have become empty.
void PLregDeleteSideFile(const std::string& path);

// The key at the path below the parent (an empty or null path is the parent
// itself). Create makes every missing key on the way; open finds existing
// ones only.
u32 PLregCreateKey(const PLregKey& parent, const char* path, PLregKey* key);
u32 PLregOpenKey(const PLregKey& parent, const char* path, PLregKey* key);
// Removes the key at the path (not empty) with everything below it.
u32 PLregDeleteKey(const PLregKey& parent, const char* path);

// Stores the value (a null name is the key's default value, "").
u32 PLregSetValue(const PLregKey& key, const char* name, u32 type, const void* data, u32 size);
// Reads the value: the type goes to `type` when it is given; with data null
// only its size goes to *size. When the data is larger than *size the result
// is PLregMoreData, *size becomes the data's size and the buffer is untouched.
u32 PLregQueryValue(const PLregKey& key, const char* name, u32* type, void* data, u32* size);
u32 PLregDeleteValue(const PLregKey& key, const char* name);

// The index-th value or sub-key name, in the order of their upper-case
// spelling; PLregNoMoreItems past the last one.
u32 PLregEnumValue(const PLregKey& key, u32 index, std::string* name);
u32 PLregEnumKey(const PLregKey& key, u32 index, std::string* name);

/*
 * Writes, reads and deletes values in the registry that the platform layer keeps. RegistryCommand
 * builds a path below the product's key and passes it to WriteRegistryValue. RemoveRegistryEntries
 * deletes the product's key and the uninstall key with everything below them, then clears away
 * parents left empty. Failures to write are fatal, while failures to remove are reported and the
 * removal goes on.
 */
#include "setup/registry_values.h"

#include <vector>

#include "engine/debug/hooks.h"
#include "platform/system/folders.h"
#include "setup/expressions.h"
#include "setup/setup_session.h"
#include "setup/string_table.h"
#include "setup/uninstall_entry.h"
#include "setup/uninstall_report.h"
#include "setup/variables.h"

void WriteRegistryValue(PLregRoot root, const std::string& path, const std::string& value) {
  // "Software\A\B" gives the key "Software\A" and the value name "B"; without a backslash the key
  // path is empty and the whole text is the name.
  size_t last = path.rfind('\\');
  std::string keyPath = last == std::string::npos ? std::string() : path.substr(0, last);
  std::string name = last == std::string::npos ? path : path.substr(last + 1);
  PLregKey key;
  if (PLregCreateKey(PLregRootKey(root), keyPath.c_str(), &key) != PLregOk)
    ZXfatal("Can't create registry key '%s'", keyPath.c_str());
  if (PLregSetValue(key, name.c_str(), PLregText, value.c_str(), static_cast<u32>(value.size() + 1)) != PLregOk)
    ZXfatal("Can't write registry value '%s'", name.c_str());
}

bool ReadRegistryText(PLregRoot root, const std::string& keyPath, const char* name, std::string* out, size_t max) {
  PLregKey key;
  u32 type = 0, size = 0;
  // This first query passes no buffer and only asks for the size, so an overlong value is refused
  // before memory is taken for it.
  if (PLregOpenKey(PLregRootKey(root), keyPath.c_str(), &key) != PLregOk ||
      PLregQueryValue(key, name, &type, nullptr, &size) != PLregOk || size > max)
    return false;
  std::string data(size, '\0');
  if (PLregQueryValue(key, name, &type, data.data(), &size) != PLregOk) return false;
  *out = data.substr(0, data.find('\0'));
  return true;
}

void RegistryCommand(const std::string& argument) {
  std::string name, value;
  size_t end = EvalExpression(argument, &name, kSetupArgumentSize, nullptr);
  // Steps over the "=" where the name expression stopped; the value expression starts right behind
  // it.
  if (end < argument.size() && argument[end] == '=') ++end;
  EvalExpression(std::string_view(argument).substr(end), &value, kSetupRegistryValueSize, nullptr);
  WriteRegistryValue(PLregRoot::currentUser,
                     std::string("Software\\") + getString(7) + "\\" + getString(2) + "\\" + name, value);
}

bool DeleteRegistryTree(const PLregKey& root, const std::string& path) {
  PLregKey key;
  // A key that cannot be opened counts as already removed.
  if (PLregOpenKey(root, path.c_str(), &key) != PLregOk) return true;
  bool ok = true;
  std::string name;
  std::vector<std::string> subKeys;
  // The names are collected before anything is deleted, because deleting during the enumeration
  // would shift the indexes and skip keys.
  for (u32 i = 0; PLregEnumKey(key, i, &name) == PLregOk; ++i) subKeys.push_back(name);
  // The call stands before "&& ok", so the remaining sub-keys are still tried after one has
  // failed.
  for (const std::string& sub : subKeys) ok = DeleteRegistryTree(key, sub) && ok;
  // Side files go before the key does, since their paths are found through its values.
  for (u32 i = 0; PLregEnumValue(key, i, &name) == PLregOk; ++i) {
    std::string side;
    if (PLregStoredSidePath(key, name.c_str(), &side) && PLregSideFileIsOurs(side)) PLregDeleteSideFile(side);
  }
  return PLregDeleteKey(root, path.c_str()) == PLregOk && ok;
}

namespace {

// The keys above path that hold nothing else go, then the registry's own
// folders once they are empty.
void removeEmptyParents(PLregRoot root, std::string path) {
  // For "Software\A\B" it tries "Software\A", then "Software". A parent that cannot be opened is
  // passed over, and the first one that still holds a key or a value ends the whole clean-up.
  for (size_t cut = path.rfind('\\'); cut != std::string::npos; cut = path.rfind('\\')) {
    path.resize(cut);
    PLregKey key;
    std::string name;
    if (PLregOpenKey(PLregRootKey(root), path.c_str(), &key) != PLregOk) continue;
    if (PLregEnumKey(key, 0, &name) == PLregOk || PLregEnumValue(key, 0, &name) == PLregOk) return;
    if (PLregDeleteKey(PLregRootKey(root), path.c_str()) != PLregOk) return;
  }
  PLremoveFolderIfEmpty(PLregRootKey(root).folder);
  PLremoveFolderIfEmpty(PLregFolder());
}

}  // namespace

void RemoveRegistryEntries() {
  const std::string product = std::string("Software\\") + getString(7) + "\\" + getString(2);
  for (auto [root, path] : {std::pair{PLregRoot::currentUser, product},
                            std::pair{PLregRoot::localMachine, UninstallKeyPath()}}) {
    // Parents are touched only after the tree went completely. A missing key counts as gone, so
    // its empty parents are cleared too.
    if (DeleteRegistryTree(PLregRootKey(root), path)) removeEmptyParents(root, path);
    else ReportUninstallFailure(73, path);
  }
  WaitForUninstallStart();
}

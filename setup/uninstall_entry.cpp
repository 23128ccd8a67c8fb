/*
 * Keeps the product's entry under the local-machine Uninstall key. The reader and the writer both
 * build the key's path from string 2, so that string must be the same at install and at uninstall
 * for the values to be found again.
 */
#include "setup/uninstall_entry.h"

#include "platform/system/registry.h"
#include "setup/manifest.h"
#include "setup/registry_values.h"
#include "setup/string_table.h"
#include "setup/variables.h"

std::string UninstallKeyPath() {
  return std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + getString(2);
}

bool ReadUninstallValue(const char* name, std::string* out, size_t max) {
  return ReadRegistryText(PLregRoot::localMachine, UninstallKeyPath(), name, out, max);
}

void WriteUninstallValue(const char* name, const std::string& value, bool create) {
  if (!create) {
    PLregKey key;
    if (PLregOpenKey(PLregRootKey(PLregRoot::localMachine), UninstallKeyPath().c_str(), &key) != PLregOk) return;
  }
  // The value's name goes on as the last part of the path, unlike the read, which passes it apart.
  WriteRegistryValue(PLregRoot::localMachine, UninstallKeyPath() + "\\" + name, value);
}

void WriteUninstallEntries() {
  const std::string& p = TextVariable('P');
  WriteUninstallValue("DisplayName", getString(2), true);
  // Quoted, so that a folder with blanks stays one argument.
  WriteUninstallValue("UninstallString", "\"" + p + "/setup\" -u", true);
  WriteUninstallValue("stringM", TextVariable('M'), true);
  WriteUninstallValue("stringP", p, true);
  WriteUninstallValue(kManifestValue, ManifestText(), true);
}

// Registry values of setup.inf (`r`), the writer that the uninstall entry
// shares, and the removal of the product's keys (`cr`).
#pragma once

#include <string>

#include "platform/system/registry.h"

// Stores value as a text value (with its terminating zero): path names the
// keys apart by "\" (created where missing) and the value after the last one.
// Fatal: "Can't create registry key '%s'", "Can't write registry value '%s'".
void WriteRegistryValue(PLregRoot root, const std::string& path, const std::string& value);
// A text value at keyPath; false when missing or longer than max bytes.
bool ReadRegistryText(PLregRoot root, const std::string& keyPath, const char* name, std::string* out,
                      size_t max = 1000);

// `r` name=value: below the key "Software\<string 7>\<string 2>\".
void RegistryCommand(const std::string& argument);
// `cr`: removes the product's key and its uninstall entry, then waits until
// the uninstall start has ended.
void RemoveRegistryEntries();
// Removes the key at path below root with its sub-keys; a value of the type
// none takes its side file along (platform/system/registry.h). False when something
// could not be removed.
bool DeleteRegistryTree(const PLregKey& root, const std::string& path);

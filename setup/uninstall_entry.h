// The uninstall entry: the key Software\Microsoft\Windows\CurrentVersion\Uninstall
// with the product's name below it, in the local-machine registry; "/AUTORUN"
// and the uninstall read its values back.
#pragma once

#include <string>

constexpr const char* kManifestValue = "Manifest";

// The key's path (string 2 names the product).
std::string UninstallKeyPath();
// A text value of the entry; false when the key or the value is missing or
// the value is longer than max bytes.
bool ReadUninstallValue(const char* name, std::string* out, size_t max = 1 << 24);
// Stores a text value; with create false only while the key exists. Fatal
// as WriteRegistryValue when it cannot be written.
void WriteUninstallValue(const char* name, const std::string& value, bool create);
// "DisplayName", "UninstallString" (the quoted program path and "-u"),
// "stringM", "stringP" and the manifest.
void WriteUninstallEntries();

// The uninstall manifest: every file and folder that setup made, kept with
// the uninstall entry (the value "Manifest", one line per path: "F" or "D",
// a tab, the absolute path). The uninstall deletes only what it lists.
#pragma once

#include <string>
#include <vector>

enum class ManifestKind : char { file = 'F', folder = 'D' };

struct ManifestEntry {
  ManifestKind kind;
  std::string path;  // absolute, normal
};

// Records a path (made normal) once and stores the manifest.
void ManifestAdd(ManifestKind kind, const std::string& path);
// Forgets a path and stores the manifest (only while the uninstall entry
// still exists: after `cr` nothing is written back).
void ManifestRemove(const std::string& path);
bool ManifestHas(ManifestKind kind, const std::string& path);
const std::vector<ManifestEntry>& ManifestEntries();

// The stored form and back; lines that are not of the form are ignored.
std::string ManifestText();
void ManifestParse(const std::string& text);
// Reads the manifest of the installed product (none: empty).
void ManifestLoadInstalled();
void ManifestClear();

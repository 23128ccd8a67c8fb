/*
 * Keeps the list of made paths in memory and mirrors it as text into the uninstall entry. Adding
 * or removing a path rewrites the whole stored value, but only when the list really changed.
 * Parsing, loading and clearing change memory alone, so a load has to come before the first
 * change, or that change would store a list without the installed paths.
 */
#include "setup/manifest.h"

#include <algorithm>
#include <sstream>

#include "setup/setup_paths.h"
#include "setup/uninstall_entry.h"

namespace {

std::vector<ManifestEntry> g_entries;

void store(bool create) { WriteUninstallValue(kManifestValue, ManifestText(), create); }

}  // namespace

void ManifestAdd(ManifestKind kind, const std::string& path) {
  std::string normal = NormalPath(path);
  if (ManifestHas(kind, normal)) return;
  g_entries.push_back({kind, normal});
  store(true);
}

// Drops the path under both kinds; a path that is not listed causes no write.
void ManifestRemove(const std::string& path) {
  std::string normal = NormalPath(path);
  auto end = std::remove_if(g_entries.begin(), g_entries.end(),
                            [&](const ManifestEntry& e) { return e.path == normal; });
  if (end == g_entries.end()) return;
  g_entries.erase(end, g_entries.end());
  store(false);
}

// Compares the path as given, so callers pass it in normal form.
bool ManifestHas(ManifestKind kind, const std::string& path) {
  return std::any_of(g_entries.begin(), g_entries.end(),
                     [&](const ManifestEntry& e) { return e.kind == kind && e.path == path; });
}

const std::vector<ManifestEntry>& ManifestEntries() { return g_entries; }

std::string ManifestText() {
  std::string text;
  for (const ManifestEntry& e : g_entries) text += std::string(1, static_cast<char>(e.kind)) + "\t" + e.path + "\n";
  return text;
}

void ManifestParse(const std::string& text) {
  g_entries.clear();
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // The shortest line kept is a letter, a tab and "/"; a relative path is dropped.
    if (line.size() < 3 || line[1] != '\t' || line[2] != '/') continue;
    if (line[0] != 'F' && line[0] != 'D') continue;
    ManifestEntry entry{static_cast<ManifestKind>(line[0]), NormalPath(line.substr(2))};
    if (!ManifestHas(entry.kind, entry.path)) g_entries.push_back(std::move(entry));
  }
}

void ManifestLoadInstalled() {
  std::string text;
  ReadUninstallValue(kManifestValue, &text);
  ManifestParse(text);
}

void ManifestClear() { g_entries.clear(); }

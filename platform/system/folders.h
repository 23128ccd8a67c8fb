// Folders whose entries are found by name without case, created and pruned.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class PLentryKind { file, folder };

// The disk name of the entry of the kind whose name equals `name` without
// case (names as in platform/system/disk_names.h); "" when there is none. When the
// disk holds several spellings, the first in byte order is taken.
std::string PLfolderFind(const std::string& folder, std::string_view name, PLentryKind kind);

// The names of the entries of the kind that end in `suffix` (compared without
// case), with the suffix cut off: sorted by their upper-case bytes, each name
// once whatever its case. Entries whose disk names spell no name are left out.
std::vector<std::string> PLfolderNames(const std::string& folder, PLentryKind kind, std::string_view suffix);

// Creates the folder and every missing folder above it; true when it exists.
bool PLmakeFolders(const std::string& path);
// Removes the folder when it holds nothing.
void PLremoveFolderIfEmpty(const std::string& path);

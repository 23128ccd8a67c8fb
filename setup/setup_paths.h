// Paths as setup.inf writes them (backslashes, any case) and as the disk
// knows them, and the folders that the uninstall must never empty.
#pragma once

#include <string>
#include <string_view>

// The path on disk: backslashes become slashes, existing components are found
// without case (platform/file_names.h).
std::string DiskPath(std::string_view text);
// The absolute, lexically normal form of a disk path (no "." or "..", no
// trailing slash, the current folder in front of a relative one).
std::string NormalPath(std::string_view path);
// The folder part (up to the last slash; "." when none) and the last name.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);
// Whether path lies strictly below folder (both normal).
bool IsBelow(const std::string& path, const std::string& folder);
// Whether the uninstall must refuse to empty this folder: "/", the home
// folder, an XDG base folder, the menu-entry or desktop folder, or a folder
// above one of them.
bool IsProtectedFolder(const std::string& normalPath);

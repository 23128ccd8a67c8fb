// Paths as setup.inf writes them (backslashes, any case) and as the disk
// knows them, and the folders that the uninstall must never empty.
#pragma once

#include <string>
#include <string_view>

// Paths have one encoding each side of this edge: the script's texts and
// variables hold Windows-1252, the disk holds UTF-8 (platform/system/disk_names.h).
// Each conversion happens once, here.
//
// The path on disk of a script text: backslashes become slashes, existing
// components are found without case (platform/system/file_names.h).
std::string DiskPath(std::string_view text);
// The same below a folder that is already a disk path.
std::string DiskPathBelow(const std::string& diskFolder, std::string_view text);
// A disk path as a script text; characters that Windows-1252 cannot hold
// become '?'.
std::string PathText(std::string_view disk);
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

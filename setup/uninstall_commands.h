// The uninstall's deletions. Only what the manifest lists goes: `cd` deletes
// the listed files among a pattern's matches, `ct` the listed files below a
// folder and then the listed folders there that are empty, `cu` one listed
// empty folder. What is not listed stays, and a command that leaves anything
// reports it (strings 71 and 72 in `E`, `e` := 1). The root, the home folder,
// an XDG base folder, the menu or desktop folder and every folder above one
// are never removed, nor what they hold beyond the listed files; no symbolic
// link below the folder is followed. In the uninstall, `ct` also removes what
// the manifest lists outside its folder and the link folders: an earlier
// installation into another folder, one whose folder was never stored (a
// cancelled one), the icons.
#pragma once

#include <string>

void DeleteFiles(const std::string& argument);
void DeleteTree(const std::string& argument);
void RemoveDir(const std::string& argument);

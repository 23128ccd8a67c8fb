// The folders of the user's desktop session that the installer writes to or
// must leave alone: the home folder, the XDG base folders, the folder of the
// application menu's entries and the desktop.
#pragma once

#include <string>
#include <vector>

// $HOME when it is an absolute path, else the password database's entry; ""
// when none is known.
std::string PLuserHomeFolder();
// $XDG_DATA_HOME/applications (else ~/.local/share/applications): where the
// menu entries of a user go.
std::string PLuserApplicationsFolder();
// XDG_DESKTOP_DIR from the environment, else from $XDG_CONFIG_HOME/user-dirs.dirs
// ("$HOME/" at its start standing for the home folder), else ~/Desktop.
std::string PLuserDesktopFolder();
// The home folder and every XDG base folder (config, data, cache, state,
// runtime, ~/.local), as absolute paths without a trailing slash.
std::vector<std::string> PLuserBaseFolders();

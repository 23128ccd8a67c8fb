// The user's XDG folders, where the programs keep settings and data.
#pragma once

#include <string>

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config; "" when no
// home folder is known.
std::string PLuserConfigFolder();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share; "" when no
// home folder is known.
std::string PLuserDataFolder();

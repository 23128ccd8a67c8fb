// `m` and `n`: links in the menu ("Programs" = $XDG_DATA_HOME/applications)
// and on the desktop, as .desktop files (mode 0755):
//   <link>=<target>,<arguments>,<work folder>,<icon file>,<icon index>
// The link text names the file below the folder ("\" apart) without its
// ".desktop"; a target that cannot be read makes no link. A link belongs to
// the menu's games; without an icon file of its own it names the product's
// icon, installed from the medium when the medium holds it. `cm` and `cn`
// remove them again, with the empty folders that setup made for them up to
// (not including) the menu or desktop folder.
#pragma once

#include <string>

enum class LinkPlace { menu, desktop };

std::string LinkFolder(LinkPlace place);
void CreateLink(LinkPlace place, const std::string& spec);
void RemoveLink(LinkPlace place, const std::string& argument);

// Links on this desktop: .desktop files (the Desktop Entry Specification)
// that start a program in a folder of its own.
#pragma once

#include <string>
#include <vector>

struct PLdesktopLink {
  std::string name;                    // Windows-1252; written in UTF-8
  // The rest are written as they are: paths in the disk's UTF-8.
  std::string program;                 // absolute path
  std::vector<std::string> arguments;
  std::string folder;                  // the current folder of the program, or ""
  std::string icon;                    // an image file's path, an icon theme's name, or ""
  std::string categories;              // the menu's categories ("Game;"), or ""
};

// The text of the .desktop file: Type=Application, Name, Exec (the program
// and its arguments quoted by the Desktop Entry rules), Path, Icon, Categories.
std::string PLdesktopEntryText(const PLdesktopLink& link);
// An Exec value split back into its arguments by the same rules (after the
// string escapes are undone); false when it is malformed.
bool PLdesktopExecSplit(const std::string& value, std::vector<std::string>* arguments);
// Whether the file starts as a PNG, XPM or SVG image does.
bool PLfileIsImage(const std::string& path);

/*
 * Finds folders by falling back from the environment to a default below the home folder, and
 * passes "" along when no home is known. The desktop has a step in between that reads
 * user-dirs.dirs. Nothing here creates a folder or checks that one exists.
 */
#include "platform/system/shell_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/system/user_folders.h"

namespace {

// A relative path counts as unset, so callers see either an absolute path or "".
std::string fromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  return value && value[0] == '/' ? value : "";
}

std::string belowHome(const char* variable, const char* below) {
  std::string value = fromEnvironment(variable);
  if (!value.empty()) return value;
  std::string home = PLuserHomeFolder();
  return home.empty() ? home : home + below;
}

// A line XDG_DESKTOP_DIR="..." of user-dirs.dirs; "" when it has none.
std::string desktopFromUserDirs() {
  std::string config = PLuserConfigFolder();
  if (config.empty()) return {};
  std::ifstream in(config + "/user-dirs.dirs");
  const std::string key = "XDG_DESKTOP_DIR=";
  for (std::string line; std::getline(in, line);) {
    size_t at = line.find_first_not_of(" \t");
    // Blanks before the key are allowed; a line commented out with '#' fails the comparison and is
    // passed over.
    if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
    std::string value = line.substr(at + key.size());
    // The first line with the key decides: if its value is not in double quotes, later lines are
    // not tried.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
    value = value.substr(1, value.size() - 2);
    // With the home folder /home/u, "$HOME/Schreibtisch" becomes /home/u/Schreibtisch; 5 is the
    // length of "$HOME".
    if (value.rfind("$HOME", 0) == 0) value = PLuserHomeFolder() + value.substr(5);
    return value.size() > 0 && value[0] == '/' ? value : "";
  }
  return {};
}

}  // namespace

std::string PLuserHomeFolder() {
  std::string home = fromEnvironment("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return {};
}

std::string PLuserApplicationsFolder() {
  std::string data = PLuserDataFolder();
  return data.empty() ? data : data + "/applications";
}

std::string PLuserDesktopFolder() {
  std::string desktop = fromEnvironment("XDG_DESKTOP_DIR");
  if (desktop.empty()) desktop = desktopFromUserDirs();
  if (desktop.empty()) desktop = belowHome("", "/Desktop");
  return desktop;
}

std::vector<std::string> PLuserBaseFolders() {
  std::vector<std::string> folders;
  // Unknown folders are left out and "/" keeps its slash; a folder reached by two ways is listed
  // twice.
  auto add = [&](std::string f) {
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    if (!f.empty()) folders.push_back(std::move(f));
  };
  add(PLuserHomeFolder());
  add(PLuserConfigFolder());
  add(PLuserDataFolder());
  add(belowHome("XDG_CACHE_HOME", "/.cache"));
  add(belowHome("XDG_STATE_HOME", "/.local/state"));
  add(belowHome("", "/.local"));
  add(fromEnvironment("XDG_RUNTIME_DIR"));
  return folders;
}

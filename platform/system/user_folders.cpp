/*
 * Both folders share one helper, which prefers the XDG variable and otherwise appends the default
 * to the home folder.
 */
#include "platform/system/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  // The password entry lies in storage that later calls may overwrite, so the path is copied into
  // the result at once.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return {};
}

// The XDG rule: a variable that is unset, empty or relative is ignored.
std::string xdgFolder(const char* variable, const char* belowHome) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  std::string home = homeFolder();
  // Without a home the result stays empty, not "/.config" at the root.
  return home.empty() ? home : home + belowHome;
}

}  // namespace

std::string PLuserConfigFolder() { return xdgFolder("XDG_CONFIG_HOME", "/.config"); }
std::string PLuserDataFolder() { return xdgFolder("XDG_DATA_HOME", "/.local/share"); }

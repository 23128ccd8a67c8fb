#include "setup/links.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>

#include "engine/debug/hooks.h"
#include "platform/system/desktop_entry.h"
#include "platform/system/disk_names.h"
#include "platform/system/shell_folders.h"
#include "platform/system/text_encoding.h"
#include "setup/expressions.h"
#include "setup/manifest.h"
#include "setup/output_files.h"
#include "setup/setup_paths.h"
#include "setup/setup_session.h"
#include "setup/string_table.h"
#include "setup/uninstall_report.h"

namespace {

// The link text with "/" between its names.
std::string linkName(const std::string& link) {
  std::string relative = link;
  for (char& c : relative)
    if (c == '\\') c = '/';
  return relative;
}

// The link file's path on disk: the folder, the link text, ".desktop".
std::string linkPath(LinkPlace place, const std::string& link) {
  std::string relative = PLnameToDisk(linkName(link));
  if (relative.empty() || relative[0] != '/') relative = "/" + relative;
  return NormalPath(LinkFolder(place) + relative + ".desktop");
}

std::string textAt(const std::string& spec, size_t& pos) {
  std::string text;
  pos += EvalExpression(std::string_view(spec).substr(std::min(pos, spec.size())), &text, kSetupArgumentSize, nullptr);
  if (pos < spec.size() && (spec[pos] == ',' || spec[pos] == '=')) ++pos;
  return text;
}

// The game's place in the menu.
constexpr const char* kCategories = "Game;ActionGame;";

// The product's icon as the medium holds it ("<name>-48.png" and
// "<name>-256.png" beside setup, name = string 2 in lower case), installed
// into the hicolor theme of the user's data folder, so that links name it by
// its theme name; "" when the medium has none of them.
std::string installIcon() {
  std::string name = getString(2);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string theme = FolderOf(NormalPath(PLuserApplicationsFolder())) + "/icons/hicolor";
  bool installed = false;
  for (std::string size : {"48", "256"}) {
    std::string source = Session().baseFolder + "/" + PLnameToDisk(name + "-" + size + ".png");
    if (!PLfileIsImage(source)) continue;
    std::ifstream in(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string written;
    int fd = CreateOutputFile(theme + "/" + size + "x" + size + "/apps", PLnameToDisk(name + ".png"), false, &written);
    bool ok = fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0 && close(fd) != 0) ok = false;
    if (!ok) {
      // A link without its icon still starts the game.
      ZXtrace("$$$ setup: can't install the icon %s\n", written.c_str());
      if (fd >= 0) {
        unlink(written.c_str());
        ManifestRemove(written);
      }
      continue;
    }
    installed = true;
  }
  return installed ? name : "";
}

bool readable(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

std::string LinkFolder(LinkPlace place) {
  return place == LinkPlace::menu ? PLuserApplicationsFolder() : PLuserDesktopFolder();
}

void CreateLink(LinkPlace place, const std::string& spec) {
  size_t pos = 0;
  std::string link = textAt(spec, pos);
  PLdesktopLink entry;
  entry.program = DiskPath(textAt(spec, pos));
  std::string arguments = textAt(spec, pos);
  entry.folder = DiskPath(textAt(spec, pos));
  std::string icon = DiskPath(textAt(spec, pos));
  if (!arguments.empty()) entry.arguments.push_back(PLcp1252ToUtf8(arguments));
  if (!readable(entry.program)) return;
  entry.icon = !icon.empty() && PLfileIsImage(icon) ? icon : installIcon();
  entry.categories = kCategories;
  std::string path = linkPath(place, link);
  entry.name = NameOf(linkName(link));
  std::string written;
  int fd = -1;
  if (IsBelow(path, NormalPath(LinkFolder(place))) && MakeFoldersRecorded(LinkFolder(place)))
    fd = CreateOutputFile(FolderOf(path), NameOf(path), true, &written);
  std::string text = PLdesktopEntryText(entry);
  bool ok = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0 && close(fd) != 0) ok = false;
  if (!ok) {
    ZXfatal(place == LinkPlace::menu ? "Can't create menu entry for '%s'" : "Can't create desktop link for '%s'",
            spec.c_str());
  }
}

void RemoveLink(LinkPlace place, const std::string& argument) {
  std::string link;
  EvalExpression(argument, &link, kSetupArgumentSize, nullptr);
  std::string root = NormalPath(LinkFolder(place));
  std::string path = linkPath(place, link);
  bool removed = true;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    // Only a link that setup made goes.
    removed = ManifestHas(ManifestKind::file, path) && unlink(path.c_str()) == 0;
    if (removed) ManifestRemove(path);
  }
  // The folders that setup made for it, while empty, up to the menu or desktop folder.
  for (std::string folder = FolderOf(path); IsBelow(folder, root) && ManifestHas(ManifestKind::folder, folder);
       folder = FolderOf(folder)) {
    if (rmdir(folder.c_str()) != 0 && errno != ENOENT) break;
    ManifestRemove(folder);
  }
  if (!removed && place == LinkPlace::menu) ReportUninstallFailure(74, link);
}

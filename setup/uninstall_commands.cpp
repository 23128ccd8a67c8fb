#include "setup/uninstall_commands.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "setup/expressions.h"
#include "setup/links.h"
#include "setup/manifest.h"
#include "setup/setup_paths.h"
#include "setup/setup_session.h"
#include "setup/uninstall_report.h"
#include "setup/wildcards.h"

namespace {

std::string evalText(const std::string& argument) {
  std::string text;
  EvalExpression(argument, &text, kSetupArgumentSize, nullptr);
  return text;
}

bool isLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Whether a folder may be worked on: not protected, and not itself a link
// that could lead anywhere.
bool mayEnter(const std::string& folder) { return !IsProtectedFolder(folder) && !isLink(folder); }

// Whether no folder between top and path (path's own folder included) is a
// symbolic link.
bool noLinkBetween(const std::string& top, const std::string& path) {
  for (std::string f = FolderOf(path); f != top && IsBelow(f, top); f = FolderOf(f))
    if (isLink(f)) return false;
  return true;
}

// Deletes a listed file (not a folder); true when it is gone.
bool deleteListed(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return false;
  } else if (S_ISDIR(st.st_mode) || unlink(path.c_str()) != 0) {
    return false;
  }
  ManifestRemove(path);
  return true;
}

bool IsThere(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool isEmptyOrGone(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return errno == ENOENT;
  bool empty = true;
  while (dirent* e = readdir(dir))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") empty = false;
  closedir(dir);
  return empty;
}

}  // namespace

void DeleteFiles(const std::string& argument) {
  std::string pattern = evalText(argument);
  std::string search = NormalPath(DiskPath(pattern));
  std::string folder = FolderOf(search), name = NameOf(search);
  // Only listed files go, so a protected folder may hold some.
  bool ok = !isLink(folder), matched = false;
  if (ok) {
    std::vector<std::string> matches;
    if (DIR* dir = opendir(folder.c_str())) {
      while (dirent* e = readdir(dir)) {
        std::string entry = e->d_name;
        if (entry != "." && entry != ".." && WildcardMatch(PathText(name), PathText(entry))) matches.push_back(folder + "/" + entry);
      }
      closedir(dir);
    }
    for (const std::string& path : matches) {
      struct stat st;
      if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;  // folders are not deleted here
      matched = true;
      // A file that setup did not make stays, and is reported.
      if (!ManifestHas(ManifestKind::file, path) || !deleteListed(path)) ok = false;
    }
  }
  if (!ok || !matched) ReportUninstallFailure(72, pattern);
}

namespace {

void deepestFirst(std::vector<std::string>& folders) {
  std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

// Deletes the listed files below top and the listed folders there that are
// then empty; top itself too unless kept. False when a listed file stays.
bool removeListedTree(const std::string& top, bool kept) {
  bool ok = true;
  std::vector<ManifestEntry> entries = ManifestEntries();
  for (const ManifestEntry& e : entries)
    if (e.kind == ManifestKind::file && IsBelow(e.path, top) && (!noLinkBetween(top, e.path) || !deleteListed(e.path)))
      ok = false;
  std::vector<std::string> folders;
  for (const ManifestEntry& e : ManifestEntries())
    if (e.kind == ManifestKind::folder && ((e.path == top && !kept) || IsBelow(e.path, top))) folders.push_back(e.path);
  deepestFirst(folders);
  for (const std::string& f : folders) {
    if (!noLinkBetween(top, f + "/x") || isLink(f) || IsProtectedFolder(f)) continue;
    if (rmdir(f.c_str()) == 0 || errno == ENOENT) ManifestRemove(f);
  }
  return ok;
}

// Whether a folder that setup made on the way to path has become a link.
bool listedFolderIsLink(const std::string& path) {
  for (std::string f = FolderOf(path); ManifestHas(ManifestKind::folder, f); f = FolderOf(f))
    if (isLink(f)) return true;
  return false;
}

// The uninstall's sweep: what the manifest lists outside top and outside the
// link folders (whose commands remove the links). A folder that held listed
// files and is not empty afterwards is reported.
void removeListedElsewhere(const std::string& top) {
  std::vector<std::string> roots = {top, NormalPath(LinkFolder(LinkPlace::menu)),
                                    NormalPath(LinkFolder(LinkPlace::desktop))};
  auto elsewhere = [&](const std::string& path) {
    return std::none_of(roots.begin(), roots.end(),
                        [&](const std::string& r) { return path == r || IsBelow(path, r); });
  };
  std::vector<std::string> holders, reported;
  auto report = [&](const std::string& folder) {
    if (std::find(reported.begin(), reported.end(), folder) != reported.end()) return;
    reported.push_back(folder);
    ReportUninstallFailure(72, PathText(folder));
  };
  std::vector<ManifestEntry> entries = ManifestEntries();
  for (const ManifestEntry& e : entries) {
    if (e.kind != ManifestKind::file || !elsewhere(e.path)) continue;
    holders.push_back(FolderOf(e.path));
    if (listedFolderIsLink(e.path) || !deleteListed(e.path)) report(FolderOf(e.path));
  }
  std::vector<std::string> folders;
  for (const ManifestEntry& e : ManifestEntries())
    if (e.kind == ManifestKind::folder && elsewhere(e.path)) folders.push_back(e.path);
  deepestFirst(folders);
  for (const std::string& f : folders) {
    if (isLink(f) || listedFolderIsLink(f) || IsProtectedFolder(f)) continue;
    if (rmdir(f.c_str()) == 0 || errno == ENOENT) {
      ManifestRemove(f);
    } else if (std::find(holders.begin(), holders.end(), f) != holders.end()) {
      report(f);
    }
  }
}

}  // namespace

void DeleteTree(const std::string& argument) {
  std::string text = evalText(argument);
  std::string top = NormalPath(DiskPath(text));
  // In a protected folder (the game installed into the home, say) the listed
  // files and the folders setup made go, never the folder itself nor what
  // else it holds.
  bool kept = IsProtectedFolder(top);
  bool ok = !isLink(top) && removeListedTree(top, kept);
  if (!isLink(top) && !kept) {
    // What is left there (listed or not) is reported; once the folder is
    // gone, the empty folders that setup made above it go as well.
    if (!isEmptyOrGone(top)) ok = false;
    for (std::string f = FolderOf(top); !IsProtectedFolder(f) && ManifestHas(ManifestKind::folder, f); f = FolderOf(f)) {
      if (IsThere(top) || rmdir(f.c_str()) != 0) break;
      ManifestRemove(f);
    }
  }
  if (!ok) ReportUninstallFailure(72, text);
  if (Session().uninstall) removeListedElsewhere(top);
}

void RemoveDir(const std::string& argument) {
  std::string text = evalText(argument);
  std::string folder = NormalPath(DiskPath(text));
  if (mayEnter(folder) && ManifestHas(ManifestKind::folder, folder) && rmdir(folder.c_str()) == 0) {
    ManifestRemove(folder);
    return;
  }
  ReportUninstallFailure(71, text);
}

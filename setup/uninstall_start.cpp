/*
 * Copies the running program to a temporary file, spawns it and hands it the read end of a pipe.
 * This process keeps the write end open, so the copy sees the end of the pipe once this process
 * has ended. A failed step ends setup through FatalError, after removing the copy where one was
 * made; a copy that may not be executed gives runHere instead.
 */
#include "setup/uninstall_start.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/debug/hooks.h"
#include "platform/system/system.h"
#include "setup/fatal_error.h"
#include "setup/start_up.h"

extern char** environ;

namespace {

[[noreturn]] void failed(const char* step, const std::string& path) {
  std::string what = std::string(step) + " '" + path + "': " + std::strerror(errno);
  FatalError("UninstallStart", what.c_str());
}

// Copies the running program to a new file of the temporary folder.
std::string copyProgram() {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/DelXXXXXX";
  // mkostemp fills in the X's and creates the file; it is closed here because Linux refuses to
  // execute a file that is open for writing.
  int out = mkostemp(path.data(), O_CLOEXEC);
  if (out < 0) failed("can't create", path);
  close(out);
  // The copy takes the program's mode; only its owner may run it.
  std::error_code ec;
  // Overwriting must be allowed, as mkostemp has already created the file.
  bool ok = std::filesystem::copy_file("/proc/self/exe", path, std::filesystem::copy_options::overwrite_existing, ec);
  if (ok) std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
  ok = ok && !ec;
  if (!ok) {
    unlink(path.c_str());
    errno = ec ? ec.value() : errno;
    failed("can't write", path);
  }
  return path;
}

}  // namespace

UninstallStartResult StartUninstallCopy() {
  std::string self = PLprogramPath();
  if (self.empty()) failed("can't find", "/proc/self/exe");
  std::string copy = copyProgram();
  int ends[2];
  if (pipe(ends) != 0) {
    unlink(copy.c_str());
    failed("can't make a pipe for", copy);
  }
  // Only the read end goes to the copy.
  fcntl(ends[1], F_SETFD, FD_CLOEXEC);
  // The read end stays inheritable, and the copy learns its number from this text.
  std::string fd = std::to_string(ends[0]);
  char* argv[] = {copy.data(), const_cast<char*>(kUninstallCopyMarker), self.data(), fd.data(), nullptr};
  pid_t pid;
  int rc = posix_spawn(&pid, copy.c_str(), nullptr, nullptr, argv, environ);
  close(ends[0]);
  if (rc != 0) {
    close(ends[1]);
    unlink(copy.c_str());
    // posix_spawn returns its error code rather than setting errno, which failed() reads.
    errno = rc;
    if (rc == EACCES || rc == EPERM || rc == ENOEXEC) {
      ZXtrace("$$$ setup: the copy %s can't run (%s); the uninstall runs here\n", copy.c_str(), std::strerror(rc));
      return UninstallStartResult::runHere;
    }
    failed("can't start", copy);
  }
  // The write end stays open until this process ends.
  return UninstallStartResult::copyStarted;
}

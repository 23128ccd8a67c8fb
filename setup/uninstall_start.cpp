#include "setup/uninstall_start.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/debug/hooks.h"
#include "platform/system.h"
#include "setup/fatal_error.h"
#include "setup/start_up.h"

extern char** environ;

namespace {

[[noreturn]] void failed(const char* step, const std::string& path) {
  std::string what = std::string(step) + " '" + path + "': " + std::strerror(errno);
  FatalError("UninstallStart", what.c_str());
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies the running program to a new file of the temporary folder.
std::string copyProgram() {
  int in = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (in < 0) failed("can't read", "/proc/self/exe");
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/DelXXXXXX";
  int out = mkostemp(path.data(), O_CLOEXEC);
  if (out < 0) failed("can't create", path);
  bool ok = fchmod(out, 0700) == 0;
  char buffer[65536];
  for (ssize_t n; ok && (n = read(in, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0 && writeAll(out, buffer, static_cast<size_t>(n));
  }
  int saved = errno;
  close(in);
  if (close(out) != 0) ok = false;
  if (!ok) {
    unlink(path.c_str());
    errno = saved;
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
  std::string fd = std::to_string(ends[0]);
  char* argv[] = {copy.data(), const_cast<char*>(kUninstallCopyMarker), self.data(), fd.data(), nullptr};
  pid_t pid;
  int rc = posix_spawn(&pid, copy.c_str(), nullptr, nullptr, argv, environ);
  close(ends[0]);
  if (rc != 0) {
    close(ends[1]);
    unlink(copy.c_str());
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

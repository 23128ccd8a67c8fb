/*
 * Opens first and checks afterwards with fstat on the descriptor, so the type check and the
 * returned stream concern the same file even when the path is replaced in between.
 */
#include "platform/system/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::FILE* PLopenRegularFile(const std::string& path, bool* exists, std::string* why) {
  *exists = false;
  why->clear();
  // Non-blocking, so that opening a FIFO without a writer returns at once.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *exists = errno != ENOENT;
    *why = std::strerror(errno);
    return nullptr;
  }
  *exists = true;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    close(fd);
    return nullptr;
  }
  // Non-blocking mode was wanted for the open alone; reads through the stream get the usual mode.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = fdopen(fd, "rb");
  if (f == nullptr) {
    *why = std::strerror(errno);
    // Without a stream nothing else owns the descriptor; after success, fclose closes it.
    close(fd);
  }
  return f;
}

bool PLisRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

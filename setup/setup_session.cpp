#include "setup/setup_session.h"

#include <unistd.h>

#include <cerrno>

SetupSession& Session() {
  static SetupSession s;
  return s;
}

void WaitForUninstallStart() {
  int& fd = Session().startPipe;
  if (fd < 0) return;
  char byte;
  for (;;) {
    ssize_t n = read(fd, &byte, 1);
    if (n == 0 || (n < 0 && errno != EINTR)) break;
  }
  close(fd);
  fd = -1;
}

// How this run of setup was started, and what it keeps of that start.
#pragma once

#include <string>

struct SetupSession {
  bool uninstall = false;  // the uninstall runs in this process (u = 1)
  int startPipe = -1;      // read end of the pipe whose write end the uninstall start holds
  std::string baseFolder;  // where setup.inf is read from
  bool nobodyToAsk = false;  // no display and no answers file: a page can't be shown
};

SetupSession& Session();

// `cr`: waits until the uninstall start that began this process has ended
// (its end of the pipe closes); at once when there is none.
void WaitForUninstallStart();

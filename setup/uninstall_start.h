// The uninstall start ("setup -u"): the installed setup cannot remove its own
// folder while it runs from it with its files open, so it copies itself to
// $TMPDIR/DelXXXXXX (mode 0700) and starts that copy with the marker, its own
// path and the read end of a pipe whose write end only the start holds; the
// copy deletes its file at once and runs the uninstall, and its `cr` waits
// until the start has ended. Arguments go as a vector, never through a shell.
#pragma once

enum class UninstallStartResult {
  copyStarted,  // the copy runs; this process ends with exit code 0
  runHere,      // the copy cannot run (a temporary folder mounted noexec):
                // the uninstall runs in this process, which Linux allows
};

// Fatal ("UninstallStart: ...") when the copy cannot be made or started for
// another reason.
UninstallStartResult StartUninstallCopy();

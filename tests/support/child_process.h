// A program started by a test: its output captured, signals sent to it,
// its exit code collected.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads until standard output holds the text; false after the time-out
  // or when the program ended first.
  bool waitForOutput(const std::string& text, int timeoutMs);
  void signal(int sig);
  // Waits for the end (killing the program after the time-out) and returns
  // its exit code, or 128 + the signal that ended it.
  int finish(int timeoutMs = 30000);

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  bool readSome(int timeoutMs);

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string out_;
  std::string err_;
};

// A sandbox for setup started as a process: a home folder of its own with
// its XDG folders and temporary folder, and a run that waits for the program
// and keeps what it wrote to standard error.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "setup_test_support.h"

extern char** environ;

struct ProgramRun {
  int exitCode;        // -1 when it did not end by itself
  std::string errors;  // standard error
};

class SetupSandbox {
 public:
  SetupSandbox() {
    for (const char* f : {"home", "home/.config", "home/.local/share", "tmp", "medium"})
      std::filesystem::create_directories(root_.file(f));
    env_["HOME"] = home();
    env_["XDG_CONFIG_HOME"] = home() + "/.config";
    env_["XDG_DATA_HOME"] = home() + "/.local/share";
    env_["XDG_DESKTOP_DIR"] = home() + "/Desktop";
    env_["TMPDIR"] = tmp();
  }
  std::string home() const { return root_.file("home"); }
  std::string tmp() const { return root_.file("tmp"); }
  std::string medium() const { return root_.file("medium"); }
  std::string path(const std::string& below) const { return root_.file(below); }
  std::map<std::string, std::string>& env() { return env_; }

  // Copies of the setup program, the game's icons and the licence notice in
  // the medium folder, with this setup.inf.
  void makeMedium(const std::string& setupInf) const {
    for (const char* file : {"setup", "knallfix-48.png", "knallfix-256.png", "licences.txt"})
      std::filesystem::copy_file(std::string(KF_BINARY_DIR) + "/" + file, medium() + "/" + file,
                                 std::filesystem::copy_options::overwrite_existing);
    std::ofstream(medium() + "/setup.inf", std::ios::binary) << setupInf;
  }

  // Runs program with the arguments in the folder, the sandbox's
  // environment over the test's own.
  ProgramRun run(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& folder = "") const {
    pid_t pid = start(program, arguments, folder);
    if (pid < 0) return {-1, "spawn failed"};
    return finish(pid);
  }

  // Waits for a started program.
  ProgramRun finish(pid_t pid) const {
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(root_.file("errors.txt"))};
  }

  // Starts program (its standard output and error go to files of the
  // sandbox, output.txt and errors.txt); -1 when it cannot start.
  pid_t start(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& folder = "") const {
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      size_t eq = entry.find('=');
      if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : env_) {
      if (v.empty()) all.erase(k); else all[k] = v;
    }
    std::vector<std::string> envText, argText{program};
    for (const auto& [k, v] : all) envText.push_back(k + "=" + v);
    argText.insert(argText.end(), arguments.begin(), arguments.end());
    std::vector<char*> envp, argv;
    for (std::string& s : envText) envp.push_back(s.data());
    for (std::string& s : argText) argv.push_back(s.data());
    envp.push_back(nullptr);
    argv.push_back(nullptr);
    std::string output = root_.file("output.txt"), errors = root_.file("errors.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
  }

  ProgramRun setup(const std::vector<std::string>& arguments = {}) const {
    return run(medium() + "/setup", arguments, medium());
  }

  // The registry folder of a key below a root, as platform/system/registry keeps it.
  std::string registryKey(const std::string& root, const std::string& path) const {
    return home() + "/.config/knallfix-registry/" + root + "/" + path;
  }

 private:
  TempFolder root_;
  std::map<std::string, std::string> env_;
};

// Waits until done() holds, at most seconds long.
inline bool WaitFor(const std::function<bool()>& done, double seconds = 20) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

inline bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// In-process tests of the installer's commands that write files, links and
// registry values: a home folder of their own (HOME, the XDG folders, the
// desktop) and a medium folder, every part of setup's state reset.
#pragma once

#include <sys/stat.h>

#include "platform/dialog/dialog.h"
#include "setup/command_runner.h"
#include "setup/disk_space.h"
#include "setup/file_lists.h"
#include "setup/manifest.h"
#include "setup/setup_inf.h"
#include "setup/setup_session.h"
#include "setup/wizard_pages.h"
#include "setup_test_support.h"

// The fixture points four environment variables into root_, so files and registry values that a
// command places through them land in a temporary folder. Commands, strings, variables, file
// lists, manifest and session are process-wide, so SetUp resets them before each test. TearDown
// runs while root_ still exists.
class SetupHomeTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR"}) {
      const char* value = getenv(v);
      // A std::string can't be built from the null that getenv gives for an unset variable, so
      // that one is saved as empty text. TearDown then leaves it set but empty.
      saved_.emplace_back(v, value ? value : "");
    }
    std::filesystem::create_directories(home() + "/.config");
    std::filesystem::create_directories(medium());
    setenv("HOME", home().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home() + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home() + "/.local/share").c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (home() + "/Desktop").c_str(), 1);
    ResetFileLists();
    ManifestClear();
    Session() = SetupSession{};
    Session().baseFolder = medium();
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    PLdialogSetHeadlessUser(nullptr);
    SetFreeSpaceProbe(nullptr);
    SetDirectXVersionProbe(nullptr);
    ManifestClear();
    Session() = SetupSession{};
  }

  std::string home() const { return root_.file("home"); }
  std::string medium() const { return root_.file("medium"); }
  std::string path(const std::string& below) const { return root_.file(below); }
  std::string write(const std::string& below, const std::string& bytes) const {
    // An ofstream creates no folders: for "medium/a/b.txt" the folder medium/a has to exist first.
    std::filesystem::create_directories(std::filesystem::path(root_.file(below)).parent_path());
    return root_.write(below, bytes);
  }
  // Runs the commands of a script from its first one.
  void run(std::initializer_list<std::string> lines);

  TempFolder root_;

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

inline bool IsThere(const std::string& path) {
  struct stat st;
  // lstat doesn't follow links, so a link whose target is gone still counts as there.
  return lstat(path.c_str(), &st) == 0;
}

inline void SetupHomeTest::run(std::initializer_list<std::string> lines) {
  ClearSetupCommands();
  ParseSetupInfText(InfLines(lines));
  // The loop has no increment because each step names the next index, which lets a jump go
  // backwards. It ends on an exit step or on an index past the last command, so a script must
  // reach one of them.
  for (size_t i = 0; i < SetupCommands().size();) {
    SetupStepResult step = RunCommand(i);
    if (step.kind == SetupStepResult::Kind::exit) break;
    i = step.next;
  }
}

// Running the commands of setup.inf, one at a time.
#pragma once

#include <cstddef>

// Exit code of setup when the script reaches a command whose part of the
// installer is not there yet.
constexpr int kSetupExitNotThereYet = 3;

struct SetupStepResult {
  enum class Kind {
    next,        // go on with command `next`
    exit,        // end setup with exitCode
    notThereYet, // the command needs a part of the installer that is not there yet
  };
  Kind kind;
  size_t next;
  int exitCode;
};

// Runs command index of the command list and says how to go on. Assignments,
// jumps by value and jumps by language run here; a jump to a label that no
// command has is fatal ("Line %i unknown"), and so is a `J` whose language is
// none of the seven names ("Lng %s unknown").
SetupStepResult RunCommand(size_t index);

// The index of the command labelled target, through the crash hook with
// missingFormat (which holds one %i) when there is none.
size_t JumpTarget(int target, const char* missingFormat);

// Running the commands of setup.inf, one at a time.
#pragma once

#include <cstddef>

#include "base/types.h"

struct SetupStepResult {
  enum class Kind {
    next,        // go on with command `next`
    exit,        // end setup with exitCode
  };
  Kind kind;
  size_t next;
  int exitCode;
};

// Runs command index of the command list and says how to go on. Assignments,
// jumps by value and jumps by language run here; a jump to a label that no
// command has is fatal ("Line %i unknown"), and so is a `J` whose language is
// none of the seven names ("Lng %s unknown"), and a jump that lands on itself
// ("Jump to itself near label %i"). The other commands go to their modules.
SetupStepResult RunCommand(size_t index);

// The index of the command labelled target, through the crash hook with
// missingFormat (which holds one %i) when there is none.
size_t JumpTarget(int target, const char* missingFormat);

// The label of the command at index or of the nearest labelled one above it
// (0 when none is), to name a place of the script in messages.
i32 NearestLabel(size_t index);

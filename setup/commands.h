// The command list of setup.inf: one record per command line, in file order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

// Command types, by the letters that name them in a command line.
enum class SetupCommandType : i32 {
  dialog = 1,             // d: show a wizard page
  assign = 2,             // e: assign a variable
  jump = 3,               // j: jump by the sign of a value
  languageJump = 4,       // J: jump by the user's language
  clearLists = 5,         // lc
  addFiles = 6,           // l1 to l9 (the digit stays in the argument)
  listDestination = 7,    // ld
  copyLists = 8,          // lr
  menuLink = 9,           // m
  registryValue = 10,     // r
  run = 11,               // X (finish) and x (run and wait); the letter stays in the argument
  deleteFiles = 12,       // cd
  removeDir = 13,         // cu
  deleteTree = 14,        // ct
  removeRegistry = 15,    // cr
  removeMenuLink = 16,    // cm
  selfDelete = 17,        // cs (keeps no argument)
  desktopLink = 18,       // n
  removeDesktopLink = 19, // cn
};

struct SetupCommand {
  i32 label;  // 0 = none
  SetupCommandType type;
  std::string argument;
  std::string text;  // the command line after its "c", for messages
};

// Reads "[label:]command[argument]" (a command line without its leading "c")
// and appends its record; false when the text is no valid command.
bool ParseCommandLine(std::string_view text);

const std::vector<SetupCommand>& SetupCommands();
void ClearSetupCommands();

constexpr size_t kNoCommand = static_cast<size_t>(-1);
// Index of the first command whose label is label (0: the first without a
// label), or kNoCommand.
size_t FindLabelledCommand(i32 label);

// A label number as written: a decimal number whose first digit is 1 to 9.
// Reads it from the start of text, sets length to the digits read, and
// returns false when there is none or it does not fit in 31 bits.
bool ReadLabel(std::string_view text, i32& label, size_t& length);
// A jump target as written: optional sign and decimal digits; text that is no
// number gives 0. Saturates at the limits of i32.
i32 ReadTargetNumber(std::string_view text);

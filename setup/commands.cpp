/*
 * Turns the script's command lines into records and keeps them in one list, in the order they were
 * parsed. A line may open with a numeric label and a colon; one or two letters then name the
 * command, and what follows is its argument. Lines are added one by one, after which the runner
 * reads the list by index and finds jump targets by label. A line that fails to parse adds
 * nothing.
 */
#include "setup/commands.h"

#include <algorithm>
#include <limits>

namespace {

// Adding to the list can move the records and clearing destroys them, so references got through
// SetupCommands() don't outlive either.
std::vector<SetupCommand> g_commands;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Letters {
  SetupCommandType type;
  size_t skip;  // letters that are not part of the argument
  bool keepsArgument = true;
};

// The command named at the start of text.
bool commandOf(std::string_view text, Letters& out) {
  if (text.empty()) return false;
  // A lone 'l' or 'c' gets '\0' as its second letter, which matches no command and is refused.
  char second = text.size() > 1 ? text[1] : '\0';
  switch (text[0]) {
    case 'd': out = {SetupCommandType::dialog, 1}; return true;
    case 'e': out = {SetupCommandType::assign, 1}; return true;
    case 'j': out = {SetupCommandType::jump, 1}; return true;
    case 'J': out = {SetupCommandType::languageJump, 1}; return true;
    case 'm': out = {SetupCommandType::menuLink, 1}; return true;
    case 'r': out = {SetupCommandType::registryValue, 1}; return true;
    case 'n': out = {SetupCommandType::desktopLink, 1}; return true;
    case 'X':
    case 'x': out = {SetupCommandType::run, 0}; return true;
    case 'l':
      // Only the 'l' is skipped: for "l3abc" the argument is "3abc", so the list number reaches
      // AddFilesToList.
      if (second >= '1' && second <= '9') { out = {SetupCommandType::addFiles, 1}; return true; }
      if (second == 'c') { out = {SetupCommandType::clearLists, 2}; return true; }
      if (second == 'd') { out = {SetupCommandType::listDestination, 2}; return true; }
      if (second == 'r') { out = {SetupCommandType::copyLists, 2}; return true; }
      return false;
    case 'c':
      switch (second) {
        case 'd': out = {SetupCommandType::deleteFiles, 2}; return true;
        case 'u': out = {SetupCommandType::removeDir, 2}; return true;
        case 't': out = {SetupCommandType::deleteTree, 2}; return true;
        case 'r': out = {SetupCommandType::removeRegistry, 2}; return true;
        case 'm': out = {SetupCommandType::removeMenuLink, 2}; return true;
        case 's': out = {SetupCommandType::selfDelete, 2, false}; return true;
        case 'n': out = {SetupCommandType::removeDesktopLink, 2}; return true;
        default: return false;
      }
    default: return false;
  }
}

}  // namespace

bool ReadLabel(std::string_view text, i32& label, size_t& length) {
  if (text.empty() || text[0] < '1' || text[0] > '9') return false;
  i64 value = 0;
  size_t n = 0;
  while (n < text.size() && isDigit(text[n])) {
    value = value * 10 + (text[n] - '0');
    // Testing after each digit keeps the 64-bit value far from overflow. 2147483647 is accepted
    // and 2147483648 refused; label and length are left untouched on failure.
    if (value > std::numeric_limits<i32>::max()) return false;
    ++n;
  }
  label = static_cast<i32>(value);
  length = n;
  return true;
}

i32 ReadTargetNumber(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  i64 value = 0;
  // The negative range reaches one further, so "-9999999999" stops at 2147483648 and is returned
  // as -2147483648. Clamping at each digit keeps long numbers from overflowing.
  const i64 limit = negative ? -static_cast<i64>(std::numeric_limits<i32>::min())
                             : std::numeric_limits<i32>::max();
  for (; i < text.size() && isDigit(text[i]); ++i)
    value = std::min(value * 10 + (text[i] - '0'), limit);
  return static_cast<i32>(negative ? -value : value);
}

bool ParseCommandLine(std::string_view text) {
  // The type is a placeholder until commandOf has named the real one; the record is stored only
  // after that.
  SetupCommand command{0, SetupCommandType::dialog, {}, std::string(text)};
  size_t pos = 0;
  // Any leading digit must begin a valid label, so "0:" and "012:" are refused. "120:dA" has label
  // length 3, pos 4 and the argument "A".
  if (!text.empty() && isDigit(text[0])) {
    size_t length = 0;
    if (!ReadLabel(text, command.label, length)) return false;
    if (length >= text.size() || text[length] != ':') return false;
    pos = length + 1;
  }
  Letters letters{};
  if (!commandOf(text.substr(pos), letters)) return false;
  command.type = letters.type;
  if (letters.keepsArgument) command.argument = std::string(text.substr(pos + letters.skip));
  g_commands.push_back(std::move(command));
  return true;
}

const std::vector<SetupCommand>& SetupCommands() { return g_commands; }

void ClearSetupCommands() { g_commands.clear(); }

size_t FindLabelledCommand(i32 label) {
  // Labels aren't checked for duplicates when they are parsed; the first command with the label
  // wins.
  for (size_t i = 0; i < g_commands.size(); ++i)
    if (g_commands[i].label == label) return i;
  return kNoCommand;
}

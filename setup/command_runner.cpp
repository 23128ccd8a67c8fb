/*
 * Runs one command of the script per call and tells the caller which index comes next or that
 * setup ends. Assignments and the two kinds of jump are worked out here; the other commands hand
 * their argument to another module, and the step then moves to the following command unless a page
 * names a target or the command ends setup. Jump targets are labels, which are looked up in the
 * command list each time a jump is taken. The list has to stay unchanged while a command runs,
 * because the command is held by reference.
 */
#include "setup/command_runner.h"

#include <algorithm>
#include <string>

#include "engine/debug/hooks.h"
#include "setup/commands.h"
#include "setup/expressions.h"
#include "setup/fatal_error.h"
#include "setup/copy_engine.h"
#include "setup/file_lists.h"
#include "setup/languages.h"
#include "setup/links.h"
#include "setup/uninstall_commands.h"
#include "setup/wizard_pages.h"
#include "setup/program_runs.h"
#include "setup/registry_values.h"
#include "setup/variables.h"

namespace {

using Kind = SetupStepResult::Kind;

SetupStepResult goTo(size_t next) { return {Kind::next, next, 0}; }

// The message quotes the whole command line with its label, not just the argument, so that the
// place in the script can be found.
[[noreturn]] void invalid(const SetupCommand& command) {
  FatalError("SETUP.INF invalid", command.text.c_str());
}

// `e`: the first character names the variable, the "=" after it is skipped.
void assign(const std::string& argument) {
  // For "A=5" the name is 'A' and the expression "5". The min keeps substr within bounds when the
  // argument is shorter than two characters; the expression is then empty.
  char name = argument.empty() ? '\0' : argument[0];
  std::string_view expression =
      std::string_view(argument).substr(std::min<size_t>(2, argument.size()));
  if (IsIntVariable(name)) {
    EvalExpression(expression, nullptr, 0, &IntVariable(name));
  } else if (IsTextVariable(name)) {
    EvalExpression(expression, &TextVariable(name), kSetupVariableSize, nullptr);
  } else {
    // A name that is neither kind of variable is no error: the expression is still evaluated and
    // its text dropped.
    std::string ignored;
    EvalExpression(expression, &ignored, kSetupVariableSize, nullptr);
  }
}

// The target fields after the first ":" at or after from: fields[0..count-1]
// start there and after each following ","; false when fewer are present.
bool targetFields(const std::string& argument, size_t from, std::string_view* fields, int count) {
  size_t pos = argument.find(':', from);
  if (pos == std::string::npos) return false;
  std::string_view rest = std::string_view(argument).substr(pos + 1);
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      size_t comma = rest.find(',');
      if (comma == std::string_view::npos) return false;
      rest = rest.substr(comma + 1);
    }
    // Each field runs on to the end of the argument: ":10,20,30" gives "10,20,30", "20,30" and
    // "30". ReadTargetNumber stops at the comma, so the rest does no harm.
    fields[i] = rest;
  }
  return true;
}

// `j`: the expression up to its end, then the targets for a negative, a zero
// and a positive value.
SetupStepResult jumpBySign(const SetupCommand& command) {
  i32 value = 0;
  // The search for the ":" starts where the evaluation ended, so the targets are taken from behind
  // the expression and not from within it.
  size_t end = EvalExpression(command.argument, nullptr, 0, &value);
  std::string_view fields[3];
  if (!targetFields(command.argument, end, fields, 3)) invalid(command);
  // A value of -3 takes the first target, 0 the second and 7 the third. All three must be present,
  // even those not chosen.
  std::string_view chosen = fields[value < 0 ? 0 : value == 0 ? 1 : 2];
  return goTo(JumpTarget(ReadTargetNumber(chosen), "Line %i unknown"));
}

// A jump that lands on itself would spin for ever without a sign.
SetupStepResult checked(SetupStepResult step, size_t index) {
  // Only the jump commands pass through here. A wizard page may lead back to its own label, since
  // it waits for the user each time.
  if (step.kind == Kind::next && step.next == index) ZXfatal("Jump to itself near label %i", NearestLabel(index));
  return step;
}


// `J`: a language name, then the targets for that language and for any other.
SetupStepResult jumpByLanguage(const SetupCommand& command) {
  const std::string& argument = command.argument;
  // The name is exactly the first two characters. A shorter argument gives null and ends in the
  // same fatal error as an unknown name.
  const SetupLanguageName* language =
      argument.size() >= 2 ? FindLanguageName(std::string_view(argument).substr(0, 2), false)
                           : nullptr;
  if (!language) ZXfatal("Lng %s unknown", argument.c_str());
  std::string_view fields[2];
  if (!targetFields(argument, 2, fields, 2)) invalid(command);
  std::string_view chosen = fields[language->id == SetupLanguage() ? 0 : 1];
  return goTo(JumpTarget(ReadTargetNumber(chosen), "Line %i unknown"));
}

}  // namespace

// Used for jumps and for the targets that wizard pages return; missingFormat lets each of them
// word its own message. A negative target always fails, as labels are positive or 0.
size_t JumpTarget(int target, const char* missingFormat) {
  size_t index = FindLabelledCommand(target);
  if (index == kNoCommand) ZXfatal(missingFormat, target);
  return index;
}

i32 NearestLabel(size_t index) {
  const std::vector<SetupCommand>& commands = SetupCommands();
  // The first command tested is the one at index itself, or the last one when index lies past the
  // end. An empty list falls through to 0.
  for (size_t i = std::min(index + 1, commands.size()); i-- > 0;)
    if (commands[i].label != 0) return commands[i].label;
  return 0;
}

SetupStepResult RunCommand(size_t index) {
  // The index must be below the number of commands; it isn't checked here. Adding or clearing
  // commands before this step returns would leave the reference dangling.
  const SetupCommand& command = SetupCommands()[index];
  switch (command.type) {
    case SetupCommandType::assign:
      assign(command.argument);
      return goTo(index + 1);
    case SetupCommandType::jump:
      return checked(jumpBySign(command), index);
    case SetupCommandType::languageJump:
      return checked(jumpByLanguage(command), index);
    case SetupCommandType::dialog: {
      i32 target = RunWizardPage(command.argument);
      // A negative target means that the page ended setup; the process then gets exit code 0, just
      // as after a cancelled copy.
      if (target < 0) return {Kind::exit, index, 0};
      return goTo(JumpTarget(target, "line %i unknown"));
    }
    case SetupCommandType::clearLists:
      ClearFileLists(command.argument);
      return goTo(index + 1);
    case SetupCommandType::addFiles:
      AddFilesToList(command.argument);
      return goTo(index + 1);
    case SetupCommandType::listDestination:
      SetListDestination(command.argument);
      return goTo(index + 1);
    case SetupCommandType::copyLists:
      if (!CopyFileLists(command.argument)) return {Kind::exit, index, 0};
      return goTo(index + 1);
    case SetupCommandType::registryValue:
      RegistryCommand(command.argument);
      return goTo(index + 1);
    case SetupCommandType::run:
      // Both letters share one command type, so the letter kept in the argument decides: 'X' ends
      // setup with the code FinishSetup returns, 'x' runs a program and goes on.
      if (!command.argument.empty() && command.argument[0] == 'X')
        return {Kind::exit, index, FinishSetup(command.argument)};
      RunAndWait(command.argument);
      return goTo(index + 1);
    case SetupCommandType::removeRegistry:
      RemoveRegistryEntries();
      return goTo(index + 1);
    case SetupCommandType::selfDelete:
      // The uninstall copy deleted its own file when it started; the
      // temporary folder stays.
      return {Kind::exit, index, 0};
    case SetupCommandType::menuLink:
      CreateLink(LinkPlace::menu, command.argument);
      return goTo(index + 1);
    case SetupCommandType::desktopLink:
      CreateLink(LinkPlace::desktop, command.argument);
      return goTo(index + 1);
    case SetupCommandType::removeMenuLink:
      RemoveLink(LinkPlace::menu, command.argument);
      return goTo(index + 1);
    case SetupCommandType::removeDesktopLink:
      RemoveLink(LinkPlace::desktop, command.argument);
      return goTo(index + 1);
    case SetupCommandType::deleteFiles:
      DeleteFiles(command.argument);
      return goTo(index + 1);
    case SetupCommandType::deleteTree:
      DeleteTree(command.argument);
      return goTo(index + 1);
    case SetupCommandType::removeDir:
      RemoveDir(command.argument);
      return goTo(index + 1);
  }
  return goTo(index + 1);  // every type is handled above
}

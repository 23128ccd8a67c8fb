// Fuzzes the reader of setup.inf and the expression evaluator: the input is
// read as a setup.inf (plain or scrambled), then evaluated as an expression,
// and every command argument it held is evaluated as one too. Fatal errors
// of the installer are the expected answer to bad input: the crash hook
// hands them back here instead of ending the process.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/debug/hooks.h"
#include "setup/commands.h"
#include "setup/expressions.h"
#include "setup/languages.h"
#include "setup/setup_inf.h"
#include "setup/string_table.h"
#include "setup/variables.h"
#include "setup_fatal.h"

namespace {

using fuzz::crashToFuzzer;
using fuzz::guarded;

void evaluate(const std::string& text) {
  std::string result;
  i32 number = 0;
  guarded([&] { EvalExpression(text, &result, kSetupVariableSize, &number); });
  guarded([&] { EvalExpression(text, &TextVariable('A'), kSetupVariableSize, &IntVariable('a')); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ZXdebugHooks.crash = crashToFuzzer;
  SetSetupLanguage(size > 0 ? data[0] % 24 : 9);
  ResetStringTable();
  ClearSetupCommands();
  ResetSetupVariables();
  SetTextVariable('P', "/nonexistent/kf");

  std::string text(reinterpret_cast<const char*>(data), size);
  guarded([&] { ParseSetupInfText(text); });
  evaluate(text);
  for (const SetupCommand& command : SetupCommands()) evaluate(command.argument);
  return 0;
}

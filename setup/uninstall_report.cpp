/*
 * Fills in setup's format strings in two passes, one to measure and one to write, and collects
 * failures in E.
 */
#include "setup/uninstall_report.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "setup/string_table.h"
#include "setup/variables.h"

std::string FormatSetupString(int id, ...) {
  // Only the strings that format_check.h checks at their definition come here.
  const char* format = getString(id);
  va_list args, again;
  va_start(args, id);
  // The measuring pass uses args up, so the writing pass needs a copy of its own.
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::vector<char> text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  return text.data();
}

void ReportUninstallFailure(int id, const std::string& text) {
  IntVariable('e') = 1;
  SetTextVariable('E', TextVariable('E') + FormatSetupString(id, text.c_str()));
}

/*
 * Formats a check's message into its fixed buffer, cutting longer texts at 159 characters.
 */
#include "graphics/entries/entry_problem.h"

#include <cstdarg>
#include <cstdio>

bool ZXentryFail(ZXentryProblem& problem, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(problem.text, sizeof problem.text, format, args);
  va_end(args);
  return false;
}

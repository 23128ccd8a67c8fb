// What the load check of an entry found wrong, in words for the trace line
// and the crash text.
#pragma once

#include "base/types.h"

struct ZXentryProblem {
  char text[160] = {};
};

// Formats the problem and answers false, so that a check can `return ZXentryFail(...)`.
bool ZXentryFail(ZXentryProblem& problem, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The installer's fatal errors: everything it cannot go on from.
#pragma once

// Hands "where: what" to the crash hook (box "CRASH", exit code 250); does not
// return. what may hold text from setup.inf: it is passed as an argument,
// never as a format.
[[noreturn]] void FatalError(const char* where, const char* what);

// The interpreter's variables: 26 integers a to z and 26 texts A to Z.
//
// Presets by the program: c (DirectX set-up result), e (an uninstall step
// failed), l (the user's primary language), u (1 in the uninstall copy),
// x (DirectX choice); C (setup's folder), E (uninstall report), M (Start-menu
// folder), P (installation folder), S (system folder), W (Windows folder).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/types.h"

// A text variable holds at most this many bytes with its terminating zero.
constexpr size_t kSetupVariableSize = 1000;

constexpr bool IsIntVariable(char name) { return name >= 'a' && name <= 'z'; }
constexpr bool IsTextVariable(char name) { return name >= 'A' && name <= 'Z'; }

// The variable of that name (a..z, A..Z; others are a fault of the caller).
i32& IntVariable(char name);
std::string& TextVariable(char name);
// Stores text in a text variable, cut to what the variable holds.
void SetTextVariable(char name, std::string_view text);

// All integers 0 and all texts empty.
void ResetSetupVariables();

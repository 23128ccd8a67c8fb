// Scrambling and unscrambling whole setup.inf files, with the installer's own
// constants (setup/inf_scramble.h).
#pragma once

#include <string>
#include <string_view>

// The scrambled form of a plain setup.inf: a carriage return is put in front
// (it scrambles to the mark 0x1C and reads as an empty line), then every byte
// is scrambled.
std::string ScrambleSetupInf(std::string_view plain);

// The plain text of a scrambled setup.inf, without the carriage return in
// front; false when the text does not begin with the mark 0x1C.
bool UnscrambleSetupInf(std::string_view scrambled, std::string& plain);

// Whether text is in the scrambled form.
bool IsScrambledSetupInf(std::string_view text);

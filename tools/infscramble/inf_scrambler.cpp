/*
 * Wraps the in-place scrambling routines for whole texts held in strings, with a leading carriage
 * return whose scrambled value is the mark that tells the two forms apart.
 */
#include "tools/infscramble/inf_scrambler.h"

#include "setup/inf_scramble.h"

namespace {
unsigned char* bytesOf(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }
}  // namespace

bool IsScrambledSetupInf(std::string_view text) {
  return !text.empty() && static_cast<unsigned char>(text[0]) == kInfScrambledMark;
}

std::string ScrambleSetupInf(std::string_view plain) {
  std::string out = "\r";
  out += plain;
  InfScramble(bytesOf(out), out.size());
  return out;
}

// When the mark is missing, plain keeps what it held before.
bool UnscrambleSetupInf(std::string_view scrambled, std::string& plain) {
  if (!IsScrambledSetupInf(scrambled)) return false;
  plain = scrambled;
  InfUnscramble(bytesOf(plain), plain.size());
  plain.erase(0, 1);  // the carriage return the scrambler put in front
  return true;
}

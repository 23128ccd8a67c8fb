// The command-line options over arbitrary text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/script/command_line.h"

// Feeds arbitrary text, cut at its first null byte by c_str, to the mode and value parsers and
// traps if a value's length exceeds its target string's capacity.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  ZXcmdModeIn(line.c_str());
  ZS_stringOf<8> small;
  ZS_stringOf<254> large;
  small.init();
  large.init();
  ZXcmdValueIn(line.c_str(), "-player:", small);
  ZXcmdValueIn(line.c_str(), "-serverip:", large);
  if (small.length > small.capacity || large.length > large.capacity) __builtin_trap();
  return 0;
}

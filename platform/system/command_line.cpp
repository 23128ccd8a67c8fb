/*
 * Reads the arguments from procfs on the first call and hands out the same converted text from
 * then on.
 */
#include "platform/system/command_line.h"

#include <fstream>
#include <iterator>

#include "platform/system/text_encoding.h"

namespace {
std::string readCommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Arguments are separated (and ended) by zero bytes.
  while (!raw.empty() && raw.back() == '\0') raw.pop_back();
  // The closing zeros are gone by now, so they leave no blanks at the end.
  for (char& c : raw)
    if (c == '\0') c = ' ';
  return PLutf8ToCp1252(raw);
}
}  // namespace

const std::string& PLcommandLine() {
  static const std::string line = readCommandLine();
  return line;
}

// infscramble: writes the scrambled form of a setup.inf, or the plain form of
// a scrambled one.
//
//   infscramble scramble plain.inf setup.inf
//   infscramble unscramble setup.inf plain.inf

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/infscramble/inf_scrambler.h"

namespace {

// Binary mode keeps carriage returns and scrambled bytes as they are where text mode would
// translate them. An empty file reads as an empty string, not as a failure.
bool readFile(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool writeFile(const char* path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

int usage() {
  std::fprintf(stderr, "usage: infscramble scramble|unscramble <input> <output>\n");
  return 2;
}

}  // namespace

// The exit code is 2 for a wrong command line and 1 when reading, converting or writing fails. The
// output is opened only after the conversion has succeeded, so refused input leaves an existing
// output file as it was.
int main(int argc, char** argv) {
  if (argc != 4) return usage();
  bool scramble = std::strcmp(argv[1], "scramble") == 0;
  if (!scramble && std::strcmp(argv[1], "unscramble") != 0) return usage();

  std::string input, output;
  if (!readFile(argv[2], input)) {
    std::fprintf(stderr, "infscramble: can't read %s\n", argv[2]);
    return 1;
  }
  if (scramble) {
    // A second pass would add another carriage return and need two passes to undo, so input that
    // bears the mark is refused.
    if (IsScrambledSetupInf(input)) {
      std::fprintf(stderr, "infscramble: %s is scrambled already\n", argv[2]);
      return 1;
    }
    output = ScrambleSetupInf(input);
  } else if (!UnscrambleSetupInf(input, output)) {
    std::fprintf(stderr, "infscramble: %s is not scrambled\n", argv[2]);
    return 1;
  }
  if (!writeFile(argv[3], output)) {
    std::fprintf(stderr, "infscramble: can't write %s\n", argv[3]);
    return 1;
  }
  return 0;
}

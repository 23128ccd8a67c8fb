// bitpack [-d DEPFILE] DESCRIPTION... OUTPUT
// Writes the archive that the descriptions describe to OUTPUT: the entries of
// each in turn, the paths of each relative to its own folder. With -d also a
// make-style dependency file listing every file it read.

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/bitpack/bitpack.h"

int main(int argc, char** argv) {
  std::string depfile;
  int arg = 1;
  if (arg + 1 < argc && std::strcmp(argv[arg], "-d") == 0) {
    depfile = argv[arg + 1];
    arg += 2;
  }
  if (argc - arg < 2) {
    std::fprintf(stderr, "usage: bitpack [-d DEPFILE] DESCRIPTION... OUTPUT\n");
    return 2;
  }
  const std::string output = argv[argc - 1];
  bitpack::Archive archive;
  std::string host, error;
  std::vector<std::string> inputs;
  for (; arg < argc - 1; ++arg) {
    const std::string description = argv[arg];
    bitpack::Bytes text;
    if (!bitpack::readFile(description, text)) {
      std::fprintf(stderr, "bitpack: cannot read %s\n", description.c_str());
      return 1;
    }
    inputs.push_back(description);
    size_t slash = description.rfind('/');
    std::string folder = slash == std::string::npos ? "" : description.substr(0, slash);
    if (!bitpack::parseDescription(std::string(text.begin(), text.end()), folder, archive, host, inputs, error)) {
      std::fprintf(stderr, "%s: %s\n", description.c_str(), error.c_str());
      return 1;
    }
  }
  bitpack::Bytes bytes = bitpack::buildArchive(archive);
  if (!host.empty()) {
    bitpack::Bytes program;
    if (!bitpack::readFile(host, program)) {
      std::fprintf(stderr, "bitpack: cannot read %s\n", host.c_str());
      return 1;
    }
    bytes = bitpack::appendArchive(program, bytes);
  }
  if (!bitpack::writeFile(output, bytes)) {
    std::fprintf(stderr, "bitpack: cannot write %s\n", output.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::string deps = output + ":";
    for (const std::string& in : inputs) deps += " \\\n  " + in;
    deps += "\n";
    if (!bitpack::writeFile(depfile, bitpack::Bytes(deps.begin(), deps.end()))) {
      std::fprintf(stderr, "bitpack: cannot write %s\n", depfile.c_str());
      return 1;
    }
  }
  return 0;
}

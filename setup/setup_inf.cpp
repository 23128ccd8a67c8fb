#include "setup/setup_inf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/debug/hooks.h"
#include "platform/system/file_names.h"
#include "setup/commands.h"
#include "setup/fatal_error.h"
#include "setup/inf_scramble.h"
#include "setup/string_line.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

void parseLines(std::string_view file) {
  SetupInfCursor cursor{file, 0};
  size_t pos = 0;
  while (pos < file.size()) {
    while (pos < file.size() && isBlank(file[pos])) ++pos;
    size_t end = file.find('\r', pos);
    if (end == std::string_view::npos) end = file.size();
    cursor.next = end;
    while (cursor.next < file.size() && isLineBreak(file[cursor.next])) ++cursor.next;

    std::string_view line = file.substr(pos, end - pos);
    line = line.substr(0, line.find('~'));
    if (!line.empty()) {
      bool valid = false;
      if (line[0] == 's') valid = ParseStringLine(cursor, line.substr(1));
      if (line[0] == 'c') valid = ParseCommandLine(line.substr(1));
      if (!valid) FatalError("SETUP.INF invalid", std::string(line).c_str());
    }
    pos = cursor.next;
  }
}

}  // namespace

void ParseSetupInfBuffer(char* bytes, size_t size) {
  if (size > 0 && static_cast<unsigned char>(bytes[0]) == kInfScrambledMark)
    InfUnscramble(reinterpret_cast<unsigned char*>(bytes), size);
  parseLines(std::string_view(bytes, strnlen(bytes, size)));  // up to the first zero byte
}

void ParseSetupInfText(std::string bytes) { ParseSetupInfBuffer(bytes.data(), bytes.size()); }

void ParseSetupInf(const std::string& pBasePath) {
  if (pBasePath.size() > kSetupBasePathMax) FatalError("ParseSetupInf", "pBasePath too long");
  std::string path = PLfindFile(pBasePath + "/setup.inf");
  // Opened without waiting, so that a FIFO or a device is refused by its type
  // instead of blocking the open.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  bool regular = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(regular ? fdopen(fd, "rb") : nullptr, std::fclose);
  if (!f && fd >= 0) close(fd);
  if (!f) {
    ZXtrace("$$$ %s\n", path.c_str());
    FatalError("ParseSetupInf", "SETUP.INF not found");
  }
  size_t size = static_cast<size_t>(st.st_size);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 10]);
  if (!buffer) FatalError("ParseSetupInf", "Out of memory");
  size = std::fread(buffer.get(), 1, size, f.get());
  buffer[size] = '\0';
  ParseSetupInfBuffer(buffer.get(), size);
}

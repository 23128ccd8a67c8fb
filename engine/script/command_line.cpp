/*
 * Picks options out of the command line by searching for their text, so their order does not
 * matter and the first match wins.
 */
#include "engine/script/command_line.h"

#include <cstring>

#include "platform/system/command_line.h"

i32 ZXcmdModeIn(const char* line) {
  static constexpr char kOption[] = "-mode:";
  const char* at = std::strstr(line, kOption);
  if (at == nullptr) return ZXcmdModeNone;
  // The index is the length of "-mode:", 6. Just one character is read: "-mode:12" hosts, and a
  // line ending at the colon reaches the default.
  switch (at[sizeof kOption - 1]) {
    case '1':
      return ZXcmdModeHost;
    case '2':
      return ZXcmdModeJoin;
    default:
      return ZXcmdModeNone;
  }
}

void ZXcmdValueIn(const char* line, const char* option, ZS_string* out) {
  // Clearing first makes an absent option read as empty instead of keeping old text.
  out->length = 0;
  const char* at = std::strstr(line, option);
  if (at == nullptr) return;
  const char* value = at + std::strlen(option);
  const char* end = std::strchr(value, ' ');
  ZS_str_set(out, value, end ? static_cast<size_t>(end - value) : std::strlen(value));
}

i32 ZXcmdMode() { return ZXcmdModeIn(PLcommandLine().c_str()); }
void ZXcmdPlayer(ZS_string* out) { ZXcmdValueIn(PLcommandLine().c_str(), "-player:", out); }
void ZXcmdServerIp(ZS_string* out) { ZXcmdValueIn(PLcommandLine().c_str(), "-serverip:", out); }

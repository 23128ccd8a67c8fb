// The options of the game's command line: "-mode:" 1 hosts and 2 joins a
// local-network game at the address after "-serverip:", with the player name
// after "-player:".
#pragma once

#include "base/types.h"
#include "engine/script/strings.h"

constexpr i32 ZXcmdModeNone = 0;
constexpr i32 ZXcmdModeHost = 1;
constexpr i32 ZXcmdModeJoin = 2;

// Read from the process's command line on every call.
i32 ZXcmdMode();
void ZXcmdPlayer(ZS_string* out);
void ZXcmdServerIp(ZS_string* out);

// The same over a given command line (zero-terminated Windows-1252 text).
i32 ZXcmdModeIn(const char* line);
// The text after the option up to the next blank or the end, cut to out's
// capacity; empty when the option is absent.
void ZXcmdValueIn(const char* line, const char* option, ZS_string* out);

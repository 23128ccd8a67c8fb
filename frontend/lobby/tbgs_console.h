// "tbgs_console": the text-console client of the lobby service. It prints
// every event of the service as a line of its text window and runs the
// typed line below it: a command (a minus sign, a letter and an argument)
// or a chat line. The base of the screen-driven lobby client.
#pragma once

#include "engine/script/objrefs.h"
#include "engine/script/vectors.h"
#include "frontend/lobby/tbgsbase.h"

struct console_game_entry {
  u32 hostIp;
  u32 gameId;
};

struct tbgs_console : tbgsbase {
  ZS_objref textWindow;       // text_window, owned
  ZS_stringOf<40> ownAddress;
  ZS_vector gameList;         // console_game_entry, in the order of the last game list
  i32 sessionOpen;            // 1 while a network session opened through the lobby is open
  i32 connectionIndex;        // the engine's connection type used for sessions
  u32 joinAddress;            // host of the game chosen to join; 0 = none
  i32 keyboardOff;            // non-zero: the typed line reads no keys
};

constexpr int tbgs_console_slotCloseSession = tbgsbase_slotCount + 0;  // void ()
constexpr int tbgs_console_slotClearWindow = tbgsbase_slotCount + 1;   // void ()
constexpr int tbgs_console_slotCommand = tbgsbase_slotCount + 2;       // void (const ZS_string* line)
constexpr int tbgs_console_slotJoinedGame = tbgsbase_slotCount + 3;
constexpr int tbgs_console_slotIdle = tbgsbase_slotCount + 4;
constexpr int tbgs_console_slotExiting = tbgsbase_slotCount + 5;
constexpr int tbgs_console_slotCount = tbgsbase_slotCount + 6;

constexpr u32 tbgs_console_stateJoinedGame = 0xb454dc52;
constexpr u32 tbgs_console_stateIdle = 0x2bbc5d43;
constexpr u32 tbgs_console_stateExiting = 0xe747d52e;

constexpr i32 tbgs_typedLineMax = 254;
// The local-network server that "-o" connects to without an address.
inline constexpr char tbgs_lanServerAddress[] = "127.0.0.1";
// Where the console's password is kept in the option store, and its default.
inline constexpr char tbgs_passwordSubKey[] = "Network";
inline constexpr char tbgs_passwordName[] = "ConsolePassword";
inline constexpr char tbgs_passwordDefault[] = "tirugx";

// The console password of the option store, else the default.
void tbgs_consolePassword(ZS_string* out);

// The console's parts that the lobby client shares.
void tbgs_console_initParts(tbgs_console* self);
void tbgs_console_destroyParts(tbgs_console* self);
// Pump the service, then one key of the typed line unless the keyboard is off.
void tbgs_console_frameStep(tbgs_console* self);
// A line of the console window: the translated text.
void tbgs_console_print(tbgs_console* self, const char* text);
void tbgs_console_printText(tbgs_console* self, const ZS_string* text);
// The translated text as a temporary.
ZS_string* tbgs_tr(const char* text);
void tbgs_console_closeSession(tbgs_console* self);
// The console's game list refilled from the records, and its lines printed.
void tbgs_console_takeGameList(tbgs_console* self, std::span<const u8> records);
// The joined_game state's wait for the session: true when it started.
bool tbgs_console_sessionJoined(tbgs_console* self);
// The console's line of a message.
void tbgs_console_printMessage(tbgs_console* self, i32 kind, i32 v1, i32 v2, const ZS_string* name,
                               const ZS_string* text);
i32 tbgs_console_lookup(u32 id);

const ZS_class& tbgs_console_class();

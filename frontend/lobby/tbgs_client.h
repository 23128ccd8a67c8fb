// "tbgs_client": the internet-lobby client that the lobby screens drive. It
// runs the connection sequence (server search, connection, login or new
// account), keeps the users of the current channel, the channels and the
// games, sends chat lines, creates or joins a game and hands it over to the
// engine's network session. The screens follow it by its state id.
#pragma once

#include "frontend/lobby/tbgs_console.h"

struct lobby_user {
  ZS_stringOf<32> name;
  i32 values[5];
};
struct lobby_channel {
  ZS_stringOf<32> name;
  ZS_stringOf<32> second;
  i32 number2;
  i32 number1;
};
struct lobby_game {
  ZS_stringOf<32> name;
  ZS_stringOf<32> second;  // always empty
  ZS_stringOf<32> description;
  i32 numbers[2];          // always 0
};

struct tbgs_client : tbgs_console {
  ZS_objref listView;      // lobby_list_view, owned
  ZS_objref chatWindow;    // lobby_text_window, owned
  ZS_objref world;
  ZS_stringOf<16> serverAddress;
  ZS_vector users;         // lobby_user; element 0 is "TO ALL"
  i32 loginError;
  ZS_vector channels;      // lobby_channel
  ZS_stringOf<254> currentChannel;
  ZS_vector games;         // lobby_game, in the order of the console's game list
  i32 hostLocalPlayers;
  ZS_stringOf<254> gameName;
  i32 stateEntered;        // the first frame of a state that acts once has run
};

// Operations for the screens (object first; texts are ZS strings).
constexpr int tbgs_client_slotResetUsers = tbgs_console_slotCount + 0;      // void ()
constexpr int tbgs_client_slotAddUser = tbgs_console_slotCount + 1;         // void (name, i32 x5)
constexpr int tbgs_client_slotGetUser = tbgs_console_slotCount + 2;         // void (i32, ZS_string*, i32* x5)
constexpr int tbgs_client_slotCountUsers = tbgs_console_slotCount + 3;      // i32 ()
constexpr int tbgs_client_slotRemoveUser = tbgs_console_slotCount + 4;      // void (name)
constexpr int tbgs_client_slotWhisper = tbgs_console_slotCount + 5;         // void (i32 ignored, text, recipient)
constexpr int tbgs_client_slotSetChatVisible = tbgs_console_slotCount + 6;  // void (i32)
constexpr int tbgs_client_slotSetChatActive = tbgs_console_slotCount + 7;   // void (i32)
constexpr int tbgs_client_slotCreateListView = tbgs_console_slotCount + 8;  // void ()
constexpr int tbgs_client_slotLogin = tbgs_console_slotCount + 9;           // void (name, password); leaves
constexpr int tbgs_client_slotGetLoginError = tbgs_console_slotCount + 10;  // i32 ()
constexpr int tbgs_client_slotRequestChannels = tbgs_console_slotCount + 11;  // void ()
constexpr int tbgs_client_slotGetChannelCount = tbgs_console_slotCount + 12;  // i32 ()
constexpr int tbgs_client_slotGetChannel = tbgs_console_slotCount + 13;  // void (i32, i32*, ZS_string*, ZS_string*, i32*)
constexpr int tbgs_client_slotGetCurrentChannel = tbgs_console_slotCount + 14;  // void (ZS_string*)
constexpr int tbgs_client_slotCreateAccount = tbgs_console_slotCount + 15;      // void (name, password)
constexpr int tbgs_client_slotSetScoreMode = tbgs_console_slotCount + 16;       // void (i32)
constexpr int tbgs_client_slotJoinChannel = tbgs_console_slotCount + 17;        // void (name)
constexpr int tbgs_client_slotCreateChannel = tbgs_console_slotCount + 18;      // void (name, password)
constexpr int tbgs_client_slotRequestGames = tbgs_console_slotCount + 19;       // void ()
constexpr int tbgs_client_slotGetGameCount = tbgs_console_slotCount + 20;       // i32 ()
// void (i32, i32* first, ZS_string* name, ZS_string* second, i32* secondNumber, ZS_string* description)
constexpr int tbgs_client_slotGetGame = tbgs_console_slotCount + 21;
constexpr int tbgs_client_slotCreateGame = tbgs_console_slotCount + 22;  // void (name, password, i32 local players)
constexpr int tbgs_client_slotJoinGame = tbgs_console_slotCount + 23;    // void (i32 index)
constexpr int tbgs_client_slotCloseGame = tbgs_console_slotCount + 24;   // void ()
constexpr int tbgs_client_slotGetGameName = tbgs_console_slotCount + 25;  // void (ZS_string*)
constexpr int tbgs_client_slotAddUserFromOptions = tbgs_console_slotCount + 26;  // void (name, options)

// States: slot and id.
constexpr int tbgs_client_slotNoServer = 79;
constexpr u32 tbgs_client_stateNoServer = 0x0b56a8a7;
constexpr int tbgs_client_slotConnect = 80;
constexpr u32 tbgs_client_stateConnect = 0x7e26b47e;
constexpr int tbgs_client_slotLoggingIn = 81;
constexpr u32 tbgs_client_stateLoggingIn = 0xd89b4f1c;
constexpr int tbgs_client_slotConnectedIdle = 82;
constexpr u32 tbgs_client_stateConnectedIdle = 0x7f2dc1cf;
constexpr int tbgs_client_slotLoginFailed = 83;
constexpr u32 tbgs_client_stateLoginFailed = 0x5bad7be5;
constexpr int tbgs_client_slotRequestChannelsState = 84;
constexpr u32 tbgs_client_stateRequestChannels = 0xf2b97289;
constexpr int tbgs_client_slotRejoinChannel = 85;
constexpr u32 tbgs_client_stateRejoinChannel = 0x35da3bb8;
constexpr int tbgs_client_slotChannelsRequested = 86;
constexpr u32 tbgs_client_stateChannelsRequested = 0x2f4b4eed;
constexpr int tbgs_client_slotCreateAccountState = 87;
constexpr u32 tbgs_client_stateCreateAccount = 0xe67d2149;
constexpr int tbgs_client_slotAccountCreated = 88;
constexpr u32 tbgs_client_stateAccountCreated = 0x748a16d6;
constexpr int tbgs_client_slotDisconnected = 89;
constexpr u32 tbgs_client_stateDisconnected = 0x80a2e162;
constexpr int tbgs_client_slotChannelJoinSent = 90;
constexpr u32 tbgs_client_stateChannelJoinSent = 0x8093ff77;
constexpr int tbgs_client_slotChannelCreateSent = 91;
constexpr u32 tbgs_client_stateChannelCreateSent = 0xde9f27eb;
constexpr int tbgs_client_slotGamesRequested = 92;
constexpr u32 tbgs_client_stateGamesRequested = 0x8c933b9b;
constexpr int tbgs_client_slotGameCreateSent = 93;
constexpr u32 tbgs_client_stateGameCreateSent = 0x07484bc6;
constexpr int tbgs_client_slotGameJoinSent = 94;
constexpr u32 tbgs_client_stateGameJoinSent = 0xc953e678;
constexpr int tbgs_client_slotInSession = 95;
constexpr u32 tbgs_client_stateInSession = 0xcf3a3dfd;
constexpr int tbgs_client_slotCount = 96;

// The server that the fast test switch reports as found.
inline constexpr char tbgs_testServerAddress[] = "127.0.0.1";
constexpr f32 tbgs_channelRequestSeconds = 7.0f;

const ZS_class& tbgs_client_class();
